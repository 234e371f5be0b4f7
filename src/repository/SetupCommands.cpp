/*
 * Runs the repository commands of the Setup and Admin menus. A script command reads setup files
 * from setupDir(), has their text put together by the functions of SetupScripts, shows the result
 * through services().showText and then names the files it could not find. These commands only show
 * SQL and never execute it. The encode and decode commands instead convert files on disk with the
 * functions held in services(). Shared state is the global settings in app::gv() and the current
 * service table.
 */
#include "repository/SetupCommands.h"
#include "repository/RepSchema.h"
#include "repository/RepServices.h"
#include "repository/frmCrRep.h"

#include "app/Dialogs.h"
#include "app/Globals.h"
#include "app/Hooks.h"
#include "app/mdFile.h"
#include "app/mdProc.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>

namespace repo {

namespace {
void status(const QString& t)
{
    if (app::hooks().setStatusText) app::hooks().setStatusText(t);
}

// Finds a setup file without regard to letter case, as the files come from Windows installations.
QString findSetupFile(const QString& name)
{
    QDir d(setupDir());
    // The exact name wins over a match that differs only in case, which matters on file systems
    // that can hold both.
    if (QFile::exists(d.filePath(name))) return d.filePath(name);
    for (const QString& e : d.entryList(QDir::Files))
        if (e.compare(name, Qt::CaseInsensitive) == 0) return d.filePath(e);
    // With no match the plain path is still returned, so the reader fails on it and the caller
    // learns that the file is missing.
    return d.filePath(name);
}
}

QString noOwnerText()
{
    return QStringLiteral("\"Setup\" - \"Set Repository Owner\" 메뉴에서\r\nRepository Owner를 지정해야 합니다.");
}

QString setupDir()
{
    return QDir(app::gv().gv_BaseDir).filePath(QStringLiteral("Config/1.Setup"));
}

QList<SetupFile> readSetupFiles(const QStringList& names)
{
    QList<SetupFile> files;
    for (const QString& n : names) {
        SetupFile f;
        f.name = n;
        // An empty name keeps its place in the list without a read. assembleScript skips it but
        // still counts its position.
        if (!n.isEmpty()) f.text = readTextFile(findSetupFile(n), &f.found);
        files << f;
    }
    return files;
}

Assembly runAssembly(const QStringList& names, const AssemblyParams& p, QWidget* owner)
{
    app::setBusy(true);
    const Assembly a = assembleScript(readSetupFiles(names), p, status);
    // The script is shown even when files are missing, with a marker line standing where each one
    // belongs.
    services().showText(a.script, true, owner);
    status(assemblyStatusText(a));
    app::setBusy(false);
    // The message box comes after the busy state is cleared, so the program does not look busy
    // while it waits for the user.
    if (!a.missing.isEmpty()) mdProc::s_Msg(missingFilesMessage(a.missing, setupDir()));
    return a;
}

void s_RepCR(const QString& kindText, QWidget* mainWindow)
{
    const auto kind = repKindFromText(kindText);
    // An unknown kind text ends the command silently.
    if (!kind) return;
    QString owner;
    // WebUI Admin skips the owner questions because kindParams sets its fixed owner and ignores
    // the one passed in.
    if (*kind != RepKind::WebUiAdmin) {
        if (app::gv().gv_RepOwner.isEmpty()) {
            mdProc::s_Msg(noOwnerText());
            return;
        }
        // The configured owner is offered as the default but can be changed for this script only,
        // as gv_RepOwner is not written back. Typing " scott " gives SCOTT.
        owner = mdProc::f_Input(QStringLiteral("Repository를 생성할 유저명을 지정해야 합니다."),
                                QStringLiteral("Repository Schema 지정"), app::gv().gv_RepOwner)
                    .trimmed()
                    .toUpper();
        if (owner.isEmpty()) {
            mdProc::s_Msg(QStringLiteral("epository를 생성할 유저명을 지정하지 않았습니다."));
            return;
        }
        // The name is pasted unquoted into the script wherever [user] stands, so it has to be a
        // plain identifier before anything is assembled.
        if (const QString m = checkIdentifier(QStringLiteral("Repository Owner"), owner); !m.isEmpty()) {
            mdProc::s_Msg(m);
            return;
        }
    }
    const AssemblyParams p = kindParams(*kind, owner, app::gv().gv_RepTBS);
    if (*kind == RepKind::Sample) {
        // No setup files belong to this kind: the script is the wrapper alone.
        runAssembly({}, p, mainWindow);
        return;
    }
    runAssembly(kindFileNames(*kind), p, mainWindow);
}

void mnuChkObj_Click(QWidget* mainWindow)
{
    bool f1 = false, f2 = false;
    // Both files are looked up independently. If only one is missing, the other is still shown,
    // with an SQL comment line in place of the absent text.
    const QString t1 = readTextFile(findSetupFile(validateFileName()), &f1);
    const QString t2 = readTextFile(findSetupFile(objectListFileName()), &f2);
    // No owner or tablespace is filled in here, so placeholders in these two files would be shown
    // as they are.
    services().showText(validateScript(f1 ? t1 : missingFileLine(validateFileName()),
                                       f2 ? t2 : missingFileLine(objectListFileName())),
                        true, mainWindow);
    QStringList missing;
    if (!f1) missing << validateFileName();
    if (!f2) missing << objectListFileName();
    if (!missing.isEmpty()) mdProc::s_Msg(missingFilesMessage(missing, setupDir()));
}

void mnuRepDrop_Click(QWidget* mainWindow)
{
    const auto& g = app::gv();
    // The drop script takes the configured owner without asking, unlike s_RepCR, so an empty
    // setting has to stop the command before the text is built.
    if (g.gv_RepOwner.isEmpty()) {
        mdProc::s_Msg(noOwnerText());
        return;
    }
    bool found = false;
    const QString t = readTextFile(findSetupFile(dropFileName()), &found);
    services().showText(dropScript(found ? t : missingFileLine(dropFileName()), g.gv_RepTBS, g.gv_RepOwner), true,
                        mainWindow);
    if (!found) mdProc::s_Msg(missingFilesMessage({dropFileName()}, setupDir()));
}

namespace {
void convertPairs(const QList<EncPair>& pairs, const std::function<QString(const QString&)>& fn,
                  const QString& closing)
{
    // An empty function object would throw when called, so this test comes before the busy state
    // is set and before a file is touched.
    if (!fn) {
        mdProc::s_Msg(QStringLiteral("암호화 모듈을 사용할 수 없습니다."));
        return;
    }
    app::setBusy(true);
    for (const EncPair& pr : pairs) {
        status(pr.status);
        // A missing source is reported by the file reader in a message box (its path goes to the
        // clipboard); the target keeps its former content rather than an empty conversion.
        mdFile::FileError err;
        const QString src = mdFile::f_ReadFile(findSetupFile(pr.source), false, false, &err);
        // One unreadable source skips only its own pair; the remaining pairs are still converted.
        if (err.failed) continue;
        // The target uses the exact name from the pair, without the case-insensitive search made
        // for the source.
        mdFile::f_WriteFile(QDir(setupDir()).filePath(pr.target), fn(src));
    }
    status(closing);
    app::setBusy(false);
}
}

void mnuEncPkg_Click() { convertPairs(encodePairs(), services().encode, QStringLiteral("Encoding Complete!")); }
void mnuDecPkg_Click() { convertPairs(decodePairs(), services().decode, QStringLiteral("Decoding Complete!")); }

void mnuCrRep_Click(QWidget* mainWindow)
{
    frmCrRep::showDialog(mainWindow);
}

void addSetupMenuItems(QMenu* m, QWidget* mainWindow)
{
    // Each action gets an object name, so that other code can find it by name, and its visible and
    // enabled states are set separately.
    auto add = [m](const char* name, const QString& caption, bool visible, bool enabled = true) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setVisible(visible);
        a->setEnabled(enabled);
        return a;
    };
    // The handlers hold a guarded pointer: if the main window is destroyed first, they pass
    // nullptr as the owner instead of a dangling address.
    QPointer<QWidget> mw(mainWindow);
    QObject::connect(add("mnuCrRep", QStringLiteral("Repository Creation Manager (&C)"), true), &QAction::triggered, m,
                     [mw] { mnuCrRep_Click(mw); });
    m->addSeparator();
    const struct { const char* name; const char* caption; const char* kind; bool enabled; } items[] = {
        {"mnuRepCRWebUI", "Get a script to create objects for WebUI Admin (&W)", "WEBUI_ADMIN", true},
        {"mnuRepCR", "Get a script to create objects for Oracle (&A)", "ORACLE_All", true},
        {"mnuRepCapCR", "Get a script to create objects for Oracle Capture (&C)", "ORACLE_CAPTURE", false},
        {"mnuRepCRT", "Get a script to create objects for Tibero (&C)", "TIBERO_All", true},
        {"mnuRepCapCRT", "Get a script to create objects for Tibero Capture (&C)", "TIBERO_CAPTURE", true},
        {"mnuRepCapSample", "Get a script for sample capture Only (&S)", "SAMPLE", false}};
    // These items are all added hidden, and their enabled flag does not change that. Showing one
    // takes a later setVisible(true).
    for (const auto& it : items) {
        // kind is copied into the handler because the items array no longer exists when the action
        // is triggered. Its text must match repKindFromText exactly, including case, or the item
        // does nothing.
        const QString kind = QLatin1String(it.kind);
        QObject::connect(add(it.name, QLatin1String(it.caption), false, it.enabled), &QAction::triggered, m,
                         [mw, kind] { s_RepCR(kind, mw); });
    }
    QObject::connect(add("mnuRepDrop", QStringLiteral("Get a script to drop Repository objects (&D)"), true),
                     &QAction::triggered, m, [mw] { mnuRepDrop_Click(mw); });
    m->addSeparator()->setVisible(false);
    QObject::connect(add("mnuChkObj", QStringLiteral("Get a script to validate for Repository objects (&V)"), true),
                     &QAction::triggered, m, [mw] { mnuChkObj_Click(mw); });
}

