/*
 * Exercises the menu items of the shared hidden window frmMenu1, which act on targets recorded
 * beforehand in globals such as gv_AskForm, gv_DisCnID and gv_PopTextBox. The tests mostly set
 * those globals by hand, trigger an item or call its slot, and then look at the trapped messages,
 * the SQL seen by the scripted connection, or the widgets. One test opens the real popups to check
 * that the pop functions record the targets themselves. The menu window is one instance for the
 * whole process, so services and hooks are put back after each test.
 */
#include "repository/RepServices.h"
#include "repository/frmMenu1.h"
#include "repository/frmPrjMan.h"

#include "app/Hooks.h"
#include "app/mdRegistry.h"
#include "db/Connections.h"
#include "MessageTrap.h"
#include "QtPrint.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <QFile>

#include <gtest/gtest.h>

namespace {
// An asking window that implements the host interface. It counts login requests and notes the
// combo text at the moment of each project notification, so the selection must be made before the
// host is told. The combo is a child and is deleted with the window.
class HostWindow : public QWidget, public repo::ProjectListHost {
public:
    HostWindow() { combo = new QComboBox(this); combo->setObjectName("cbPrjNmR"); }
    QComboBox* projectCombo() override { return combo; }
    void cmdCnR1_Click() override { ++logins; }
    void cbPrjNmR_Click() override { chosen << combo->currentText(); }
    QComboBox* combo;
    int logins = 0;
    QStringList chosen;
};

class Menu1Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_.g().gv_RepOwner = "QXM";
        // The global and cn_ share one connection object: a test can script it here while the menu
        // uses it there, and it outlives a reset of the global.
        g_.cn().rep = cn_;
        prev_ = repo::setServices(&services_);
    }
    void TearDown() override
    {
        repo::setServices(prev_);
        // Hooks set by the tests capture locals by reference. A fresh Hooks object drops them
        // before a later test could call into a dead stack frame.
        app::hooks() = app::Hooks();
    }
    frmMenu1* menu() { return frmMenu1::instance(); }

    test::ScopedGlobals g_;
    test::MessageTrap msgs_;
    std::shared_ptr<test::ScriptedConnection> cn_ = std::make_shared<test::ScriptedConnection>();
    repo::Services services_;
    repo::Services* prev_ = nullptr;
};

// The statement leaves out the '[ALL]' row of the table; a mode that offers that entry with this
// query has to add it itself.
const char* kListCapture = "SELECT DISTINCT PRJ_NM FROM QXM.QXM$PRJ_INFO T WHERE UPPER(TRIM(PRJ_NM)) <> '[ALL]' ORDER BY 1";
}

TEST_F(Menu1Test, ProjectListRefreshByMode)
{
    HostWindow w;
    g_.g().gv_AskForm = &w;
    cn_->on(kListCapture).rows({"PRJ_NM"}, {{"A"}, {"B"}});
    g_.g().gv_CurMode = "REPLAY";
    menu()->mnuPrjList->trigger();
    EXPECT_EQ(cn_->sqlTexts(), QStringList({kListCapture}));
    // Two rows plus the added "[ALL]" make three entries, and the selection goes to index 1, the
    // first real project.
    ASSERT_EQ(w.combo->count(), 3);
    EXPECT_EQ(w.combo->itemText(0), "[ALL]");
    EXPECT_EQ(w.combo->currentText(), "A");
    // Exactly one notification: filling the combo must not reach the host, just the final choice.
    EXPECT_EQ(w.chosen, QStringList({"A"}));

    // Index 2 is "B". The CAPTURE list has no "[ALL]", so "B" moves to index 1, which shows that
    // the choice is restored by text and not by position.
    w.combo->setCurrentIndex(2);
    g_.g().gv_CurMode = "CAPTURE";
    menu()->mnuPrjList_Click();
    EXPECT_EQ(w.combo->count(), 2);
    EXPECT_EQ(w.combo->currentText(), "B");   // previous choice kept

    // COMPARE runs a different statement, which delivers "[ALL]" from the table and sorts it
    // first. With the combo cleared there is no earlier choice to keep, and the selection still
    // skips "[ALL]" for "A".
    cn_->on("SELECT DISTINCT PRJ_NM FROM QXM.QXM$PRJ_INFO T ORDER BY DECODE(PRJ_NM,'[ALL]','1', 'ZZ'||PRJ_NM) ")
        .rows({"PRJ_NM"}, {{"[ALL]"}, {"A"}});
    g_.g().gv_CurMode = "COMPARE";
    w.combo->clear();
    menu()->mnuPrjList_Click();
    EXPECT_EQ(w.combo->currentText(), "A");
}

