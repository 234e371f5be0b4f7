/*
 * Keeps the program's popup menus in one window that stays off the screen and handles part of
 * their clicks. A caller opens a menu through a pop function, which first stores the asking form,
 * text box, connection role or file in app::gv() and then runs the menu; the clicked slot reads
 * that context back from the globals. This order matters, because the slot runs while the menu
 * call is still in progress. Menu entries that get no slot here can be found by object name
 * through item(). The slots refresh the project list, manage the tnsnames.ora path, drop
 * connections, and open or apply text.
 */
#include "repository/frmMenu1.h"
#include "repository/PrjRegistry.h"
#include "repository/ProjectList.h"
#include "repository/RepServices.h"
#include "repository/frmPrjMan.h"

#include "app/Globals.h"
#include "app/Hooks.h"
#include "app/Launcher.h"
#include "app/mdProc.h"
#include "app/mdRegistry.h"
#include "db/Connections.h"
#include "sqltext/ColorDocument.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {
const QString CRLF = QStringLiteral("\r\n");

// Rich boxes keep their colors, while the text of plain boxes is escaped so that it shows
// literally. Escaping must come before the line breaks are inserted, or the tags would be escaped
// too: "a<b", newline, "c" becomes "a&lt;b<br>c". A null or other kind of widget gives an empty
// string.
QString boxHtml(QWidget* w)
{
    if (auto* t = qobject_cast<QTextEdit*>(w)) return sqltext::coloredHtml(t->document());
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    if (auto* l = qobject_cast<QLineEdit*>(w)) return l->text().toHtmlEscaped();
    return {};
}

// Counterpart of boxHtml without colors or escaping. The two Qt editors need separate casts
// because neither class derives from the other.
QString boxPlain(QWidget* w)
{
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* l = qobject_cast<QLineEdit*>(w)) return l->text();
    return {};
}

void setStatusBox(QLineEdit* box)
{
    // The box comes from a lookup by name, which gives null if the window has no such child.
    if (!box) return;
    box->setText(QStringLiteral("not connected to DB.."));
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, Qt::white);
    box->setPalette(pal);
}

// A window that is not currently shown is skipped, so its status box keeps the old text.
void resetStatusIn(const char* window, const char* box)
{
    if (QWidget* w = repo::shownWindow(QLatin1String(window)))
        setStatusBox(w->findChild<QLineEdit*>(QLatin1String(box)));
}

// The null test must come first, because a connection that was reset has nothing to ask.
bool isOpen(const db::ConnectionPtr& cn) { return cn && cn->isOpen(); }
}

frmMenu1* frmMenu1::instance()
{
    // The guarded pointer goes null if the window is ever destroyed, and the next call then builds
    // a fresh one with all menus in their initial state.
    static QPointer<frmMenu1> one;
    if (!one) one = new frmMenu1;
    return one;
}

