#include "app/FormState.h"
#include "app/Globals.h"
#include "app/frmSel.h"
#include "app/mdFile.h"
#include "app/mdProc.h"
#include "app/mdRegistry.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTextEdit>

#include <optional>

namespace app {

QString profileFolder(const QWidget* form)
{
    if (!form) return {};
    if (form->objectName() == QLatin1String("frmCapture")) return gv().gv_ProfCaptureDir;
    if (form->objectName() == QLatin1String("frmReplay")) return gv().gv_ProfReplayDir;
    return {};
}

QStringList profileNames(const QString& folder)
{
    if (folder.isEmpty()) return {};
    static const QRegularExpression prof(QStringLiteral("\\.prof"), QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : files)
        if (fi.fileName().endsWith(QLatin1String(".prof"), Qt::CaseInsensitive))
            names << fi.fileName().remove(prof);
    return names;
}

namespace {

// QObject::isSignalConnected is protected; a member pointer named through a class derived from QObject
// reaches it on any object.
struct SignalProbe : QObject {
    static bool connected(const QObject* o, const QMetaMethod& signal)
    {
        return (o->*(&SignalProbe::isSignalConnected))(signal);
    }
};

// The window's control of that name (and that index in a control array)
QObject* controlNamed(QObject* form, const QString& name, int index)
{
    const QList<QObject*> found = form->findChildren<QObject*>(name);
    for (QObject* o : found) {
        const QVariant i = o->property("index");
        if (index < 0 ? !i.isValid() : i.isValid() && i.toInt() == index) return o;
    }
    return nullptr;
}

// Sends the signal of the user's own change of the control (a pick, a click, an edit), which code that
// sets the control never sends, so that what the window runs for the user's change runs. False when the
// control has no such signal for the event or nothing takes it.
bool sendUserChange(QObject* control, const char* event)
{
    if (!control) return false;
    const bool click = qstrcmp(event, "Click") == 0, change = qstrcmp(event, "Change") == 0;
    if (auto* cb = qobject_cast<QComboBox*>(control); cb && click) {
        if (!SignalProbe::connected(cb, QMetaMethod::fromSignal(&QComboBox::activated))) return false;
        emit cb->activated(cb->currentIndex());
        return true;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(control); b && click) {
        if (!SignalProbe::connected(b, QMetaMethod::fromSignal(&QAbstractButton::clicked))) return false;
        emit b->clicked(b->isChecked());
        return true;
    }
    if (auto* le = qobject_cast<QLineEdit*>(control); le && change) {
        if (!SignalProbe::connected(le, QMetaMethod::fromSignal(&QLineEdit::textEdited))) return false;
        emit le->textEdited(le->text());
        return true;
    }
    return false;
}

} // namespace

bool runHandler(QObject* form, const QString& control, const char* event, int index)
{
    if (!form) return false;
    const QByteArray slot = control.toLatin1() + '_' + event;
    const QMetaObject* mo = form->metaObject();
    if (index >= 0 && mo->indexOfMethod(slot + "(int)") >= 0)
        return QMetaObject::invokeMethod(form, slot.constData(), Qt::DirectConnection, Q_ARG(int, index));
    if (mo->indexOfMethod(slot + "()") >= 0)
        return QMetaObject::invokeMethod(form, slot.constData(), Qt::DirectConnection);
    // A handler that is a plain member is reached the way the user's change reaches it, so that how a
    // window's header is laid out never decides whether a restore runs it.
    return sendUserChange(controlNamed(form, control, index), event);
}

QString toProfileValue(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    t.replace(QLatin1String("\n"), QLatin1String("{vbcrlf}"));
    return t;
}

QString fromProfileValue(const QString& value)
{
    QString t = value;
    return t.replace(QLatin1String("{vbcrlf}"), QLatin1String("\n"));
}

} // namespace app