TEST_F(Menu1Test, ProjectListFailureAndMissingConnection)
{
    HostWindow w;
    w.combo->addItem("OLD");
    g_.g().gv_AskForm = &w;
    g_.g().gv_CurMode = "CAPTURE";
    cn_->on(kListCapture).error(942, "ORA-00942: table or view does not exist");
    // Quiet mode suppresses the message but not the clearing: "OLD" is gone although the query
    // failed.
    g_.g().gv_InitQuiet = true;
    menu()->mnuPrjList_Click();
    EXPECT_TRUE(msgs_.texts.isEmpty());
    EXPECT_EQ(w.combo->count(), 0);
    g_.g().gv_InitQuiet = false;
    menu()->mnuPrjList_Click();
    EXPECT_EQ(msgs_.last(), "ORA-00942: table or view does not exist");

    w.combo->addItem("KEEP");
    // Without a connection the host is asked to log in and the list stays as it was, so "KEEP"
    // survives, unlike after a failed query.
    g_.cn().rep.reset();
    menu()->mnuPrjList_Click();
    EXPECT_EQ(w.logins, 1);
    EXPECT_EQ(w.combo->count(), 1);
}

TEST_F(Menu1Test, ProjectListReachesAWindowByName)
{
    // A plain QWidget does not implement the host interface, so the combo can be reached just
    // through its object name.
    QWidget w;
    auto* cb = new QComboBox(&w);
    cb->setObjectName("cbPrjNmR");
    g_.g().gv_AskForm = &w;
    g_.g().gv_CurMode = "MAIN";
    cn_->on(kListCapture).rows({"PRJ_NM"}, {{"X"}});
    menu()->mnuPrjList_Click();
    EXPECT_EQ(cb->currentText(), "X");

    // A closed asking window is never reached.
    { QWidget gone; g_.g().gv_AskForm = &gone; }
    // gone was destroyed at the end of its block, which left gv_AskForm null; the call has to cope
    // with that.
    menu()->mnuPrjList_Click();
    EXPECT_TRUE(g_.g().gv_AskForm.isNull());
}

TEST_F(Menu1Test, TnsPathItems)
{
    QStringList opened;
    app::hooks().showOpen = [&](const QString& filter, const QString& dir, const QString&) {
        opened << filter + "|" + dir;
        // An empty string stands for a cancelled file dialog.
        return QString();
    };
    EXPECT_EQ(menu()->f_CurrDir(), "");
    menu()->mnuTNSOpen_Click();
    EXPECT_EQ(msgs_.texts, QStringList({"적절한 tnsnames.ora 파일에 대한 경로가 지정되어 있지 않습니다.\r\n"
                                        "사용할 tnsnames.ora 파일을 선택하시기 바랍니다.",
                                        "취소되었습니다."}));
    // The start folder after the bar is empty because no path has been stored yet.
    EXPECT_EQ(opened, QStringList({"TNS 목록 파일(*ora)|*.ora|"}));

    app::hooks().showOpen = [](const QString&, const QString&, const QString&) { return QString("/etc/listener.ora"); };
    menu()->mnuTNSPathSet_Click();
    EXPECT_EQ(msgs_.last(), "파일 지정이 적절치 않습니다.\r\n\r\n[ /etc/listener.ora ]");
    // A refused file leaves the stored path untouched.
    EXPECT_EQ(menu()->f_CurrDir(), "");

    // The upper-case name is accepted, so the file name is compared without regard to case. The
    // stored result is the folder, with its closing slash.
    app::hooks().showOpen = [](const QString&, const QString&, const QString&) { return QString("/opt/my ora/TNSNAMES.ORA"); };
    menu()->mnuTNSPathSet_Click();
    EXPECT_EQ(msgs_.last(), "tnsnames.ora 파일의 경로 지정을 완료하였습니다.\r\n\r\n[ /opt/my ora/TNSNAMES.ORA ]");
    EXPECT_EQ(menu()->f_CurrDir(), "/opt/my ora/");

    // The queued No answers the question whether to open the folder. That question is therefore
    // the last message but one, followed by the note about the clipboard.
    msgs_.answers << app::MsgAnswer::No;
    menu()->mnuTNSCurr_Click();
    EXPECT_EQ(msgs_.texts[msgs_.texts.size() - 2],
              "해당경로 폴더를 Open하시겠습니까? (Yes)\r\n\r\n아니면 경로 확인(클립보드 복사 포함)만 하시겠습니까? (No)");
    EXPECT_EQ(msgs_.last(), "/opt/my ora/\r\n\r\n (클립보드로 복사됨).");
    EXPECT_EQ(QApplication::clipboard()->text(), "/opt/my ora/");
}