frmMenu1::frmMenu1()
{
    setObjectName(QStringLiteral("frmMenu1"));
    setWindowTitle(QStringLiteral("Menu1"));
    // The window exists to own the menus, so even a call to show it puts nothing on the screen.
    setAttribute(Qt::WA_DontShowOnScreen);

    mnuPrjMan = addMenu("mnuPrjMan", "cmdPrjMan");
    mnuPrjList = addItem(mnuPrjMan, "mnuPrjList", "Refresh Project Lists (&F)");
    mnuManPrjInfo = addItem(mnuPrjMan, "mnuManPrjInfo", "Manage Project Info.(&E)");
    connect(mnuPrjList, &QAction::triggered, this, &frmMenu1::mnuPrjList_Click);
    connect(mnuManPrjInfo, &QAction::triggered, this, &frmMenu1::mnuManPrjInfo_Click);

    mnuTNS = addMenu("mnuTNS", "cmdTNS");
    mnuTNSOpen = addItem(mnuTNS, "mnuTNSOpen", "Open tnsnames.ora File");
    mnuTNSPathSet = addItem(mnuTNS, "mnuTNSPathSet", "Set path for tnsnames.ora file");
    mnuTNSCurr = addItem(mnuTNS, "mnuTNSCurr", "Show path for tnsnames.ora file");
    connect(mnuTNSOpen, &QAction::triggered, this, &frmMenu1::mnuTNSOpen_Click);
    connect(mnuTNSPathSet, &QAction::triggered, this, &frmMenu1::mnuTNSPathSet_Click);
    connect(mnuTNSCurr, &QAction::triggered, this, &frmMenu1::mnuTNSCurr_Click);

    mnuConnList = addMenu("mnuConnList", "tvConnList");
    mnuCnLstRefresh = addItem(mnuConnList, "mnuCnLstRefresh", "Refresh");
    mnuCnLstDel = addItem(mnuConnList, "mnuCnLstDel", "Delete");
    connect(mnuCnLstRefresh, &QAction::triggered, this, &frmMenu1::mnuCnLstRefresh_Click);
    connect(mnuCnLstDel, &QAction::triggered, this, &frmMenu1::mnuCnLstDel_Click);

    // These entries are created without a slot; the object name is the handle by which other code
    // can reach them.
    mnufgSQL = addMenu("mnufgSQL", "fgSQL");
    addItem(mnufgSQL, "mnuTogVal", "toggle Value (&E)");
    mnufgSQL->addSeparator();
    // Submenus are made by their parent menu and not by addMenu, so their object name has to be
    // set separately.
    QMenu* sort = mnufgSQL->addMenu(QStringLiteral("Sort"));
    sort->setObjectName(QStringLiteral("mnuSort"));
    addItem(sort, "mnuSortAsc", "Asc");
    addItem(sort, "mnuSortDesc", "Desc");
    mnufgSQL->addSeparator();
    addItem(mnufgSQL, "mnuViewAllColVal", "View all column values by Log Window (&V)");
    mnufgSQL->addSeparator();
    addItem(mnufgSQL, "mnuViewRunTmSQL", "View Runtime SQLText / Bind");
    mnufgSQL->addSeparator();
    addItem(mnufgSQL, "mnuMkProfile", "Make SQL Profile (XML Base) (&X)");
    addItem(mnufgSQL, "mnuMkPTD", "Make .PTD File (Orange) (&D)");
    mnufgSQL->addSeparator();
    addItem(mnufgSQL, "mnuSQLStats", "SQL Execution Stats ::QXM (&S)");
    addItem(mnufgSQL, "mnuSQLStatsR", "SQL Execution Stats :: RunTime (&C)");
    addItem(mnufgSQL, "mnuViewBindVal", "View Bind Value as Plain Text (&B)");
    mnufgSQL->addSeparator();
    addItem(mnufgSQL, "mnuQXMPlan", "SQL Plan (All) :: QXM (&W)");
    addItem(mnufgSQL, "mnuRunPlan", "SQL Plan (All) :: RunTime (&R)");
    // This separator is hidden together with the group below it, otherwise two separators would
    // stand side by side if the group stays hidden.
    mnufgSQL->addSeparator()->setVisible(false);
    // std::pair deduces const char* for both literals, so names and captions of different lengths
    // still share one type and can stand in one list.
    for (const auto& [n, c] : {std::pair{"mnuQXMPlanR", "SQL Plan (ASIS) :: QXM Plan (&W)"},
                               std::pair{"mnuQXMPlanT", "SQL Plan (TOBE) :: QXM Plan (&E)"}})
        addItem(mnufgSQL, n, c)->setVisible(false);
    mnufgSQL->addSeparator()->setVisible(false);
    for (const auto& [n, c] : {std::pair{"mnuRunPlanR", "SQL Plan (ASIS) :: RunTime (&A)"},
                               std::pair{"mnuRunPlanT", "SQL Plan (TOBE) :: RunTime (&R)"},
                               std::pair{"mnuExplainPlanR", "SQL Plan (ASIS) :: Explain Plan (&X)"}})
        addItem(mnufgSQL, n, c)->setVisible(false);
    mnufgSQL->addSeparator();
    addItem(mnufgSQL, "mnuMkTRptRow", "Make Tuning Report for Current Row (&T)");
    addItem(mnufgSQL, "mnuMkTRptAll", "Make Tuning Report for All Complete Rows (&A)");
    addItem(mnufgSQL, "mnuLogFO", "Open Tuning Report Folder (&F)");

    mnuCmdMkPTD = addMenu("mnuCmdMkPTD", "cmdMkPTD");
    addItem(mnuCmdMkPTD, "mnuSelMkPTD", "Make PTD for Selected Row Only");
    addItem(mnuCmdMkPTD, "mnuAllMkPTD", "Make PTD for All Rows");
    mnuCmdMkProf = addMenu("mnuCmdMkProf", "cmdMkProf");
    addItem(mnuCmdMkProf, "mnuSelMkProf", "Make Profile for Selected Row Only");
    addItem(mnuCmdMkProf, "mnuAllMkPorf", "Make Profile for All Rows");

    mnuTxtOut = addMenu("mnuTxtOut", "txtOut");
    mnuPopWin1 = addItem(mnuTxtOut, "mnuPopWin1", "View as PopUp Window (&S)");
    mnuTxtApply = addItem(mnuTxtOut, "mnuTxtApply", "Apply Modified Text to Original TextBox (&A)");
    // The enabled state of the apply entry depends on globals that change between openings, so it
    // is worked out again just before each showing.
    connect(mnuTxtOut, &QMenu::aboutToShow, this, &frmMenu1::mnuTxtOut_Click);
    connect(mnuPopWin1, &QAction::triggered, this, &frmMenu1::mnuPopWin1_Click);
    connect(mnuTxtApply, &QAction::triggered, this, &frmMenu1::mnuTxtApply_Click);

    mnuPlan = addMenu("mnuPlan", "cmdPlan");
    mnuwPHV = addItem(mnuPlan, "mnuwPHV", "with Plan_Hash_Value");
    mnuwCno = addItem(mnuPlan, "mnuwCno", "with Child Number");
    // Neither mark reacts to a click; the plan window reads them.
    for (QAction* a : {mnuwPHV, mnuwCno}) {
        a->setCheckable(true);
        // Qt flips a checkable action before it emits triggered, so setting the opposite of the
        // received state undoes the click. setChecked does not emit triggered, so this does not
        // call itself again.
        connect(a, &QAction::triggered, a, [a](bool on) { a->setChecked(!on); });
    }
    // Since clicks are undone, these two marks change only through code; the plan hash mark starts
    // on and the child number mark off.
    mnuwPHV->setChecked(true);

    mnuTV = addMenu("mnuTV", "mnuTV");
    addItem(mnuTV, "mnuTVCopy", "Copy Current Node Value (&V)");
    addItem(mnuTV, "mnuCpObjNm", "Copy Object Name from Current Node (&C)");
    mnuTV->addSeparator();
    addItem(mnuTV, "mnuSimplePlan", "Convert to Simple Plan (&X)");
    mnuTV->addSeparator();
    addItem(mnuTV, "mnuOnePlan", "Option :: Show Only One Plan for Adaptive Plans");
    mnuTV->addSeparator();
    QMenu* xplan = mnuTV->addMenu(QStringLiteral("dbms_xplan"));
    xplan->setObjectName(QStringLiteral("mnuDBMSPlan"));
    addItem(xplan, "mnuXplanMax", "dbms_xplan Plan :: Last Stats + (Advanced)");
    addItem(xplan, "mnuXplanMaxAll", "dbms_xplan Plan :: All Stats + (Advanced)");
    addItem(xplan, "mnuXplanMin", "dbms_xplan Plan :: Last Stats + (allstats)");
    addItem(xplan, "mnuXplanMinAll", "dbms_xplan Plan :: All Stats + (allstats)");
    addItem(xplan, "mnuXplanOutline", "dbms_xplan Plan :: Last Stats + (Outline Hints Only)");
    addItem(xplan, "mnuXplanOutlineAWR", "dbms_xplan Plan :: Last Stats + (Outline Hints Only @AWR / Explain)")
        ->setVisible(false);
    mnuTV->addSeparator()->setVisible(false);
    QMenu* shows = mnuTV->addMenu(QStringLiteral("Show TreeView Plan as Text (&T)"));
    shows->setObjectName(QStringLiteral("mnuShowPlans"));
    addItem(shows, "mnuPlanView", "Show Plan as Text (&1)");
    addItem(shows, "mnuPlanViewNoCost", "Show Plan as Text (w/o cost) (&2)");
    addItem(shows, "mnuPlanViewNoPred", "Show Plan as Text (w/o condition) (&3)");
    addItem(shows, "mnuPlanViewNoPredCost", "Show Plan as Text (w/o condition, cost) (&4)");
    mnuTV->addSeparator();
    QMenu* pnt = mnuTV->addMenu(QStringLiteral("Highlight Plan Node (&F)"));
    pnt->setObjectName(QStringLiteral("mnuPlanPnt"));
    addItem(pnt, "mnuPlanTimePnt", "base on time (&1)");
    addItem(pnt, "mnuPlanTimePntSum", "base on time for Sum (&2)");
    addItem(pnt, "mnuPlanCrPnt", "base on cr blocks (&3)");
    addItem(pnt, "mnuPlanPrPnt", "base on pr blocks (&4)");
    addItem(pnt, "mnuPlanRowPnt", "base on rows (&5)");
    mnuTV->addSeparator();
    addItem(mnuTV, "mnuShowTabCmt", "Show Table Summary (&D)");
    addItem(mnuTV, "mnuShowAllIdxCols", "Show All Indexed Columns (&E)");
    addItem(mnuTV, "mnuPlanScriptView", "Get a Script for Segment Stats Collection");
    addItem(mnuTV, "mnuSegBCHR", "Get Segment Cache Hit Ratio");
    mnuTV->addSeparator();
    addItem(mnuTV, "mnuOFTV", "Open Log Folder");

    mnuAddCon = addMenu("mnuAddCon", "cmdAddCon");
    mnuOpenAddCon = addItem(mnuAddCon, "mnuOpenAddCon", "Open Add Condition File (&F)");
    connect(mnuOpenAddCon, &QAction::triggered, this, &frmMenu1::mnuOpenAddCon_Click);

    mnuDisCn = addMenu("mnuDisCn", "cmdDisCn");
    mnuDisConn = addItem(mnuDisCn, "mnuDisConn", "Disconnect ... (&D)");
    connect(mnuDisConn, &QAction::triggered, this, &frmMenu1::mnuDisConn_Click);
}

