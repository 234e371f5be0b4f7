/*
 * Checks that the program's wiring joins separately built windows: menu items open their managers,
 * buttons raise the shared popups, and hooks lead to the right dialog or connection. Each test
 * gets a freshly wired main window whose repository is a scripted connection, so a test can close
 * it, answer its queries and read what was sent. Much of the state passes through the globals,
 * such as the role to disconnect, the window that asked for a login and the manager waiting for
 * one. The manager windows are shared instances, so the tests that open them also close or delete
 * them.
 */
#include "grid/frmSearch.h"
#include "sqltext/frmLOG.h"
#include "repository/RepServices.h"
#include "repository/frmMenu1.h"
#include "repository/frmPrjMan.h"
#include "replay/frmReplay.h"
#include "capture/frmCapture.h"
#include "compare/frmCompare.h"
#include "app/Hooks.h"
#include "sqltext/TextServices.h"
#include "grid/frmGrid.h"
#include "objinfo/ObjServices.h"
#include "plan/IdxCols.h"

#include "program/Program.h"
#include "program/frmLogin.h"
#include "program/frmMain.h"
#include "db/Connections.h"
#include "FakeCredentials.h"
#include "LoginFixture.h"
#include "MessageTrap.h"
#include "QtPrint.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {
// Runs raise() and returns the object name of the popup it opened (closed again at once), or "".
QString popupOf(const std::function<void()>& raise)
{
    // Stays empty when no popup appears, which is how the tests assert that an action raises
    // nothing.
    QString name;
    QTimer poll;
    int tries = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* p = QApplication::activePopupWidget()) {
            name = p->objectName();
            // Closing the popup also ends an event loop it may be running, so that raise() can
            // return.
            p->close();
            poll.stop();
        } else if (++tries > 20) {
            // Gives up on the 21st tick of 20 ms, so each check that expects no popup costs about
            // 0.4 seconds.
            poll.stop();
        }
    });
    poll.start(20);
    raise();
    while (poll.isActive()) QTest::qWait(20);
    return name;
}

class ProgramWiring : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_.g().gv_RepOwner = "QXM";
        g_.cn().rep = cn_;
        // The repository connection and its owner are already in the globals when the wiring runs.
        app::wireProgram(main_);
    }
    // Declared before the main window and so destroyed after it, which keeps the globals in place
    // while the window is torn down.
    test::ScopedGlobals g_;
    test::MessageTrap msgs_;
    std::shared_ptr<test::ScriptedConnection> cn_ = std::make_shared<test::ScriptedConnection>();
    frmMain main_;
};
}

TEST_F(ProgramWiring, MainRepositoryButtonRaisesTheSharedDisconnectPopup)
{
    // Starts from another role, so that the R0 found below must have been written by raising the
    // popup.
    g_.g().gv_DisCnID = "AS";
    EXPECT_EQ(popupOf([&] { QTest::mouseRelease(main_.cmdCnR1, Qt::RightButton); }), "mnuDisCn");
    EXPECT_EQ(g_.g().gv_DisCnID, "R0");
    // A left-button release raises nothing.
    EXPECT_EQ(popupOf([&] { QTest::mouseRelease(main_.cmdCnR1, Qt::LeftButton); }), "");

    // The popup was closed without a choice, but its role R0 is still set, so triggering the item
    // directly disconnects the repository. The second trigger finds no connection and only reports
    // that.
    frmMenu1::instance()->mnuDisConn->trigger();
    EXPECT_FALSE(g_.cn().rep);
    EXPECT_EQ(main_.txtCnR1->text(), "not connected to DB..");
    EXPECT_EQ(msgs_.last(), "Repository DB 연결이 끊겼습니다.");
    frmMenu1::instance()->mnuDisConn->trigger();
    EXPECT_EQ(msgs_.last(), "Repository DB에 연결되어 있지 않습니다.");
}

TEST_F(ProgramWiring, LoginDialogRaisesTheTnsAndStoredConnectionPopups)
{
    frmLogin* d = app::loginDialog(main_);
    EXPECT_EQ(popupOf([&] { d->cmdTNSOpen->click(); }), "mnuTNS");

    d->tvConnList->clear();
    // Mouse events in an item view arrive at its viewport, so they are sent there and not to the
    // tree itself.
    QWidget* vp = d->tvConnList->viewport();
    EXPECT_EQ(popupOf([&] { QTest::mouseRelease(vp, Qt::RightButton, {}, QPoint(5, 5)); }), "");
    // The tree owns the new item. With one entry in the list the same right click that raised
    // nothing before now opens the popup.
    new QTreeWidgetItem(d->tvConnList, {"scott@ORCL", "OraOLEDB.Oracle"});
    EXPECT_EQ(popupOf([&] { QTest::mouseRelease(vp, Qt::RightButton, {}, QPoint(5, 5)); }), "mnuConnList");
    EXPECT_EQ(popupOf([&] { QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(5, 5)); }), "");
}