TEST_F(Menu1Test, StoredConnectionItemsCallTheLoginDialog)
{
    int refresh = 0, del = 0;
    app::hooks().s_CnLstRf = [&] { ++refresh; };
    app::hooks().s_DelConnList = [&] { ++del; };
    // trigger() also proves that the item is connected to its slot, which a direct call of the
    // slot would not.
    menu()->mnuCnLstRefresh->trigger();
    menu()->mnuCnLstDel->trigger();
    EXPECT_EQ(refresh, 1);
    EXPECT_EQ(del, 1);
}

TEST_F(Menu1Test, DisconnectByRole)
{
    auto asis = std::make_shared<test::ScriptedConnection>();
    auto tobe = std::make_shared<test::ScriptedConnection>();
    g_.cn().asis = asis;
    g_.cn().tobe = tobe;
    // Both roles share one object, so clearing tobe must not be mistaken for clearing tobeAdm.
    g_.cn().tobeAdm = tobe;
    QWidget capture, compare;
    capture.setObjectName("frmCapture");
    compare.setObjectName("frmCompare");
    auto* capBox = new QLineEdit("QXM@ORCL", &capture);
    capBox->setObjectName("txtCnR1");
    auto* cmpT = new QLineEdit("SCOTT@TOBE", &compare);
    cmpT->setObjectName("txtCnT1");
    // The windows have to be visible, since the status boxes of hidden ones are left alone.
    capture.show();
    compare.show();

    // The order matters, as the cases build on each other: the second TO finds its connection
    // already gone, and R0 after R1 reports the same for the repository, so both names mean one
    // connection.
    const struct { const char* role; const char* msg; } cases[] = {
        {"TO", "TO-BE DB 연결이 끊겼습니다."},
        {"TO", "TO-BE DB에 연결되어 있지 않습니다."},
        {"AS", "AS-IS DB 연결이 끊겼습니다."},
        {"R1", "Repository DB 연결이 끊겼습니다."},
        {"R0", "Repository DB에 연결되어 있지 않습니다."},
    };
    for (const auto& c : cases) {
        g_.g().gv_DisCnID = c.role;
        menu()->mnuDisConn->trigger();
        EXPECT_EQ(msgs_.last(), QString::fromUtf8(c.msg)) << c.role;
        if (QString(c.role) == "TO") {
            // Disconnecting TO rewrites the TO-BE box alone; the repository box and the other
            // connections remain.
            EXPECT_EQ(cmpT->text(), "not connected to DB..");
            EXPECT_EQ(capBox->text(), "QXM@ORCL");
            EXPECT_TRUE(g_.cn().rep && g_.cn().asis);
        }
    }
    EXPECT_FALSE(g_.cn().rep || g_.cn().asis || g_.cn().tobe);
    EXPECT_TRUE(g_.cn().tobeAdm);   // the administrative twin stays
    EXPECT_EQ(capBox->text(), "not connected to DB..");
    EXPECT_EQ(capBox->palette().color(QPalette::Base), QColor(Qt::white));

    // An unknown role does nothing, shown by an unchanged message count.
    g_.g().gv_DisCnID = "X";
    const auto n = msgs_.texts.size();
    menu()->mnuDisConn_Click();
    EXPECT_EQ(msgs_.texts.size(), n);
}