QMenu* frmMenu1::addMenu(const char* name, const char* caption)
{
    auto* m = new QMenu(QLatin1String(caption), this);
    m->setObjectName(QLatin1String(name));
    return m;
}

QAction* frmMenu1::addItem(QMenu* m, const char* name, const char* caption)
{
    // Captions are read as UTF-8, while object names are plain ASCII identifiers and must match
    // the text used in lookups exactly.
    QAction* a = m->addAction(QString::fromUtf8(caption));
    a->setObjectName(QLatin1String(name));
    return a;
}

QAction* frmMenu1::item(const QString& name) const
{
    // The search goes down through submenus, because each action is a child of the menu that
    // created it. An unknown name gives null. So does the name of a submenu such as mnuSort, since
    // that name belongs to the QMenu and not to its action.
    return findChild<QAction*>(name);
}

void frmMenu1::popup(QMenu* menu, const QPoint& globalPos)
{
    // exec returns only after the menu has closed, and a chosen entry's slot has run by then. The
    // pop functions rely on this when they set context before the call and restore captions or
    // visibility after it.
    if (menu) menu->exec(globalPos);
}

void frmMenu1::popPrjMan(QWidget* asker, const QPoint& pos)
{
    // Both entries of this menu use the asking form: the refresh fills its project combo box, and
    // the manage entry passes it to the project window.
    app::gv().gv_AskForm = asker;
    popup(instance()->mnuPrjMan, pos);
}

