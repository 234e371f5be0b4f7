/*
 * Checks the main window as the hub around the login: the timer that keeps connections alive,
 * managers that wait for a login, startup with and without a command line, the setup entries, the
 * hooks and the version check. Control enters as in the program, through menu entries, buttons,
 * Form_Load or a direct timer call, and the results are read from the globals, the settings and
 * the trapped messages. Factories and manager openers are set before Form_Load or a trigger,
 * because either may log in or open a manager at once. Steps that wait for the event loop need
 * processEvents before their result can be seen.
 */
#include "LoginFixture.h"
#include "QtPrint.h"
#include "app/Hooks.h"
#include "program/Startup.h"
#include "program/frmLogin.h"
#include "program/frmMain.h"
#include "app/mdRegistry.h"
#include "db/Connections.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QUrl>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <gtest/gtest.h>

// Calls the timer handler directly, one call for each second, so minutes of running time pass
// without waiting.
TEST(frmMain, KeepAliveWithFakeClock)
{
    test::ScopedGlobals sg;
    test::MainWithLogin main;
    auto rep = std::make_shared<test::ScriptedConnection>();
    auto asis = std::make_shared<test::ScriptedConnection>();
    auto tobe = std::make_shared<test::ScriptedConnection>();
    auto asisAdm = std::make_shared<test::ScriptedConnection>();
    sg.cn().rep = rep;
    sg.cn().asis = asis;
    sg.cn().asisAdm = asisAdm;
    sg.cn().tobe = tobe;
    // A closed connection in a filled slot: the ping has to test for open and not just for a
    // connection being there.
    tobe->setOpen(false);

    // Off: nothing however long it runs.
    for (int i = 0; i < 700; ++i) main.tmMain_Timer();
    EXPECT_TRUE(rep->statements().isEmpty());

    main.mnuDBCnChk->trigger();
    EXPECT_TRUE(sg.g().gv_DBCnChk);
    EXPECT_EQ(app::regGet("Option", "DBCnChk"), "True");
    const QStringList ping{"SELECT 'Zelvarinth' FROM DUAL"};
    main.tmMain_Timer();   // the count passed 300 while off
    // Comparing the whole list also proves that a single ping was sent.
    EXPECT_EQ(rep->sqlTexts(), ping);
    rep->clearStatements();
    asis->clearStatements();
    // The ping above started the count anew. After 300 calls the count is at the limit but not
    // past it, so nothing is sent; call 301 passes it.
    for (int i = 0; i < 300; ++i) main.tmMain_Timer();
    EXPECT_TRUE(rep->statements().isEmpty());
    main.tmMain_Timer();   // second 301
    EXPECT_EQ(rep->sqlTexts(), ping);
    EXPECT_EQ(asis->sqlTexts(), ping);
    EXPECT_TRUE(tobe->statements().isEmpty());      // closed
    EXPECT_TRUE(asisAdm->statements().isEmpty());   // twins are not pinged

    // A ping that fails stays silent and leaves no error behind.
    rep->loseConnection();
    // Enough calls for exactly one more ping, which now meets the lost connection.
    for (int i = 0; i < 301; ++i) main.tmMain_Timer();
    EXPECT_TRUE(rep->errors().isEmpty());
}