TEST_F(Menu1Test, TextPopupApplyItemRules)
{
    QWidget compare, capture;
    compare.setObjectName("frmCompare");
    capture.setObjectName("frmCapture");
    auto* out = new QTextEdit(&compare);
    out->setObjectName("txtOut");
    auto* tune = new QTextEdit(&compare);
    tune->setObjectName("txtTuneSQL");
    auto* sqlR1 = new QTextEdit(&compare);
    sqlR1->setObjectName("txtSQLR1");
    auto* doId = new QTextEdit(&capture);
    doId->setObjectName("txtDoId");
    auto& g = g_.g();

    // Source, target and expected state. Copying from txtOut to txtTuneSQL or txtDoId is allowed;
    // it is refused without a target, into txtSQLR1, from a box into itself, and from txtDoId.
    const struct { QWidget* pop; QWidget* apply; bool enabled; } cases[] = {
        {out, nullptr, false}, {out, tune, true}, {out, sqlR1, false}, {tune, tune, false}, {out, doId, true}, {doId, tune, false}};
    for (const auto& c : cases) {
        g.gv_PopTextBox = c.pop;
        g.gv_ApplyTextBox = c.apply;
        // Opening the submenu recomputes the enabled state, so it has to run after both globals
        // are set.
        menu()->mnuTxtOut_Click();
        EXPECT_EQ(menu()->mnuTxtApply->isEnabled(), c.enabled) << c.pop->objectName().toStdString();
    }

    int colored = 0;
    // The comparison adds 1 for txtOut and 0 for another widget, so the count covers coloring of
    // that pane alone.
    services_.keyColor = [&](QWidget* w) { colored += w == out; };
    services_.compareOutPane = [&]() -> QWidget* { return out; };
    out->setPlainText("select 1 from dual");
    // gv_PopTextBox still holds txtDoId from the last case. The copied text therefore comes from
    // the pane that compareOutPane returns, not from the box the popup was opened on.
    g.gv_ApplyTextBox = doId;
    menu()->mnuTxtApply_Click();
    EXPECT_EQ(doId->toPlainText(), "select 1 from dual");
    EXPECT_EQ(colored, 1);

    // A closed target box is never reached.
    delete doId;
    // No expectation follows: getting through the call without touching the deleted box is the
    // check.
    menu()->mnuTxtApply_Click();
}

TEST_F(Menu1Test, TextPopupViewRoutes)
{
    QWidget compare;
    compare.setObjectName("frmCompare");
    auto* out = new QTextEdit(&compare);
    out->setObjectName("txtOut");
    auto* tune = new QTextEdit(&compare);
    tune->setObjectName("txtTuneSQL");
    QList<repo::PopupEditorRequest> editor;
    QStringList docked;
    QString temp1;
    services_.showEditor = [&](const repo::PopupEditorRequest& r) { editor << r; };
    services_.showTextRichDocked = [&](const QString& h, QWidget*) { docked << h; };
    // temp1 is captured by reference, so assigning it later changes what the menu gets on its next
    // click.
    services_.compareTemp1 = [&] { return temp1; };
    auto& g = g_.g();
    g.gv_PopForm = &compare;

    g.gv_PopTextBox = tune;
    tune->setPlainText("select 1");
    menu()->mnuPopWin1_Click();
    ASSERT_EQ(editor.size(), 1);
    EXPECT_TRUE(editor[0].editButtons && editor[0].bold && editor[0].plain);
    EXPECT_EQ(editor[0].plainText, "select 1");
    EXPECT_EQ(editor[0].owner, &compare);

    // With color data present the same box is sent to the editor as not plain, and the data is
    // passed on in gv_TuneSQLColor.
    temp1 = "1:5:255";
    menu()->mnuPopWin1_Click();
    EXPECT_FALSE(editor[1].plain);
    EXPECT_EQ(g.gv_TuneSQLColor, "1:5:255");

    // The heading at the start of the text sends it to the docked view instead of the editor, and
    // the color data of the previous view is cleared.
    out->setPlainText("[[ ROW INFO. ]]\nx");
    g.gv_PopTextBox = out;
    menu()->mnuPopWin1_Click();
    EXPECT_EQ(docked.size(), 1);
    EXPECT_TRUE(g.gv_TuneSQLColor.isEmpty());

    out->setPlainText("plain");
    menu()->mnuPopWin1_Click();
    // Two requests for txtTuneSQL and this one make three; the docked view added none. Text from
    // txtOut gets no edit buttons.
    ASSERT_EQ(editor.size(), 3);
    EXPECT_FALSE(editor[2].editButtons);
}