TEST_F(ProgramWiring, LoginRefreshFillsTheAskingWindowsProjectList)
{
    QWidget asker;
    // A bare widget holding a combo box of this name is enough: the refresh reaches it through
    // gv_AskForm.
    auto* cb = new QComboBox(&asker);
    cb->setObjectName("cbPrjNmR");
    g_.g().gv_AskForm = &asker;
    g_.g().gv_CurMode = "COMPARE";
    // The text has to match to the last character, trailing blank included, because the statements
    // sent are compared with it. The sort key puts [ALL] first, as '1' comes before anything
    // starting with 'ZZ'.
    const QString sql = "SELECT DISTINCT PRJ_NM FROM QXM.QXM$PRJ_INFO T ORDER BY DECODE(PRJ_NM,'[ALL]','1', 'ZZ'||PRJ_NM) ";
    cn_->on(sql).rows({"PRJ_NM"}, {{"[ALL]"}, {"P1"}});
    app::loginDialog(main_)->refreshProjectList();
    EXPECT_EQ(cn_->sqlTexts(), QStringList({sql}));
    ASSERT_EQ(cb->count(), 2);
    // Both rows are listed, yet the choice lands on P1 and not on the leading [ALL].
    EXPECT_EQ(cb->currentText(), "P1");
}

TEST_F(ProgramWiring, SetupAndAdminMenusHoldTheRepositoryItems)
{
    for (const char* name : {"mnuCrRep", "mnuRepCR", "mnuRepCapCRT", "mnuRepDrop", "mnuChkObj"})
        EXPECT_TRUE(main_.mnuSetup->findChild<QAction*>(name)) << name;
    QMenu* admin = main_.menuBar()->findChild<QMenu*>("mnuAdmin");
    ASSERT_TRUE(admin);
    EXPECT_TRUE(admin->findChild<QAction*>("mnuEncPkg"));
    EXPECT_TRUE(admin->findChild<QAction*>("mnuDecPkg"));
}

TEST_F(ProgramWiring, ProjectManagerItemLogsInFirstWithoutOpeningLater)
{
    // With the repository closed the item only brings up the login. Nothing is left pending, so a
    // later login does not open the manager by itself; the capture manager differs here and
    // records its name.
    cn_->setOpen(false);
    main_.mnuPrjMan->trigger();
    EXPECT_TRUE(app::loginDialog(main_)->isVisible());
    EXPECT_EQ(g_.g().gv_PendingMgr, QString());
    EXPECT_FALSE(frmPrjMan::current());
    app::loginDialog(main_)->hide();

    cn_->setOpen(true);
    main_.mnuPrjMan->trigger();
    // The window deletes itself after closing, so it is held by a pointer that turns null when
    // that happens.
    QPointer<frmPrjMan> w = frmPrjMan::current();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_EQ(w->windowTitle(), " :: Project Management :: ");
    w->close();
    // Deferred deletions wait for an event loop that the test does not run, so they are delivered
    // by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
}

// The real Log Monitor with the real Find dialog: Ctrl+F opens Find on the box; a click on the box (press
// and release) while Find is up for a grid switches it to the box; a press alone does nothing; the File
// popup opens on the right button's release.
TEST_F(ProgramWiring, LogMonitorAndFind)
{
    frmLOG* log = frmLOG::s_ShowText(QStringLiteral("select 1 from dual"), frmLOG::Style::None, &main_);
    QWidget* box = log->txtLog;
    QTest::keyClick(box, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(frmSearch::exists());
    frmSearch* find = frmSearch::instance();
    EXPECT_TRUE(find->isVisible());
    EXPECT_EQ(find->lblMode->text(), "RICHTEXT");
    EXPECT_EQ(g_.g().gv_CurRichText.data(), log->txtLog);

    // Puts Find into grid mode by hand, with the case box enabled, so that the switch back to the
    // text box shows in both.
    find->lblMode->setText("GRID");
    find->chkCaseMatch->setEnabled(true);
    QWidget* vp = log->txtLog->viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(find->lblMode->text(), "GRID");   // a press is not yet a click
    // The release is one pixel away from the press and still counts as a click.
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(6, 5));
    EXPECT_EQ(find->lblMode->text(), "RICHTEXT");
    EXPECT_FALSE(find->chkCaseMatch->isEnabled());

    find->lblMode->setText("GRID");
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(6, 5));   // a release without its press
    EXPECT_EQ(find->lblMode->text(), "GRID");

    EXPECT_EQ(popupOf([&] { QTest::mousePress(vp, Qt::RightButton, {}, QPoint(5, 5)); }), "");
    EXPECT_EQ(popupOf([&] { QTest::mouseRelease(vp, Qt::RightButton, {}, QPoint(5, 5)); }), "mnuFile");
    find->close();
    log->close();
}