TEST(frmMain, PendingManagerOpensExactlyOnceAfterTheLogin)
{
    test::ScopedGlobals sg;
    test::FakeCredentials cred;
    test::ConnectionMaker maker;
    test::MainWithLogin main;
    main.setConnectionFactory(maker.factory());
    // The entry is disabled until an opener is registered for COMPARE, so a trigger before that
    // would do nothing.
    EXPECT_FALSE(main.mnuCompDebug->isEnabled());
    int opened = 0;
    main.setManagerOpener("COMPARE", [&] { ++opened; });
    EXPECT_TRUE(main.mnuCompDebug->isEnabled());

    // There is no repository connection yet, so the request is stored and the R0 login appears
    // instead of the manager.
    main.mnuCompDebug->trigger();
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(sg.g().gv_PendingMgr, "COMPARE");
    frmLogin* d = main.login();
    ASSERT_TRUE(d->isVisible());
    EXPECT_EQ(d->txtID->text(), "R0");

    d->cmdCancel->click();   // a cancelled login keeps the request for the next one
    EXPECT_EQ(sg.g().gv_PendingMgr, "COMPARE");
    main.cmdCnR1->click();
    // The fields are set without choosing a provider, so this login runs on what the dialog
    // preselects, with an empty password.
    d->txtUID->setText("scott");
    d->cbAlias->setCurrentText("ORCL");
    d->cmdConn->click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(sg.g().gv_PendingMgr, QString());

    main.mnuCompDebug->trigger();   // connected now: opens directly
    EXPECT_EQ(opened, 2);
    EXPECT_FALSE(d->isVisible());
    // The request was used up by the first login. Logging in again while connected must not open
    // the manager a third time.
    app::hooks().openLogin("R0", &main);   // a later login opens nothing more
    d->cmdConn->click();
    EXPECT_EQ(opened, 2);
}

TEST(frmMain, StartsAndOpensTheRepositoryLogin)
{
    test::ScopedGlobals sg;
    test::MessageTrap trap;
    // Stored before the window exists, so startup finds it as the default repository owner. It is
    // taken as stored, in small letters.
    app::regSet("Option", "DEF_REP_USER", "qxm");
    test::MainWithLogin main;
    int sqlServices = 0;
    main.createSqlServices = [&] { ++sqlServices; };
    // A changed value, so the check below proves that Form_Load sets the default name and does not
    // merely leave it in place.
    sg.g().gv_SQLPlanTab = "CHANGED";
    main.Form_Load({}, sg.dir());
    EXPECT_EQ(sqlServices, 1);
    EXPECT_EQ(sg.g().gv_BaseDir, sg.dir());
    EXPECT_EQ(sg.g().gv_SQLPlanTab, "QXM$SQL_PLAN");
    EXPECT_EQ(sg.g().gv_RepOwner, "qxm");
    EXPECT_EQ(sg.g().gv_ScreenNote, app::screenNote());
    EXPECT_TRUE(main.mnuKeywordColor->isChecked());
    EXPECT_TRUE(trap.texts.isEmpty());

    // The login is not opened by Form_Load itself. It appears once the window is shown and the
    // events have been processed.
    main.show();
    QCoreApplication::processEvents();
    frmLogin* d = main.login();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->txtID->text(), "R0");
    EXPECT_EQ(d->frLogin->title(), " [ Repository DB ] ");
    EXPECT_EQ(main.txtCnR1->text(), "not connected to DB..");
}

TEST(frmMain, CentredAndTheLoginBesideIt)
{
    test::ScopedGlobals sg;
    test::MessageTrap trap;
    test::MainWithLogin main;
    // A small fixed size, so that a usual screen has room for the dialog beside the window.
    main.resize(360, 120);
    main.Form_Load({}, sg.dir());
    main.show();
    QCoreApplication::processEvents();
    const QRect screen = main.screen()->availableGeometry();
    // Centred before the frame is known: off by at most half the frame
    EXPECT_LE(std::abs(main.frameGeometry().center().x() - screen.center().x()), 16);
    EXPECT_LE(std::abs(main.frameGeometry().center().y() - screen.center().y()), 16);
    frmLogin* d = main.login();
    ASSERT_TRUE(d->isVisible());
    EXPECT_TRUE(screen.contains(d->frameGeometry()));

    // Where the screen leaves room beside the main window, the dialog does not cover it.
    d->hide();
    main.move(screen.topLeft());
    QCoreApplication::processEvents();
    main.cmdCnR1->click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(screen.contains(d->frameGeometry()));
    EXPECT_FALSE(d->frameGeometry().intersects(main.frameGeometry()));
}