void addAdminMenuItems(QMenu* m)
{
    m->addSeparator()->setVisible(false);
    QAction* enc = m->addAction(QStringLiteral("Encoding core plsql pkg @Capture"));
    enc->setObjectName(QStringLiteral("mnuEncPkg"));
    QAction* dec = m->addAction(QStringLiteral("Decoding core plsql pkg @Capture"));
    dec->setObjectName(QStringLiteral("mnuDecPkg"));
    enc->setVisible(false);
    dec->setVisible(false);
    QObject::connect(enc, &QAction::triggered, m, [] { mnuEncPkg_Click(); });
    QObject::connect(dec, &QAction::triggered, m, [] { mnuDecPkg_Click(); });
    // Enabled in run mode "ADMIN", disabled in "DBA"; any other mode leaves them as they are.
    QObject::connect(m, &QMenu::aboutToShow, m, [enc, dec] {
        // The mode is read each time the menu opens, so a change of gv_RunMode takes effect
        // without rebuilding the menu.
        const QString mode = app::gv().gv_RunMode;
        if (mode != QLatin1String("ADMIN") && mode != QLatin1String("DBA")) return;
        const bool admin = mode == QLatin1String("ADMIN");
        enc->setEnabled(admin);
        dec->setEnabled(admin);
    });
}

} // namespace repo