// Tools, Replay Manager: the replay window loads once, takes the main window's status and shows.
TEST_F(ProgramWiring, ReplayManagerOpensFromTheToolsMenu)
{
    ASSERT_TRUE(main_.mnuReplay->isEnabled());
    // Set before the replay window exists, so the same text found there must have been taken over
    // from the main window.
    main_.txtCnR1->setText("qxm@REP");
    main_.mnuReplay->trigger();
    ASSERT_TRUE(frmReplay::exists());
    frmReplay* r = frmReplay::instance();
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(r->txtCnR1->text(), "qxm@REP");
    EXPECT_FALSE(g_.g().gv_FormLoading);
    // A second trigger must bring back the window already loaded and not build another.
    main_.mnuReplay->trigger();
    EXPECT_EQ(frmReplay::instance(), r);
    delete r;
}

// Every repository login from the replay window refills its row R when the user comes back to it, also
// a login as the same user and alias with another password.
TEST_F(ProgramWiring, EveryRepositoryLoginRefillsTheReplayRepositoryRow)
{
    test::FakeCredentials cred;
    test::ConnectionMaker maker;
    // The factory keeps a pointer to maker, so logins may only happen while maker is alive.
    main_.setConnectionFactory(maker.factory());
    main_.mnuReplay->trigger();
    frmReplay* r = frmReplay::instance();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(r));
    // The row is expected to refill when the replay window becomes active again, so another window
    // is needed to take the activation away.
    QWidget elsewhere;
    elsewhere.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));
    ASSERT_TRUE(r->chkBindByCn->isChecked());
    // User and alias are the same in both rounds, so the status text is qxm@REP each time and only
    // the password field shows whether the second login refilled the row.
    for (const char* pwd : {"first-pw", "second-pw"}) {
        QTest::mouseClick(r->cmdCnR1, Qt::LeftButton, {}, r->cmdCnR1->rect().center());
        frmLogin* d = app::loginDialog(main_);
        ASSERT_TRUE(d->isVisible()) << pwd;
        d->cbProvider->setCurrentIndex(d->cbProvider->findText("OraOLEDB.Oracle"));
        d->cbProvider_Click();
        d->txtUID->setText("qxm");
        d->txtPWD->setText(QString::fromUtf8(pwd));
        d->cbAlias->setCurrentText("REP");
        QTest::mouseClick(d->cmdConn, Qt::LeftButton, {}, d->cmdConn->rect().center());
        ASSERT_FALSE(d->isVisible()) << qPrintable(d->lblMsg->text());
        // The user works elsewhere, then comes back to the replay window.
        elsewhere.activateWindow();
        // Activation is asynchronous, so each change is awaited; otherwise the replay window might
        // never be seen to lose it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
        r->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(r));
        EXPECT_EQ(r->txtCnR1->text(), "qxm@REP");
        EXPECT_EQ(r->txtUIDR->text(), "qxm");
        EXPECT_EQ(r->txtPWDR->text(), QString::fromUtf8(pwd));
    }
    delete r;
}