void frmMenu1::popDisCn(const QString& role, const QPoint& pos)
{
    app::gv().gv_DisCnID = role;
    popup(instance()->mnuDisCn, pos);
}

void frmMenu1::popTxtOut(QWidget* form, QWidget* box, const QPoint& pos)
{
    app::gv().gv_PopForm = form;
    app::gv().gv_PopTextBox = box;
    frmMenu1* m = instance();
    // Only the tuning text box of the compare window gets the coloring caption. The form passed in
    // is tested here, while the click slot looks at the window that really contains the box.
    const bool tune = box && box->objectName() == QLatin1String("txtTuneSQL") && form
                      && form->objectName() == QLatin1String("frmCompare");
    if (tune) m->mnuPopWin1->setText(QStringLiteral("View as PopUp Window for Coloring (&S)"));
    popup(m->mnuTxtOut, pos);
    // The menu is shared, so the normal caption is put back whichever box was used; it must wait
    // until the menu has closed.
    m->mnuPopWin1->setText(QStringLiteral("View as PopUp Window (&S)"));
}

void frmMenu1::popTxtOutNoApply(QWidget* form, QWidget* box, const QPoint& pos)
{
    frmMenu1* m = instance();
    // The entry is hidden just for this one showing and made visible again afterwards, because the
    // next caller of the shared menu may need it.
    m->mnuTxtApply->setVisible(false);
    popTxtOut(form, box, pos);
    m->mnuTxtApply->setVisible(true);
}