TEST_F(Menu1Test, HiddenWindowHoldsTheSharedPopups)
{
    frmMenu1* m = menu();
    EXPECT_EQ(m, frmMenu1::instance());
    EXPECT_FALSE(m->isVisible());
    for (const char* name : {"mnuPrjMan", "mnuTNS", "mnuConnList", "mnufgSQL", "mnuCmdMkPTD", "mnuCmdMkProf",
                             "mnuTxtOut", "mnuPlan", "mnuTV", "mnuAddCon", "mnuDisCn"})
        EXPECT_TRUE(m->findChild<QMenu*>(name)) << name;
    for (const char* name : {"mnuTogVal", "mnuSortAsc", "mnuLogFO", "mnuAllMkPorf", "mnuXplanOutlineAWR", "mnuOFTV"})
        EXPECT_TRUE(m->item(name)) << name;
    EXPECT_TRUE(m->mnuwPHV->isChecked());
    // Triggering the checked item leaves it checked, as in a group of exclusive choices, where a
    // plain checkable item would turn off.
    m->mnuwPHV->trigger();
    EXPECT_TRUE(m->mnuwPHV->isChecked());
    EXPECT_FALSE(m->mnuwCno->isChecked());
}

TEST_F(Menu1Test, PopupRequestsRecordTheirTargetsFirst)
{
    QWidget compare;
    compare.setObjectName("frmCompare");
    auto* tune = new QTextEdit(&compare);
    tune->setObjectName("txtTuneSQL");
    frmMenu1* m = menu();
    QString captionDuringPopup;
    // Starts as true, so the false expected later can come just from the timer having run while
    // the menu was open.
    bool applyVisibleDuringPopup = true;
    // A popup blocks in its own event loop, so its closing must be scheduled before it is opened.
    // The timer also reads the caption and the visibility at that moment, because both are put
    // back once the menu closes.
    auto closeSoon = [&](QMenu* menuShown) {
        QTimer::singleShot(50, menuShown, [&, menuShown] {
            captionDuringPopup = m->mnuPopWin1->text();
            applyVisibleDuringPopup = m->mnuTxtApply->isVisible();
            menuShown->close();
        });
    };

    closeSoon(m->mnuPrjMan);
    frmMenu1::popPrjMan(&compare, QPoint(10, 10));
    EXPECT_EQ(g_.g().gv_AskForm.data(), &compare);

    closeSoon(m->mnuDisCn);
    frmMenu1::popDisCn("AS", QPoint(10, 10));
    EXPECT_EQ(g_.g().gv_DisCnID, "AS");

    closeSoon(m->mnuTxtOut);
    frmMenu1::popTxtOut(&compare, tune, QPoint(10, 10));
    EXPECT_EQ(captionDuringPopup, "View as PopUp Window for Coloring (&S)");
    // The caption for coloring lasts just while the menu is open on txtTuneSQL.
    EXPECT_EQ(m->mnuPopWin1->text(), "View as PopUp Window (&S)");
    EXPECT_EQ(g_.g().gv_PopTextBox.data(), tune);
    EXPECT_EQ(g_.g().gv_PopForm.data(), &compare);

    closeSoon(m->mnuTxtOut);
    frmMenu1::popTxtOutNoApply(&compare, tune, QPoint(10, 10));
    EXPECT_FALSE(applyVisibleDuringPopup);
    // Hiding the apply item is temporary too; the shared menu must offer it again to the next
    // caller.
    EXPECT_TRUE(m->mnuTxtApply->isVisible());

    closeSoon(m->mnuAddCon);
    frmMenu1::popAddCon("/cfg/4.Tuning/AddCon.Select.SQL", QPoint(10, 10));
    EXPECT_EQ(g_.g().gv_AddConFile, "/cfg/4.Tuning/AddCon.Select.SQL");
}