TEST_F(ProgramWiring, CaptureManagerWaitsForTheLoginThenOpensAndInitialises)
{
    g_.g().gv_KeywordColor = false;
    // A closed repository makes the item ask for the login and note CAPTURE as the manager to open
    // afterwards.
    cn_->setOpen(false);
    main_.mnuCapGather->trigger();
    EXPECT_TRUE(app::loginDialog(main_)->isVisible());
    EXPECT_EQ(g_.g().gv_PendingMgr, "CAPTURE");
    EXPECT_FALSE(frmCapture::existing());
    // The dialog is hidden without a login, so nothing has opened the manager yet and the item is
    // triggered again below.
    app::loginDialog(main_)->hide();

    cn_->setOpen(true);
    cn_->onPattern("^SELECT DISTINCT PRJ_NM FROM QXM").rows({"PRJ_NM"}, {{"P1"}});
    cn_->on("SELECT INSTANCE_NUMBER FROM V$INSTANCE").rows({"INSTANCE_NUMBER"}, {{"2"}});
    // Leaves only the statements that opening the manager sends, among them the query for the
    // instance number.
    cn_->clearStatements();
    main_.mnuCapGather->trigger();
    QPointer<frmCapture> w = frmCapture::existing();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(cn_->sqlTexts().contains("SELECT INSTANCE_NUMBER FROM V$INSTANCE"));
    EXPECT_EQ(w->cbInstNo->currentText(), "2");
    EXPECT_EQ(w->cbPrjNmR->currentText(), "P1");
    EXPECT_FALSE(g_.g().gv_InitQuiet);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
}

TEST_F(ProgramWiring, ObjectWindowListsIndexedColumnsOnItsOwnDatabase)
{
    // A second connection beside the repository's, so that the test can tell which of the two the
    // query went to.
    auto asis = std::make_shared<test::ScriptedConnection>();
    app::DbFacts f;
    f.majorVer = QStringLiteral("19");
    f.dbType = QStringLiteral("ORACLE");
    // The expected text is built from the same facts that are handed to the hook, so the two must
    // agree exactly.
    const QString sql = plan::idxColsSql(QStringLiteral("SCOTT"), QStringLiteral("EMP"), f);
    asis->on(sql).rows({QStringLiteral("IDX_NAME"), QStringLiteral("COLS")}, {{"SCOTT.PK_EMP", "1"}});
    // Calling an empty function would throw, so the test first makes sure that the wiring has
    // filled this hook.
    ASSERT_TRUE(objinfo::hooks().showIdxCols);
    objinfo::hooks().showIdxCols(QStringLiteral("SCOTT"), QStringLiteral("EMP"), {QStringLiteral("AS"), asis, f}, nullptr);
    ASSERT_EQ(asis->statements().size(), 1);
    EXPECT_EQ(asis->statements()[0].sql, sql);
    EXPECT_TRUE(cn_->statements().isEmpty());
    ASSERT_FALSE(g_.g().gv_GridForms.isEmpty());
    // The newest grid window is the last in the list, here the one the hook has just opened.
    QPointer<frmGrid> w = g_.g().gv_GridForms.last();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->lblMode->text(), QStringLiteral("OBJINFO::SCOTT.EMP"));
    w->close();
}

// Tools, Compare & Tuning: the compare window loads once, takes the main window's status and shows;
// a reconnect entry reaches its login from the start.
TEST_F(ProgramWiring, CompareManagerOpensFromTheToolsMenuAndReconnectsByRole)
{
    g_.g().gv_KeywordColor = false;
    ASSERT_TRUE(main_.mnuCompDebug->isEnabled());
    // Both entries must be set by the wiring alone, before any compare window has been loaded.
    ASSERT_TRUE(bool(app::hooks().compare.reconnect));
    ASSERT_TRUE(bool(sqltext::services().compareRepLogin));
    cn_->onPattern("^SELECT DISTINCT PRJ_NM FROM QXM").rows({"PRJ_NM"}, {{"P1"}});
    main_.txtCnR1->setText("qxm@REP");
    main_.mnuCompDebug->trigger();
    ASSERT_TRUE(frmCompare::exists());
    frmCompare* w = frmCompare::instance();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtCnR1->text(), "qxm@REP");
    EXPECT_EQ(w->cbPrjNmR->currentText(), "P1");
    EXPECT_FALSE(g_.g().gv_FormLoading);
    main_.mnuCompDebug->trigger();
    EXPECT_EQ(frmCompare::instance(), w);

    // The AS-IS entry opens the login dialog for the role, owned by the compare window.
    app::hooks().compare.reconnect("AS");
    frmLogin* d = app::loginDialog(main_);
    EXPECT_TRUE(d->isVisible());
    // The login has to know which window asked for it: the compare window, although the dialog is
    // reached through the main one.
    EXPECT_EQ(d->caller(), w);
    d->hide();
    delete w;
    // Deleting the window must also empty this hook, or it would go on handing out a window that
    // is gone.
    EXPECT_FALSE(bool(app::hooks().compare.ownerWindow));
}