void frmMenu1::popAddCon(const QString& file, const QPoint& pos)
{
    app::gv().gv_AddConFile = file;
    popup(instance()->mnuAddCon, pos);
}

// ---- project list

void frmMenu1::mnuPrjList_Click()
{
    auto& g = app::gv();
    QWidget* ask = g.gv_AskForm;
    // The asking window can take part in two ways: by implementing ProjectListHost, or by offering
    // slots and a combo box with the expected names. The interface is preferred, and the lookup by
    // name is the fallback.
    auto* host = dynamic_cast<repo::ProjectListHost*>(ask);
    auto login = [&] {
        if (host) host->cmdCnR1_Click();
        else if (ask && ask->metaObject()->indexOfMethod("cmdCnR1_Click()") >= 0)
            QMetaObject::invokeMethod(ask, "cmdCnR1_Click");
    };
    const db::ConnectionPtr cn = db::cns().rep;
    // Without an open repository connection the click only starts the asking window's login and
    // ends here; this call does not load the list afterwards.
    if (!isOpen(cn)) {
        login();
        return;
    }
    QComboBox* cb = host ? host->projectCombo() : (ask ? ask->findChild<QComboBox*>(QStringLiteral("cbPrjNmR")) : nullptr);
    // The current choice has to be read before the combo box is cleared, so that
    // projectListEntries can take it into account when it picks the new selection.
    const QString previous = cb ? cb->currentText() : QString();
    if (cb) {
        // Signals are blocked so that emptying the list does not look like a change of project to
        // the window.
        const QSignalBlocker block(cb);
        cb->clear();
    }
    const QString sql = repo::projectListSql(g.gv_CurMode, g.gv_RepOwner);
    auto rs = cn->execute(sql);
    // The list was cleared before the query, so a failure leaves it empty. The error text is
    // withheld while gv_InitQuiet is set.
    if (!rs) {
        if (!g.gv_InitQuiet) mdProc::s_Msg(cn->errDescription());
        return;
    }
    QStringList names;
    // An empty result is at its end at once and gives an empty name list, which still goes through
    // projectListEntries.
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) names << rs->value(0);
    const repo::ProjectList list = repo::projectListEntries(names, g.gv_CurMode, previous);
    if (!cb) return;
    {
        // Filling and selecting happen silently, and the window's handler is then called once on
        // purpose. Without the block the handler could also run for intermediate states.
        const QSignalBlocker block(cb);
        cb->addItems(list.entries);
        cb->setCurrentIndex(list.selected);
    }
    // A negative index means that nothing is selected, so the window is not told of a choice.
    if (list.selected < 0) return;
    // The asking window reacts to the choice as to a user's.
    if (host) host->cbPrjNmR_Click();
    else if (ask && ask->metaObject()->indexOfMethod("cbPrjNmR_Click()") >= 0)
        QMetaObject::invokeMethod(ask, "cbPrjNmR_Click");
}

void frmMenu1::mnuManPrjInfo_Click()
{
    frmPrjMan::showWindow(app::gv().gv_AskForm);
}

void frmMenu1::mnuOpenAddCon_Click()
{
    const QString f = app::gv().gv_AddConFile;
    if (!f.isEmpty()) app::editTextFile(f);
}

// ---- connections

QString frmMenu1::f_CurrDir() const
{
    QString path;
    // The registry holds the path of the chosen file, from which the folder is derived. A missing
    // value gives an empty string, which callers take as "not set".
    if (!mdRegistry::f_RegGet(mdRegistry::HKEY_CURRENT_USER, app::gv().gv_RegKey, QStringLiteral("TNS_Path"), path))
        return {};
    return repo::tnsFolderOf(path);
}

void frmMenu1::mnuTNSOpen_Click()
{
    // With no folder known the user is sent to the file choice, and the file is not opened in the
    // same click.
    const QString dir = f_CurrDir();
    if (dir.isEmpty()) {
        mdProc::s_Msg(QStringLiteral("적절한 tnsnames.ora 파일에 대한 경로가 지정되어 있지 않습니다.") + CRLF
                      + QStringLiteral("사용할 tnsnames.ora 파일을 선택하시기 바랍니다."));
        mnuTNSPathSet_Click();
        return;
    }
    // Folder and file name are joined with nothing between them, so the folder must already end
    // with a separator.
    app::editTextFile(dir + QStringLiteral("tnsnames.ora"));
}