namespace mdProc {
namespace {

enum class Kind { Txt, Cb, Chk, Opt, Dp, Mnu };

struct Ctl {
    QObject* obj = nullptr;
    Kind kind = Kind::Txt;
    QString name;
    int index = -1;   // -1: not a member of a control array
};

// A control of another window (a child dialog) is not this window's.
bool ownedBy(const QObject* o, const QWidget* form)
{
    for (const QObject* p = o->parent(); p && p != form; p = p->parent()) {
        const auto* w = qobject_cast<const QWidget*>(p);
        if (w && w->isWindow() && !qobject_cast<const QMenu*>(w)) return false;
    }
    return true;
}

std::optional<Kind> kindOf(QObject* o, const QString& n)
{
    if (n.startsWith(QLatin1String("txt"))
        && (qobject_cast<QLineEdit*>(o) || qobject_cast<QPlainTextEdit*>(o) || qobject_cast<QTextEdit*>(o)))
        return Kind::Txt;
    if (n.startsWith(QLatin1String("cb")) && qobject_cast<QComboBox*>(o)) return Kind::Cb;
    if (n.startsWith(QLatin1String("chk")) && qobject_cast<QCheckBox*>(o)) return Kind::Chk;
    if (n.startsWith(QLatin1String("opt")) && qobject_cast<QRadioButton*>(o)) return Kind::Opt;
    if (n.startsWith(QLatin1String("dp")) && qobject_cast<QDateTimeEdit*>(o)) return Kind::Dp;
    if (n.startsWith(QLatin1String("mnu")) && qobject_cast<QAction*>(o)) return Kind::Mnu;
    return std::nullopt;
}

// Password boxes never reach form state or profiles, and a restore leaves them alone.
bool isPassword(const Ctl& c)
{
    if (c.name.contains(QLatin1String("PWD"))) return true;
    const auto* le = qobject_cast<const QLineEdit*>(c.obj);
    return le && le->echoMode() != QLineEdit::Normal;
}

// The window's controls in their order on the window (creation order, depth first).
QList<Ctl> controlsOf(QWidget* form)
{
    QList<Ctl> out;
    const QList<QObject*> all = form->findChildren<QObject*>();
    for (QObject* o : all) {
        const QString n = o->objectName();
        if (n.isEmpty()) continue;
        const auto k = kindOf(o, n);
        if (!k || !ownedBy(o, form)) continue;
        Ctl c{o, *k, n, -1};
        const QVariant idx = o->property("index");
        if (idx.isValid()) c.index = idx.toInt();
        if (isPassword(c)) continue;
        out << c;
    }
    return out;
}

QString textOf(const Ctl& c)
{
    if (auto* le = qobject_cast<QLineEdit*>(c.obj)) return le->text();
    if (auto* pe = qobject_cast<QPlainTextEdit*>(c.obj)) return pe->toPlainText();
    if (auto* te = qobject_cast<QTextEdit*>(c.obj)) return te->toPlainText();
    return {};
}

// A check box's value as the program stores it: 0 off, 1 on, 2 grayed (Qt counts 1 as grayed).
int checkValue(Qt::CheckState s) { return s == Qt::Checked ? 1 : s == Qt::PartiallyChecked ? 2 : 0; }
Qt::CheckState checkState(int v) { return v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked; }

QString valueOf(const Ctl& c)
{
    switch (c.kind) {
    case Kind::Txt: return textOf(c).trimmed();
    case Kind::Cb: return QString::number(static_cast<QComboBox*>(c.obj)->currentIndex());
    case Kind::Chk: return QString::number(checkValue(static_cast<QCheckBox*>(c.obj)->checkState()));
    case Kind::Opt: return static_cast<QRadioButton*>(c.obj)->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Dp: return f_DateToStamp(static_cast<QDateTimeEdit*>(c.obj)->dateTime());
    case Kind::Mnu: return static_cast<QAction*>(c.obj)->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
    }
    return {};
}

// A date picker's value as written: YYMMDD-HHMISS (also YYMMDD-HHMI); the year is 20YY.
std::optional<QDateTime> parseStamp(const QString& v)
{
    static const QRegularExpression re(QStringLiteral("^(\\d\\d)(\\d\\d)(\\d\\d)-(\\d\\d)(\\d\\d)(\\d\\d)?$"));
    const auto m = re.match(v.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const QDate d(2000 + m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
    if (!d.isValid() || !t.isValid()) return std::nullopt;
    return QDateTime(d, t);
}

bool g_restoring = false;

// Sets the control with f_Restoring() true, so that a window's change-signal connection stands back
// and the handler runs once, afterwards.
template <class F> void quietly(F&& set)
{
    g_restoring = true;
    set();
    g_restoring = false;
}

// Sets a control from a stored value; a change runs the control's handler as a user's change would,
// except for menu check marks. A value that does not fit leaves the control as it was.
void applyValue(QWidget* form, const Ctl& c, const QString& v)
{
    switch (c.kind) {
    case Kind::Txt:
        if (textOf(c) == v) return;
        quietly([&] {
            if (auto* le = qobject_cast<QLineEdit*>(c.obj)) le->setText(v);
            else if (auto* pe = qobject_cast<QPlainTextEdit*>(c.obj)) pe->setPlainText(v);
            else if (auto* te = qobject_cast<QTextEdit*>(c.obj)) te->setPlainText(v);
        });
        app::runHandler(form, c.name, "Change", c.index);
        return;
    case Kind::Cb: {
        auto* cb = static_cast<QComboBox*>(c.obj);
        bool ok = false;
        const int i = v.trimmed().toInt(&ok);
        if (!ok || i < 0 || i >= cb->count() || i == cb->currentIndex()) return;
        quietly([&] { cb->setCurrentIndex(i); });
        app::runHandler(form, c.name, "Click", c.index);
        return;
    }
    case Kind::Chk: {
        auto* chk = static_cast<QCheckBox*>(c.obj);
        bool ok = false;
        const int i = v.trimmed().toInt(&ok);
        if (!ok || i < 0 || i > 2 || i == checkValue(chk->checkState())) return;
        quietly([&] {
            if (i == 2) chk->setTristate(true);
            chk->setCheckState(checkState(i));
        });
        app::runHandler(form, c.name, "Click", c.index);
        return;
    }
    case Kind::Dp: {
        auto* dp = static_cast<QDateTimeEdit*>(c.obj);
        const auto t = parseStamp(v);
        if (!t || *t == dp->dateTime()) return;
        quietly([&] { dp->setDateTime(*t); });
        app::runHandler(form, c.name, "Change", c.index);
        return;
    }
    case Kind::Mnu:
        quietly([&] { static_cast<QAction*>(c.obj)->setChecked(v.trimmed().toUpper() == QLatin1String("TRUE")); });
        return;
    case Kind::Opt:
        return;
    }
}

QString valueName(const Ctl& c)
{
    return c.name + QStringLiteral("!@!") + (c.index >= 0 ? QString::number(c.index) : QString());
}

bool isReplay(const QWidget* form) { return form->objectName() == QLatin1String("frmReplay"); }
bool isCapture(const QWidget* form) { return form->objectName() == QLatin1String("frmCapture"); }

// The replay window refreshes its connection state after every restore.
void endRestore(QWidget* form)
{
    if (isReplay(form)) app::runHandler(form, QStringLiteral("txtCnR1"), "Change");
}

// The frame a control sits in: its nearest ancestor named fr...
QString frameOf(const Ctl& c, const QWidget* form)
{
    for (const QObject* p = c.obj->parent(); p && p != form; p = p->parent())
        if (p->objectName().startsWith(QLatin1String("fr"))) return p->objectName();
    return {};
}

// What a PARTIAL profile holds: the menu items, and on the replay window the controls of its option frames.
bool inPartial(const Ctl& c, const QWidget* form)
{
    if (c.kind == Kind::Mnu) return true;
    if (!isReplay(form)) return false;
    static const QSet<QString> frames = {QStringLiteral("frSelCatR1"), QStringLiteral("frRunOptR1"),
                                         QStringLiteral("frPartOpt")};
    return frames.contains(frameOf(c, form));
}

void setProfileName(QWidget* form, const QString& name)
{
    if (isCapture(form)) app::gv().gv_CapProfNm = name;
    if (isReplay(form)) app::gv().gv_ProfReplayNm = name;
    if (auto* lbl = form->findChild<QLabel*>(QStringLiteral("lblProfNm"))) lbl->setText(name);
}

} // namespace

bool f_Restoring() { return g_restoring; }

void s_FormCtlReg(const QString& mode, QWidget* form, const QString& tag)
{
    if (!form) return;
    const QString m = mode.trimmed().toUpper();
    const QString key = app::gv().gv_RegKey + QStringLiteral("\\Form_") + tag;
    const int root = mdRegistry::HKEY_CURRENT_USER;

    if (m == QLatin1String("SET")) {
        const app::SettingsBatch oneSave;   // one write to the disk for the whole window
        static const QSet<QString> skip = {
            QStringLiteral("chkReplay"),   QStringLiteral("cbFileLog"),  QStringLiteral("txtFilter1"),
            QStringLiteral("txtDoId"),     QStringLiteral("chkSamePlan"), QStringLiteral("chkTuneChk"),
            QStringLiteral("chkSO"),       QStringLiteral("chkSO2"),     QStringLiteral("txtOut")};
        for (const Ctl& c : controlsOf(form)) {
            if (skip.contains(c.name)) continue;
            const QString v = valueOf(c);
            mdRegistry::f_RegSet(root, key, valueName(c), v);
            if (c.name == QLatin1String("cbPrjNmR")) mdRegistry::f_RegSet(root, key, c.name, v);
        }
        return;
    }
    if (m != QLatin1String("GET")) return;

    const QList<Ctl> ctls = controlsOf(form);
    auto stored = [&](const QString& name, QString& out) {
        QString v;
        if (mdRegistry::f_RegGet(root, key, name, v) != -1) return false;
        out = mdRegistry::f_CutNul(v);
        return !out.isEmpty();
    };

    // The project comes first: the lists below it depend on it.
    for (const Ctl& c : ctls) {
        if (c.name != QLatin1String("cbPrjNmR") || c.kind != Kind::Cb) continue;
        QString v;
        if (stored(valueName(c), v) || stored(c.name, v)) applyValue(form, c, v);
        break;
    }

    static const QSet<QString> skip = {QStringLiteral("chkReplay"), QStringLiteral("txtFilter1"),
                                       QStringLiteral("txtDoId"), QStringLiteral("txtOut")};
    for (const Ctl& c : ctls) {
        if (skip.contains(c.name) || c.kind == Kind::Opt) continue;
        if (c.kind == Kind::Dp && !c.name.startsWith(QLatin1String("dpFr"))) continue;
        QString v;
        if (stored(valueName(c), v)) applyValue(form, c, v);
    }
    endRestore(form);
}

bool s_ProfileFile(const QString& mode, QWidget* form, const QString& name, const QString& kind)
{
    if (!form) return false;
    const QString m = mode.trimmed().toUpper();
    if (m != QLatin1String("SET") && m != QLatin1String("GET")) return false;
    const QString folder = app::profileFolder(form);
    if (folder.isEmpty()) return false;
    QDir().mkpath(QDir(app::gv().gv_BaseDir).filePath(QStringLiteral("Config/10.Profiles")));
    QDir().mkpath(folder);
    const bool partial = kind.trimmed().toUpper() == QLatin1String("PARTIAL");
    const QString fileName = name + QStringLiteral(".prof");

    if (m == QLatin1String("SET")) {
        QString text;
        for (const Ctl& c : controlsOf(form)) {
            if (c.name == QLatin1String("txtOut") || (partial && !inPartial(c, form))) continue;
            const QString v = c.kind == Kind::Txt ? app::toProfileValue(textOf(c).trimmed()) : valueOf(c);
            text += c.name + QStringLiteral("/~/") + v + QStringLiteral("\r\n");
        }
        const bool written = mdFile::f_WriteFile(QDir(folder).filePath(fileName), text);
        if (written) setProfileName(form, name);
        return written;
    }

    mdFile::FileError err;
    const QString text = mdFile::f_ReadFile(app::findFileNoCase(folder, fileName), false, false, &err);
    if (err.failed) return false;
    QHash<QString, QString> values;   // the last line of a name wins
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        const qsizetype sep = line.indexOf(QLatin1String("/~/"));
        if (sep < 0) continue;
        values.insert(line.left(sep), line.mid(sep + 3));
    }
    static const QSet<QString> skip = {QStringLiteral("chkAddCon"), QStringLiteral("chkSessParam"),
                                       QStringLiteral("txtAddCon"), QStringLiteral("txtSessParam"),
                                       QStringLiteral("txtOut")};
    for (const Ctl& c : controlsOf(form)) {
        if (skip.contains(c.name) || c.kind == Kind::Opt || (partial && !inPartial(c, form))) continue;
        if (c.kind == Kind::Dp && !c.name.startsWith(QLatin1String("dpFr"))) continue;
        const auto it = values.constFind(c.name);
        if (it == values.constEnd()) continue;
        applyValue(form, c, c.kind == Kind::Txt ? app::fromProfileValue(*it) : *it);
    }
    endRestore(form);
    setProfileName(form, name);
    return true;
}

void s_SelProfile(QWidget* form)
{
    if (!form) return;
    const QString folder = app::profileFolder(form);
    if (folder.isEmpty()) return;
    const QStringList names = app::profileNames(folder);
    if (names.isEmpty()) {
        s_Msg(QStringLiteral("저장된 프로파일 목록이 없습니다."));
        return;
    }
    frmSel* sel = frmSel::forOwner(form);
    sel->setProfiles(folder, [](QWidget* owner, const QString& entry) {
        // Only an exact ".[FULL]" marks a full profile; ".[full]" loads as a partial one.
        s_ProfileFile(QStringLiteral("GET"), owner, entry,
                      entry.contains(QLatin1String(".[FULL]")) ? QStringLiteral("FULL") : QStringLiteral("PARTIAL"));
    });
    sel->lstSel->clear();
    const bool capture = isCapture(form);
    sel->setWindowTitle(capture ? QStringLiteral("::Select List::Capture") : QStringLiteral("::Select List::Replay"));
    sel->lblMode->setText(capture ? QStringLiteral("CAPTURE") : QStringLiteral("REPLAY"));
    sel->lstSel->addItems(names);
    sel->lstSel->setCurrentRow(0);
    // 1500 twips right of and 2000 twips below the window's corner
    const double dpi = form->logicalDpiX() > 0 ? form->logicalDpiX() : 96.0;
    const QPoint at = form->frameGeometry().topLeft() + QPoint(int(1500 * dpi / 1440), int(2000 * dpi / 1440));
    sel->move(at);
    sel->show();
    sel->raise();
}

} // namespace mdProc