TEST_F(Menu1Test, OutsideProgramsGetThePathAsOneArgument)
{
    // A stand-in editor that writes each argument on its own line.
    const QString out = g_.path("args.txt");
    // The script prints one line per argument, so a path split at its space would show up as two
    // lines.
    const QString editor = test::writeFile(g_.path("editor.sh"), "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + out.toUtf8() + "\"\n");
    QFile::setPermissions(editor, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    app::regSet("Option", "TEXT_EDITOR", editor);
    // The space in the folder name is what puts the passing of arguments to the test.
    const QString dir = g_.path("my ora") + "/";
    mdRegistry::f_RegSet(mdRegistry::HKEY_CURRENT_USER, g_.g().gv_RegKey, "TNS_Path", dir + "tnsnames.ora");

    auto waitArgs = [&] {
        // The editor runs as a separate process, so the file is polled for up to 100 times 20 ms,
        // about two seconds. The shell creates the file before printf fills it, hence the extra
        // wait. Removing it afterwards keeps the next call from reading old output.
        for (int i = 0; i < 100 && !QFile::exists(out); ++i) QTest::qWait(20);
        QTest::qWait(20);
        const QString t = repo::readTextFile(out);
        QFile::remove(out);
        return t;
    };
    menu()->mnuTNSOpen->trigger();
    EXPECT_EQ(waitArgs(), dir + "tnsnames.ora\n");

    g_.g().gv_AddConFile = g_.path("Config/4.Tuning/AddCon.Creation.SQL");
    menu()->mnuOpenAddCon->trigger();
    EXPECT_EQ(waitArgs(), g_.g().gv_AddConFile + "\n");
}

// The main window's box is one of the shown windows' boxes: while the main window is hidden, the
// disconnect leaves it alone.
TEST_F(Menu1Test, RepositoryDisconnectLeavesAHiddenMainWindowAlone)
{
    QWidget main;
    main.setObjectName("frmMain");
    auto* box = new QLineEdit("QXM@ORCL", &main);
    box->setObjectName("txtCnR1");
    int hookCalls = 0;
    app::hooks().setRepStatus = [&](const QString& t, const QColor&) { ++hookCalls; box->setText(t); };
    g_.g().gv_DisCnID = "R1";
    menu()->mnuDisConn->trigger();
    // The connection is dropped even though no box was updated.
    EXPECT_FALSE(g_.cn().rep);
    EXPECT_EQ(hookCalls, 0);
    EXPECT_EQ(box->text(), "QXM@ORCL");
    main.show();
    // The repository is already disconnected here, yet the status of the now visible window is
    // still refreshed.
    menu()->mnuDisConn->trigger();
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(box->text(), "not connected to DB..");
}

// "Manage Project Info." owns the project manager by the window that asked, also when it is open.
TEST_F(Menu1Test, ProjectManagerTakesTheAskingWindowAsOwner)
{
    // The pattern is a regular expression, so the dollar sign is escaped to match literally.
    // Matching statements get a header without rows.
    cn_->onPattern("QXM\\$PRJ_INFO").rows({"PRJ_NM"}, {});
    QWidget first, second;
    g_.g().gv_AskForm = &first;
    menu()->mnuManPrjInfo->trigger();
    ASSERT_TRUE(frmPrjMan::current());
    EXPECT_EQ(frmPrjMan::current()->parentWidget(), &first);
    g_.g().gv_AskForm = &second;
    // The manager is still open, so this trigger has to move it to the second window.
    menu()->mnuManPrjInfo->trigger();
    EXPECT_EQ(frmPrjMan::current()->parentWidget(), &second);
    // Changing the parent of a widget can turn it into an embedded child, so it must still be a
    // window of its own.
    EXPECT_TRUE(frmPrjMan::current()->isWindow());
    // second would delete the manager as its child; deleting it first takes it off that list, so
    // it is freed once.
    delete frmPrjMan::current();
}