void frmMenu1::mnuTNSPathSet_Click()
{
    const QString filter = QStringLiteral("TNS 목록 파일(*ora)|*.ora");
    QString file;
    // An installed hook replaces the file dialog completely. The two branches use different filter
    // texts because the hook takes description and pattern separated by a bar, while Qt expects
    // the pattern in parentheses.
    if (app::hooks().showOpen)
        file = app::hooks().showOpen(filter, f_CurrDir(), QString());
    else
        file = QDir::toNativeSeparators(QFileDialog::getOpenFileName(nullptr, QString(), f_CurrDir(),
                                                                     QStringLiteral("TNS 목록 파일 (*.ora)")));
    // A cancelled dialog returns an empty name. Both this exit and the refusal below leave the
    // stored path unchanged.
    if (file.trimmed().isEmpty()) {
        mdProc::s_Msg(QStringLiteral("취소되었습니다."));
        return;
    }
    if (!repo::isAcceptableTnsChoice(file)) {
        mdProc::s_Msg(QStringLiteral("파일 지정이 적절치 않습니다.") + CRLF + CRLF + QStringLiteral("[ ") + file
                      + QStringLiteral(" ]"));
        return;
    }
    mdRegistry::f_RegSet(mdRegistry::HKEY_CURRENT_USER, app::gv().gv_RegKey, QStringLiteral("TNS_Path"), file);
    mdProc::s_Msg(QStringLiteral("tnsnames.ora 파일의 경로 지정을 완료하였습니다.") + CRLF + CRLF + QStringLiteral("[ ")
                  + file + QStringLiteral(" ]"));
}

void frmMenu1::mnuTNSCurr_Click()
{
    const QString dir = f_CurrDir();
    if (dir.isEmpty()) {
        mdProc::s_Msg(QStringLiteral("적절한 tnsnames.ora 파일이 지정되어 있지 않습니다.") + CRLF
                      + QStringLiteral("사용할 tnsnames.ora 파일을 선택하시기 바랍니다."));
        mnuTNSPathSet_Click();
        return;
    }
    // Yes opens the folder and ends the slot; any other answer copies the path to the clipboard
    // and shows it.
    const auto answer = mdProc::s_Msg(QStringLiteral("해당경로 폴더를 Open하시겠습니까? (Yes)") + CRLF + CRLF
                                          + QStringLiteral("아니면 경로 확인(클립보드 복사 포함)만 하시겠습니까? (No)"),
                                      app::MsgButtons::YesNo, app::MsgIcon::Question);
    if (answer == app::MsgAnswer::Yes) {
        app::openPath(dir);
        return;
    }
    mdProc::s_SetClipboard(dir);
    mdProc::s_Msg(dir + CRLF + CRLF + QStringLiteral(" (클립보드로 복사됨)."));
}

void frmMenu1::mnuCnLstRefresh_Click()
{
    // The hook is optional, and without one the click has no effect.
    if (app::hooks().s_CnLstRf) app::hooks().s_CnLstRf();
}

void frmMenu1::mnuCnLstDel_Click()
{
    if (app::hooks().s_DelConnList) app::hooks().s_DelConnList();
}