// The line has six fields separated by colons: user, password, alias, address, port and service.
// The cases have six fields, six with an empty password, five and seven; the last two are refused
// with one message and no connection.
TEST(frmMain, CommandLineConnectsAndOpensReplay)
{
    const struct { const char* line; bool connects; int messages; } cases[] = {
        {"scott:tiger:ORCL:10.0.0.1:1521:orcl", true, 0},
        {"scott::ORCL:10.0.0.1:1521:orcl", true, 0},   // empty password: the database decides
        {"scott:tiger:ORCL:10.0.0.1:1521", false, 1},
        {"scott:tiger:ORCL:10.0.0.1:1521:orcl:x", false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        test::ScopedGlobals sg;
        test::FakeCredentials cred;
        test::MessageTrap trap;
        test::ConnectionMaker maker;
        test::MainWithLogin main;
        main.setConnectionFactory(maker.factory());
        int replay = 0;
        main.setManagerOpener("REPLAY", [&] { ++replay; });
        // Logs in and opens the manager within this call, so the factory and the opener have to be
        // in place already.
        main.Form_Load(c.line, sg.dir());
        EXPECT_EQ(trap.texts.size(), c.messages);
        EXPECT_EQ(bool(sg.cn().rep), c.connects);
        EXPECT_EQ(replay, c.connects ? 1 : 0);
        EXPECT_EQ(sg.g().gv_PendingMgr, QString());
        if (c.connects) {
            // The alias is used as the data source even though address, port and service are given
            // as well.
            EXPECT_EQ(maker.made.first()->openedWith(),
                      "Provider=OraOLEDB.Oracle;Data Source=ORCL;User ID=scott;Password=****;");
            EXPECT_EQ(main.txtCnR1->text(), "scott@ORCL");
            EXPECT_EQ(sg.g().gv_RepOwner, "SCOTT");
        } else {
            EXPECT_TRUE(maker.made.isEmpty());
            // The message about a malformed line must not repeat the password that stands in it.
            EXPECT_FALSE(trap.last().contains("tiger"));
        }
        main.show();
        QCoreApplication::processEvents();
        // After a login from the command line the dialog stays away. A refused line leads to the
        // normal start, where it opens.
        EXPECT_EQ(main.login()->isVisible(), !c.connects);
    }
}

TEST(frmMain, CommandLineLoginFailureFallsBackToTheDialog)
{
    test::ScopedGlobals sg;
    test::MessageTrap trap;
    test::ConnectionMaker maker;
    maker.failOpen = true;
    test::MainWithLogin main;
    main.setConnectionFactory(maker.factory());
    main.Form_Load("scott:tiger:ORCL:10.0.0.1:1521:orcl", sg.dir());
    EXPECT_EQ(trap.texts, QStringList({"ORA-12154: TNS:could not resolve the connect identifier specified"}));
    // Unlike a request from the menu, the replay request is dropped when the open fails, so a
    // later login in the dialog does not start it.
    EXPECT_EQ(sg.g().gv_PendingMgr, QString());
    main.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(main.login()->isVisible());
}

TEST(frmMain, SetupEntries)
{
    test::ScopedGlobals sg;
    test::MessageTrap trap;
    test::MainWithLogin main;
    // One answer is taken per prompt, in this order, and the eight triggers below use up all
    // eight. An added prompt or a changed order shifts each later answer to the wrong entry.
    trap.inputs = {QString("  "), QString(" my_plan "), std::nullopt, QString("qxm_rep"), QString("bad name"),
                   QString("scott.plan_table"), QString(""), sg.path("nowhere")};
    main.mnuSetSQLPlanTab->trigger();
    EXPECT_EQ(sg.g().gv_SQLPlanTab, "QXM$SQL_PLAN");
    main.mnuSetSQLPlanTab->trigger();
    // The answer " my_plan " is trimmed and put in capitals before it is kept.
    EXPECT_EQ(sg.g().gv_SQLPlanTab, "MY_PLAN");
    main.mnuSetRepUser->trigger();   // cancelled
    main.mnuSetRepUser->trigger();
    EXPECT_EQ(sg.g().gv_RepOwner, "QXM_REP");
    EXPECT_EQ(app::regGet("Option", "DEF_REP_USER"), "QXM_REP");
    // Gets "bad name": the blank inside makes it invalid, so the owner from the step before stays.
    main.mnuSetRepUser->trigger();
    EXPECT_EQ(sg.g().gv_RepOwner, "QXM_REP");
    // A dot is accepted here, so a plan table can be named with its owner.
    main.mnuSetExpPlanTab->trigger();
    EXPECT_EQ(sg.g().gv_ExpPlanTab, "SCOTT.PLAN_TABLE");
    main.mnuSetRepTBS->trigger();   // empty: no TABLESPACE clause
    EXPECT_EQ(sg.g().gv_RepTBS, QString());
    // An empty value reads the same as a missing one, so the flag is needed to show that the empty
    // name was really stored.
    bool found = false;
    app::regGet("Option", "REP_TBS", {}, &found);
    EXPECT_TRUE(found);
    // The directory in the last answer does not exist, so it is refused and the old one stays.
    // This gives the third message, after those for the blank and the invalid name.
    main.mnuSetBaseDir->trigger();
    EXPECT_EQ(sg.g().gv_BaseDir, sg.dir());
    EXPECT_EQ(trap.texts, QStringList({"입력값이 없습니다.", "입력값이 부적절합니다.", "입력값이 부적절합니다."}));
    EXPECT_EQ(app::regGet("Option", "DEF_SQLTAB1"), QString());   // table names are not stored

    // The entry starts checked, so one trigger switches it off, in the global as well as in the
    // settings.
    main.mnuKeywordColor->trigger();
    EXPECT_FALSE(sg.g().gv_KeywordColor);
    EXPECT_EQ(app::regGet("Option", "SQL_Keyword_Color"), "False");
}

TEST(frmMain, MenuCaptionsAndWhatIsShown)
{
    test::ScopedGlobals sg;
    test::MainWithLogin main;
    const struct { QAction* item; const char* caption; bool visible; } rows[] = {
        {main.mnuCapGather, "Capture Manager (&C)", true},
        {main.mnuPrjMan, "Project Manager (&A)", true},
        {main.mnuKeywordColor, "use Keyword Highlighting for SQL Text (C)", true},
        {main.mnuSetExpPlanTab, "Set Default Plan Table for Explain Plan", true},
        {main.mnuSetSQLTab, "Set Name of the AS-IS SQL Table", false},
        {main.mnuSetSQLRunTab, "Set Name of the TO-BE SQL Table", false},
        {main.mnuSetSQLPlanTab, "Set Name of the SQL Plan Table", false}};
    // Hidden entries still act when triggered from code, as the setup test does with
    // mnuSetSQLPlanTab.
    for (const auto& r : rows) {
        EXPECT_EQ(r.item->text(), QString::fromUtf8(r.caption));
        EXPECT_EQ(r.item->isVisible(), r.visible) << r.caption;
    }
    EXPECT_TRUE(main.mnuKeywordColor->isChecked());   // checked at design

    // A manager that does not exist yet keeps its item disabled.
    EXPECT_FALSE(main.mnuCapGather->isEnabled());
    main.setManagerOpener("CAPTURE", [] {});
    EXPECT_TRUE(main.mnuCapGather->isEnabled());
    EXPECT_EQ(main.login()->cmdTNSOpen->toolTip(), "tnsnames.ora 파일 열기");
}

TEST(frmMain, HooksReachTheMainWindow)
{
    test::ScopedGlobals sg;
    {
        // The inner block ends the window's life before the last check, which expects the hook to
        // be empty again. Code that may run without a main window has to test a hook before
        // calling it.
        test::MainWithLogin main;
        app::hooks().setRepStatus("u@A", QColor(1, 2, 3));
        EXPECT_EQ(app::hooks().repStatusText(), "u@A");
        EXPECT_EQ(app::hooks().repStatusColor(), QColor(1, 2, 3));
        app::hooks().setStatusText("working");
        EXPECT_EQ(main.sbMain->currentMessage(), "working");
        app::hooks().cmdCnR1_Click();
        EXPECT_TRUE(main.login()->isVisible());
    }
    EXPECT_FALSE(app::hooks().openLogin);   // gone with the window
}

// R3 acts like R0 and TO2 like TO, so a number after the role makes no difference. An unknown id
// drops nothing and gives an empty message.
TEST(frmMain, DisconnectDropsOnlyTheNamedConnection)
{
    const struct { const char* id; bool rep, asis, tobe; const char* message; } cases[] = {
        {"R0", false, true, true, "Repository DB 연결이 끊겼습니다."},
        {"R3", false, true, true, "Repository DB 연결이 끊겼습니다."},
        {"AS", true, false, true, "AS-IS DB 연결이 끊겼습니다."},
        {"TO", true, true, false, "TO-BE DB 연결이 끊겼습니다."},
        {"TO2", true, true, false, "TO-BE DB 연결이 끊겼습니다."},
        {"XX", true, true, true, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        test::ScopedGlobals sg;
        test::MainWithLogin main;
        auto& cn = sg.cn();
        for (db::ConnectionPtr* slot : {&cn.rep, &cn.asis, &cn.asisAdm, &cn.tobe, &cn.tobeAdm})
            *slot = std::make_shared<test::ScriptedConnection>();
        // Shares the repository connection, so emptying the slot does not end that connection; the
        // last login still holds it.
        cn.lastLogin = cn.rep;
        main.setRepStatus("scott@ORCL", QColor(0xE0, 0xFF, 0xFF));
        sg.g().gv_RepOwner = "SCOTT";
        EXPECT_EQ(main.s_Disconnect(c.id), QString::fromUtf8(c.message));
        EXPECT_EQ(bool(cn.rep), c.rep);
        EXPECT_EQ(bool(cn.asis), c.asis);
        EXPECT_EQ(bool(cn.tobe), c.tobe);
        // The Adm twins and the last login stay in each case, even when the connection they belong
        // to is dropped.
        EXPECT_TRUE(cn.asisAdm && cn.tobeAdm && cn.lastLogin);
        EXPECT_EQ(sg.g().gv_RepOwner, "SCOTT");
        // The status goes back to its unconnected text and white when the repository is dropped,
        // and is left alone otherwise.
        EXPECT_EQ(main.txtCnR1->text(), c.rep ? "scott@ORCL" : "not connected to DB..");
        EXPECT_EQ(main.repStatusColor(), c.rep ? QColor(0xE0, 0xFF, 0xFF) : QColor(Qt::white));
    }
}

TEST(frmMain, NewVersionCheck)
{
    test::ScopedGlobals sg;
    test::MessageTrap trap;
    test::MainWithLogin main;
    // Runs the event loop until a message arrives, for at most 200 rounds of up to 10 ms, about
    // two seconds. Where silence is expected, all rounds are used. It returns at once if a message
    // is already trapped, so the silent cases have to come first.
    auto waitForMessage = [&] {
        for (int i = 0; i < 200 && trap.texts.isEmpty(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    };
    main.mnuNewVer->trigger();   // no address set: no request, nothing shown
    waitForMessage();
    EXPECT_TRUE(trap.texts.isEmpty());
    // The network manager is created on demand, so its absence shows that no request was started.
    EXPECT_FALSE(main.findChild<QNetworkAccessManager*>());

    // A file address goes through the same request path as a web address but needs no network.
    // This file is not created, so the request fails.
    app::regSet("Option", "VERSION_URL", QUrl::fromLocalFile(sg.path("missing.txt")).toString());
    main.mnuNewVer->trigger();   // fails: silent
    waitForMessage();
    EXPECT_TRUE(trap.texts.isEmpty());

    // The version is the first line alone: "notes" must not appear in the message. 99.0 is high
    // enough to count as newer.
    test::writeFile(sg.path("version.txt"), "99.0\nnotes\n");
    app::regSet("Option", "VERSION_URL", QUrl::fromLocalFile(sg.path("version.txt")).toString());
    main.mnuNewVer->trigger();
    waitForMessage();
    EXPECT_EQ(trap.texts, QStringList({"A new version (99.0) is available."}));
}