void frmMenu1::mnuDisConn_Click()
{
    const QString id = app::gv().gv_DisCnID;
    auto& cns = db::cns();
    // The role is matched by prefix for the repository and TO-BE and exactly for AS-IS: "R1" drops
    // the repository connection, "TO" the TO-BE one, and "AS1" would match nothing. An unmatched
    // role ends without a message.
    if (id.startsWith(QLatin1Char('R'))) {
        // The state is noted before the reset, because the message afterwards must tell a real
        // disconnect from a click with nothing connected.
        const bool was = isOpen(cns.rep);
        cns.rep.reset();
        // Like every other window's box, the main window's is written only while it is shown.
        if (repo::shownWindow(QStringLiteral("frmMain"))) {
            if (app::hooks().setRepStatus)
                app::hooks().setRepStatus(QStringLiteral("not connected to DB.."), Qt::white);
            else
                resetStatusIn("frmMain", "txtCnR1");
        }
        // These windows show the same repository connection, so each one's status box has to be
        // reset as well.
        resetStatusIn("frmCapture", "txtCnR1");
        resetStatusIn("frmReplay", "txtCnR1");
        resetStatusIn("frmCompare", "txtCnR1");
        mdProc::s_Msg(was ? QStringLiteral("Repository DB 연결이 끊겼습니다.")
                          : QStringLiteral("Repository DB에 연결되어 있지 않습니다."));
    } else if (id == QLatin1String("AS")) {
        // AS-IS and TO-BE have their status boxes only in the compare window, so one reset is
        // enough in each of these branches.
        const bool was = isOpen(cns.asis);
        cns.asis.reset();
        resetStatusIn("frmCompare", "txtCnA1");
        mdProc::s_Msg(was ? QStringLiteral("AS-IS DB 연결이 끊겼습니다.") : QStringLiteral("AS-IS DB에 연결되어 있지 않습니다."));
    } else if (id.startsWith(QLatin1String("TO"))) {
        const bool was = isOpen(cns.tobe);
        cns.tobe.reset();
        resetStatusIn("frmCompare", "txtCnT1");
        mdProc::s_Msg(was ? QStringLiteral("TO-BE DB 연결이 끊겼습니다.") : QStringLiteral("TO-BE DB에 연결되어 있지 않습니다."));
    }
}

// ---- text boxes

void frmMenu1::mnuTxtOut_Click()
{
    const auto& g = app::gv();
    QWidget* pop = g.gv_PopTextBox;
    QWidget* apply = g.gv_ApplyTextBox;
    const bool fromComparePane = pop && pop->objectName() == QLatin1String("txtOut") && pop->window()
                                 && pop->window()->objectName() == QLatin1String("frmCompare");
    // Applying is possible only with a target set and the menu opened on txtOut of the compare
    // window. A target whose name ends in R1 is excluded, so its text cannot be overwritten this
    // way.
    mnuTxtApply->setEnabled(apply && fromComparePane && !apply->objectName().endsWith(QLatin1String("R1")));
}

void frmMenu1::mnuPopWin1_Click()
{
    auto& g = app::gv();
    QWidget* box = g.gv_PopTextBox;
    // The color text is cleared before any exit, so a value left by an earlier tuning popup does
    // not carry over to another box.
    g.gv_TuneSQLColor.clear();
    if (!box) return;
    repo::PopupEditorRequest r;
    r.owner = g.gv_PopForm;
    const QString name = box->objectName();
    const bool inCompare = box->window() && box->window()->objectName() == QLatin1String("frmCompare");
    if (name == QLatin1String("txtTuneSQL") && inCompare) {
        r.editButtons = true;
        // Text from compareTemp1 decides the form of the popup: if there is some, the box goes
        // over with its colors, and if it is empty the editor gets plain bold text. Both cases
        // allow editing buttons.
        g.gv_TuneSQLColor = repo::services().compareTemp1();
        if (g.gv_TuneSQLColor.isEmpty()) {
            r.plain = true;
            r.bold = true;
            r.plainText = boxPlain(box);
        } else {
            r.richText = boxHtml(box);
        }
        repo::services().showEditor(r);
        return;
    }
    // The row information marker in the output box selects the docked viewer in place of the
    // editor. The test uses the plain text, since markup could split the marker.
    if (name == QLatin1String("txtOut") && boxPlain(box).contains(QStringLiteral("[[ ROW INFO. ]]"))) {
        repo::services().showTextRichDocked(boxHtml(box), g.gv_PopForm);
        return;
    }
    r.richText = boxHtml(box);
    repo::services().showEditor(r);
}

void frmMenu1::mnuTxtApply_Click()
{
    QWidget* target = app::gv().gv_ApplyTextBox;
    QWidget* pane = repo::services().compareOutPane();
    if (!target || !pane) return;
    // The pane is colored before it is read, so that a rich target receives the colors along with
    // the text. Plain editors and line edits take only the characters.
    repo::services().keyColor(pane);
    if (auto* t = qobject_cast<QTextEdit*>(target)) t->setHtml(boxHtml(pane));
    else if (auto* p = qobject_cast<QPlainTextEdit*>(target)) p->setPlainText(boxPlain(pane));
    else if (auto* l = qobject_cast<QLineEdit*>(target)) l->setText(boxPlain(pane));
    mdProc::s_BlinkCtl2(target, 100, 0);
    target->setFocus();
}
