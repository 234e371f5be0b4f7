#include "MessageTrap.h"
#include "Processes.h"
#include "QtPrint.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"

#include "app/Launcher.h"
#include "app/CheckBoxes.h"
#include "app/Dialogs.h"
#include "app/mdRegistry.h"
#include "db/OdbcConnection.h"
#include "grid/frmGrid.h"
#include "loadgen/KnFiles.h"
#include "loadgen/Engine.h"
#include "repository/RepSchema.h"
#include "replay/ReplayMonitor.h"
#include "replay/ReplayScripts.h"
#include "replay/frmReplay.h"
#include "replay/frmStatus.h"
#include "sqltext/SqlLexer.h"
#include "sqltext/TextServices.h"
#include "sqltext/frmLOG.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <iostream>

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString PARAMS = QStringLiteral(
    "@PRJ_INFO@PRJ_INFO:=P1::T1::E1::TT::TE!@!START_ID:=#gv_START_ID#!@!START_CID:=#gv_START_CID#!@!\r\n"
    "@DBCON@CN_R:=rep::secret::DSN=rep!@!");

QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

bool waitFor(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return done();
}

// The Log Monitor's text without the line ends after its last line
QString logged()
{
    QString t = frmLOG::existing() ? frmLOG::existing()->logText() : QString();
    while (t.endsWith(u'\n') || t.endsWith(u'\r')) t.chop(1);
    return t;
}
QString chopped(QString t)
{
    while (t.endsWith(u'\n') || t.endsWith(u'\r')) t.chop(1);
    return t;
}

bool running(int n) { return app::launchState(loadgen::windowTitle(n, false)).kind == app::LaunchState::Running; }

// A load generator that writes its id into its Temp folder, lets the first close request pass while it
// is busy, and ends at the second.
const char* const kSlowToClose =
    "#!/bin/sh\necho $$ >> \"$KESTRUN_TEMP/ids\"\ntrap 'trap - TERM' TERM\nwhile :; do sleep 0.1; done\n";

const char* const kConfirm = "총 1개 클라이언트(Load Generator)를 이용하여, SQL Replay 작업을 수행하시겠습니까?";
const char* const kExitQuestion = "현재 이 화면에 의해 실행된 \r\nKestrun Client가 남아있으면 모두 닫으시겠습니까?";

class ReplayRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        prevParser_ = sqltext::setParser(&lexer_);
        rep = std::make_shared<test::ScriptedConnection>();
        sg.cn().rep = rep;
        sg.g().gv_RepOwner = QStringLiteral("QXM");
        sg.g().gv_TempDir = sg.path(QStringLiteral("Temp"));
        QDir().mkpath(sg.g().gv_TempDir);
        sg.g().gv_ProfReplayDir = QDir(sg.dir()).filePath(QStringLiteral("Config/10.Profiles/Replay"));
        frmReplay::setRunValidator([this](frmReplay* w, const QString& mode) {
            validated << mode;
            w->m_CnT1 = QStringLiteral("CN_T:=u1::pw1::DSN=t1::N::ORACLE!@!");
            w->m_CnT2 = QStringLiteral("CN_T:=u2::pw2::DSN=t2::N::TIBERO.6!@!");
            return PARAMS;
        });
        // A load generator that stays until it is closed
        fake = useLoadGenerator("fakerun", "#!/bin/sh\nexec sleep 30\n");
    }
    void TearDown() override
    {
        // Scripts that ignore a close request write their process ids here
        for (const qint64 pid : test::idsIn(temp(QStringLiteral("ids")))) ::kill(pid_t(pid), SIGKILL);
        if (frmReplay::exists()) {
            frmReplay* w = frmReplay::instance();
            if (w->chkReplay->isChecked()) w->chkReplay->click();
            trap.answers = {app::MsgAnswer::Yes};
            delete w;
        }
        for (int n = 0; n <= 10; ++n) app::closeLaunched(loadgen::windowTitle(n, false));
        for (int n = 0; n <= 10; ++n) app::closeLaunched(loadgen::windowTitle(n, true));
        waitFor([] {
            for (int n = 0; n <= 10; ++n)
                if (running(n)) return false;
            return true;
        });
        frmReplay::setRunValidator(nullptr);
        delete frmLOG::existing();
        sqltext::setParser(prevParser_);
    }
    frmReplay* open()
    {
        frmReplay* w = frmReplay::instance();
        for (auto [cb, t] : {std::pair{w->cbPrjNmR, "P1"}, {w->cbTaskNmR, "T1"}, {w->cbExecNmR, "E1"}, {w->cbTaskNmT, "TT"},
                             {w->cbExecNmT, "TE"}}) {
            cb->clear();
            cb->addItem(QString::fromUtf8(t));
            cb->setCurrentIndex(0);
        }
        return w;
    }
    QString temp(const QString& name) { return QDir(sg.g().gv_TempDir).filePath(name); }
    // The load generator the window starts from now on: a script in bin/
    QString useLoadGenerator(const QString& name, const QByteArray& script)
    {
        const QString path = test::writeFile(sg.path("bin/" + name), script);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        app::regSet(QStringLiteral("Option"), QStringLiteral("KESTRUN_PATH"), path);
        return path;
    }

    sqltext::SqlLexer lexer_;
    sqltext::SqlParser* prevParser_ = nullptr;
    test::ScopedGlobals sg;
    test::MessageTrap trap;
    std::shared_ptr<test::ScriptedConnection> rep;
    QString fake;
    QStringList validated;
};

} // namespace

TEST_F(ReplayRun, ScriptItemsCheckTheSelectionAndShowTheirText)
{
    frmReplay* w = open();
    frmLOG::s_ShowText(QStringLiteral("before"));
    w->cbTaskNmR->setCurrentIndex(-1);
    w->mnureplaystat1->trigger();
    EXPECT_EQ(trap.last(), QString::fromUtf8("AS-IS 작업 명을 선택해야 합니다."));
    EXPECT_EQ(logged(), "before");

    w->cbTaskNmR->setCurrentIndex(0);
    const struct { QAction* a; QString text; } cases[] = {
        {w->mnureplaystat1, replay::replayCountScript("QXM", {"P1", "T1", "E1"})},
        {w->mnureplaystat2, replay::replayPlanScript("QXM", {"P1", "T1", "E1"})},
        {w->mnuResetReplayFlag, replay::resetReplayFlagScript("QXM", {"P1", "T1", "E1"})},
        {w->mnuGetDeltaVal, replay::deltaStatScript()},
        {w->mnuCalcArraySize, replay::fetchArraySizeScript()},
        {w->mnuExplanIns, replay::explainInsertScript("QXM")},
        {w->mnuGetFillBindVal, replay::bindRepairScript("QXM")},
    };
    for (const auto& c : cases) {
        c.a->trigger();
        EXPECT_EQ(logged(), chopped(c.text)) << c.a->objectName().toStdString();
    }
    // An owner that is no plain name builds nothing
    sg.g().gv_RepOwner = QStringLiteral("QXM; DROP");
    frmLOG::s_ShowText(QStringLiteral("kept"));
    w->mnuExplanIns->trigger();
    EXPECT_TRUE(trap.last().contains(QStringLiteral("QXM; DROP")));
    EXPECT_EQ(logged(), "kept");
}

TEST_F(ReplayRun, ErrorLogFillsStartBoxShowsScriptAndRunsTheGridWithoutClosingLines)
{
    frmReplay* w = open();
    const QString err1 = replay::errorTypeText("ERROR1", "QXM", "X");
    w->txtSDT->clear();
    const int gridsBefore = sg.g().gv_GridCnt;
    rep->onPattern(QStringLiteral("^SELECT 'ERR1' GB.*")).rows({"GB", "ERRNM", "CNT", "PCT_RATIO(%)", "TCNT", "S"},
                                                             {{"ERR1", "ORA-00942", "2", "100", "2", "x"}});
    w->cmdGetErrLog->click();
    EXPECT_EQ(w->txtSDT->text().size(), 13);
    EXPECT_EQ(w->txtSDT->toolTip().size(), 13);
    EXPECT_TRUE(w->txtSQL->toPlainText().startsWith(QStringLiteral(" -- ")));
    EXPECT_TRUE(frmLOG::existing()->logText().contains(QStringLiteral("-- GOUP BY ")));
    ASSERT_EQ(sg.g().gv_GridCnt, gridsBefore + 1);
    ASSERT_FALSE(rep->statements().isEmpty());
    const QString ran = rep->statements().last().sql;
    EXPECT_TRUE(ran.endsWith(QStringLiteral("ORDER BY GB, CNT DESC "))) << ran.right(30).toStdString();
    EXPECT_TRUE(ran.contains(QStringLiteral("--      AND T.TOBE_EXEC_DT >= '") + w->txtSDT->toolTip()));
    frmGrid* g = sg.g().gv_GridForms.last();
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->isVisible());
    delete g;
}

TEST_F(ReplayRun, RunWritesPrivateJobFilesStartsProcessesAndTheStopRemovesThem)
{
    frmReplay* w = open();
    w->cbRunPartCnt->setCurrentIndex(w->cbRunPartCnt->findText("3"));
    w->chkUseT2->setChecked(true);
    w->cbCnTypeT2->setCurrentIndex(w->cbCnTypeT2->findText("TIBERO.6"));
    w->chkAutoRun->setChecked(true);
    trap.answers = {app::MsgAnswer::Yes};   // the confirmation
    w->chkReplay->click();
    EXPECT_EQ(validated, QStringList{"EXECUTE"});
    ASSERT_TRUE(w->chkReplay->isChecked());
    EXPECT_TRUE(sg.g().gv_RunWatch);
    EXPECT_EQ(w->chkReplay->text(), "&Stop Replay");
    EXPECT_EQ(sg.g().gv_START_ID, w->txtSDT->text());
    EXPECT_FALSE(sg.g().gv_START_ID.isEmpty());

    for (const char* f : {"1.KN.cfg", "0.KN.cfg", "2.KN.cfg", "3.KN.cfg"}) {
        const QString p = temp(QString::fromUtf8(f));
        ASSERT_TRUE(QFile::exists(p)) << f;
        EXPECT_EQ(QFile::permissions(p) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                  QFileDevice::Permissions()) << f;
    }
    for (const char* f : {"1.KN_cmd.cfg", "0.KN_cmd.cfg", "2.KN_cmd.cfg", "3.KN_cmd.cfg"})
        EXPECT_EQ(readAll(temp(QString::fromUtf8(f))).trimmed(), "RUN:Y") << f;
    const QString job2 = readAll(temp("2.KN.cfg"));
    EXPECT_TRUE(job2.startsWith(QStringLiteral("DBTYPE:=TIBERO\r\n")));
    EXPECT_TRUE(job2.contains(QStringLiteral("START_ID:=") + sg.g().gv_START_ID + QStringLiteral("!@!")));
    EXPECT_TRUE(job2.contains(QStringLiteral("CN_T:=u2::pw2")));
    EXPECT_TRUE(readAll(temp("3.KN.cfg")).contains(QStringLiteral("CN_T:=u1::pw1")));
    EXPECT_TRUE(readAll(temp("1.KN.cfg")).startsWith(QStringLiteral("DBTYPE:=ORACLE\r\n")));
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(running(n)) << n;
        ASSERT_LT(n, w->chkBase.size());
        ASSERT_TRUE(w->chkBase[n]);
        EXPECT_TRUE(w->chkBase[n]->isChecked());
    }
    // Nothing shown holds a password
    EXPECT_FALSE(w->txtSQL->toPlainText().contains(QStringLiteral("pw1")));
    EXPECT_FALSE(w->txtOut->toPlainText().contains(QStringLiteral("pw1")));
    EXPECT_TRUE(w->tmCheck->isActive());
    ASSERT_TRUE(w->statusWindow());

    // Refused while the run is watched
    for (QPushButton* b : {w->cmdGetPSQL, w->cmdGetPFile, w->cmdSingleRun}) {
        trap.texts.clear();
        b->click();
        EXPECT_TRUE(trap.last().startsWith(QString::fromUtf8("Replay 작업을 감시하는 중에는"))) << b->objectName().toStdString();
    }
    EXPECT_EQ(validated.size(), 1);

    w->chkReplay->click();   // stop
    EXPECT_FALSE(w->chkReplay->isChecked());
    EXPECT_FALSE(sg.g().gv_RunWatch);
    EXPECT_EQ(w->chkReplay->text(), "&Replay");
    for (const char* f : {"1.KN.cfg", "0.KN.cfg", "2.KN.cfg", "3.KN.cfg", "1.KN_cmd.cfg", "0.KN_cmd.cfg", "3.KN_cmd.cfg"})
        EXPECT_FALSE(QFile::exists(temp(QString::fromUtf8(f)))) << f;
    EXPECT_TRUE(waitFor([] { return !running(1) && !running(2) && !running(3); }));
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(w->chkBase.value(n));
    EXPECT_TRUE(w->cmdGetErrLog->isVisibleTo(w));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);   // the closed status window
    EXPECT_FALSE(w->statusWindow());
}

TEST_F(ReplayRun, FailedStartIsReportedAndItsCellMarked)
{
    app::regSet(QStringLiteral("Option"), QStringLiteral("KESTRUN_PATH"), sg.path(QStringLiteral("bin/missing")));
    frmReplay* w = open();
    trap.answers = {app::MsgAnswer::Yes};
    w->chkReplay->click();
    ASSERT_TRUE(w->chkReplay->isChecked());
    EXPECT_TRUE(trap.last().startsWith(QString::fromUtf8("Load Generator 프로세스를 시작하지 못했습니다.")));
    EXPECT_TRUE(trap.last().contains(QStringLiteral("bin/missing")));
    ASSERT_TRUE(w->chkBase.value(1));
    EXPECT_TRUE(w->chkBase[1]->toolTip().startsWith(QStringLiteral("NOT STARTED : ")));
    EXPECT_FALSE(w->chkBase[1]->isChecked());
}

// When no process started the status bar and the output pane say so, and a restart at the end question
// that cannot start names the program and its setting, as the first start does.
TEST_F(ReplayRun, FailedStartsAreSaidWhereTheUserLooksAndNameTheProgram)
{
    const QString missing = sg.path(QStringLiteral("bin/missing"));
    app::regSet(QStringLiteral("Option"), QStringLiteral("KESTRUN_PATH"), missing);
    frmReplay* w = open();
    w->cbRunPartCnt->setCurrentIndex(w->cbRunPartCnt->findText("2"));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    trap.answers = {app::MsgAnswer::Yes};
    QTest::mouseClick(w->chkReplay, Qt::LeftButton, {}, w->chkReplay->rect().center());
    ASSERT_TRUE(w->chkReplay->isChecked());
    w->tmCheck->stop();
    const QString lines = QString::fromUtf8("1 : No such file or directory\r\n2 : No such file or directory\r\n\r\n"
                                            "프로그램 경로(Option\\KESTRUN_PATH): ") + missing;
    EXPECT_EQ(w->sbReplayPanel1->text(), QString::fromUtf8(" 총 2 개의 Load Generator 작업을 시작하지 못했습니다."));
    EXPECT_EQ(w->txtOut->toPlainText(),
              QString(QString::fromUtf8(" 총 2 개의 Load Generator 작업을 시작하지 못했습니다.\r\n") + lines).replace(CRLF, "\n"));
    EXPECT_EQ(trap.last(), QString::fromUtf8("Load Generator 프로세스를 시작하지 못했습니다.\r\n\r\n") + lines);

    // Neither ran: the end question names them and offers no restart; "Yes" stops the run.
    trap.texts.clear();
    trap.answers = {app::MsgAnswer::Yes};
    w->tmCheck_Timer();
    EXPECT_EQ(trap.texts, QStringList{QString::fromUtf8("\"Load Generator\" 작업(총 2개)이 모두 끝났으나, 다음 프로세스는 시작하지 "
                                                        "못했습니다: 1, 2\r\n\r\n\"Load Generator\" Client 프로세스들을 제거하시겠습니까?")});
    EXPECT_TRUE(w->txtOut->toPlainText().contains(
        QString::fromUtf8(" 총 2 개의 Load Generator 작업이 끝났습니다. (FINISHED 0, FINISHED 없이 종료 0, 시작하지 못함 2)")))
        << qPrintable(w->txtOut->toPlainText());
    EXPECT_FALSE(w->chkReplay->isChecked());

    // A process that ran and ended without FINISHED is offered; its restart, when the program cannot be
    // started, names the program and its setting as the first start does.
    useLoadGenerator("quick", "#!/bin/sh\nexit 3\n");
    w->cbRunPartCnt->setCurrentIndex(w->cbRunPartCnt->findText("1"));
    trap.answers = {app::MsgAnswer::Yes};
    QTest::mouseClick(w->chkReplay, Qt::LeftButton, {}, w->chkReplay->rect().center());
    ASSERT_TRUE(w->chkReplay->isChecked());
    w->tmCheck->stop();
    ASSERT_TRUE(waitFor([] { return app::launchState(loadgen::windowTitle(1, false)).kind == app::LaunchState::Exited; }));
    app::regSet(QStringLiteral("Option"), QStringLiteral("KESTRUN_PATH"), missing);
    trap.texts.clear();
    trap.answers = {app::MsgAnswer::Yes};
    w->tmCheck_Timer();
    ASSERT_EQ(trap.texts.size(), 2) << qPrintable(trap.texts.join("\n"));
    EXPECT_EQ(trap.texts[0], replay::endQuestion(1, {1}));
    EXPECT_EQ(trap.texts[1], QString::fromUtf8("Load Generator 프로세스를 시작하지 못했습니다.\r\n\r\n1 : No such file or directory\r\n\r\n"
                                               "프로그램 경로(Option\\KESTRUN_PATH): ") + missing);
}

// A load generator still running under a title of the run (here one slow to close after Stop Replay)
// is named before a run starts beside it: No starts nothing, Yes closes it first.
TEST_F(ReplayRun, AStartAsksBeforeRunningBesideALoadGeneratorStillRunning)
{
    useLoadGenerator("slow", kSlowToClose);
    const QString ids = temp(QStringLiteral("ids"));   // its processes are killed at the end
    frmReplay* w = open();
    w->cbRunPartCnt->setCurrentIndex(w->cbRunPartCnt->findText("1"));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    auto clickReplay = [w] { QTest::mouseClick(w->chkReplay, Qt::LeftButton, {}, w->chkReplay->rect().center()); };
    trap.answers = {app::MsgAnswer::Yes};
    clickReplay();
    ASSERT_TRUE(w->chkReplay->isChecked());
    ASSERT_TRUE(waitFor([&ids] { return test::idsIn(ids).size() == 1; }));
    const qint64 first = test::idsIn(ids).first();
    clickReplay();   // Stop Replay: the process lets this close request pass
    ASSERT_FALSE(w->chkReplay->isChecked());
    QTest::qWait(300);
    ASSERT_TRUE(test::processRuns(first));

    const QString asked = QString::fromUtf8("이전에 실행된 Load Generator가 아직 실행 중입니다 : 1.Kestrun\r\n\r\n"
                                            "모두 닫고 SQL Replay 작업을 수행하시겠습니까?\r\n"
                                            "(닫지 않으면 SQL Replay 작업을 수행하지 않습니다.)");
    trap.texts.clear();
    trap.answers = {app::MsgAnswer::Yes, app::MsgAnswer::No};
    clickReplay();
    EXPECT_EQ(trap.texts, (QStringList{QString::fromUtf8(kConfirm), asked}));
    EXPECT_FALSE(w->chkReplay->isChecked());
    QTest::qWait(300);
    EXPECT_EQ(test::idsIn(ids), QList<qint64>{first});   // nothing started beside it
    EXPECT_TRUE(test::processRuns(first));

    app::regSet(QStringLiteral("Option"), QStringLiteral("KESTRUN_PATH"), fake);
    trap.texts.clear();
    trap.answers = {app::MsgAnswer::Yes, app::MsgAnswer::Yes};
    clickReplay();
    EXPECT_EQ(trap.texts, (QStringList{QString::fromUtf8(kConfirm), asked}));
    EXPECT_TRUE(w->chkReplay->isChecked());
    EXPECT_FALSE(test::processRuns(first));
    EXPECT_TRUE(running(1));
}

// A stand-alone number started again while its first process still runs (it lets the close request
// pass): the first stays reachable, and the exit check closes it after the second has ended.
TEST_F(ReplayRun, AStandAloneProcessStartedOverStaysReachableAtTheExit)
{
    const QString slow = test::writeFile(sg.path(QStringLiteral("bin/slow")), kSlowToClose);
    QFile::setPermissions(slow, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString quick = test::writeFile(sg.path(QStringLiteral("bin/quick")), "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(quick, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    app::regSet(QStringLiteral("Option"), QStringLiteral("KESTRUN_PATH"), slow);
    const QString ids = temp(QStringLiteral("ids"));   // its processes are killed at the end
    frmReplay* w = open();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const QString title = loadgen::windowTitle(1, true);
    w->cbRunNo->setCurrentIndex(w->cbRunNo->findText("1"));
    QTest::mouseClick(w->cmdSingleRun, Qt::LeftButton, {}, w->cmdSingleRun->rect().center());
    ASSERT_TRUE(waitFor([&ids] { return test::idsIn(ids).size() == 1; }));
    const qint64 first = test::idsIn(ids).first();

    app::regSet(QStringLiteral("Option"), QStringLiteral("KESTRUN_PATH"), quick);
    w->cbRunNo->setCurrentIndex(w->cbRunNo->findText("1"));
    QTest::mouseClick(w->cmdSingleRun, Qt::LeftButton, {}, w->cmdSingleRun->rect().center());
    ASSERT_TRUE(waitFor([&title] { return app::launchState(title).kind == app::LaunchState::Exited; }));
    ASSERT_TRUE(test::processRuns(first));

    trap.texts.clear();
    trap.answers = {app::MsgAnswer::Yes};
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(trap.texts, QStringList{QString::fromUtf8(kExitQuestion)});
    EXPECT_TRUE(waitFor([first] { return !test::processRuns(first); }));
}

TEST_F(ReplayRun, MonitorPollsWithRunNamesAndAsksAtTheEnd)
{
    frmReplay* w = open();
    w->cbRunPartCnt->setCurrentIndex(w->cbRunPartCnt->findText("2"));
    trap.answers = {app::MsgAnswer::Yes};
    w->chkReplay->click();
    ASSERT_TRUE(w->chkReplay->isChecked());
    w->tmCheck->stop();
    const repo::Statement poll = replay::pollStatement("QXM", "P1", "T1", "E1", sg.g().gv_START_SDT, sg.g().gv_START_ID);
    const QStringList cols{"PRJ_NM", "TASK_NM", "EXEC_NM", "EXEC_DESC", "LG_CNO", "STATUS", "SDT", "EDT", "CNT", "TOTAL",
                           "ERRMSG", "QUERY", "ErrCnt", "ExeErrCNT", "START_ID", "CHKNO"};
    const QString nul = test::ScriptedConnection::nullText();
    rep->on(poll.sql).once().rows(cols, {{"P1", "T1", "E1", "d", "1", "RUNNED", "s", nul, "120", "500", nul, "1", "3", "0", "x", "1"},
                                         {"P1", "T1", "E1", "d", "2", "FINISHED", "s", "s", "9", "9", nul, "1", "0", "0", "x", "1"}});
    rep->on(poll.sql).once().rows(cols, {{"P1", "T1", "E1", "d", "1", "FINISHED", "s", "s", "500", "500", nul, "1", "0", "0", "x", "1"},
                                         {"P1", "T1", "E1", "d", "2", "FINISHED", "s", "s", "9", "9", nul, "1", "0", "0", "x", "1"}});
    rep->clearStatements();
    w->tmCheck_Timer();
    ASSERT_FALSE(rep->statements().isEmpty());
    EXPECT_EQ(rep->statements().first().params.size(), poll.params.size());
    EXPECT_EQ(w->chkBase[1]->toolTip(), "RUNNED ( 120 / 500 ) ( Error = 3 | 0 )");
    EXPECT_EQ(w->pbBase[1]->maximum(), 500);
    EXPECT_EQ(w->pbBase[1]->value(), 120);
    EXPECT_FALSE(w->chkBase[2]->isChecked());
    ASSERT_TRUE(w->statusWindow());
    EXPECT_TRUE(w->statusWindow()->lstStatus->item(0)->text().startsWith(QStringLiteral("1 = RUNNED ( 120 / 500 )")));
    EXPECT_TRUE(w->sbReplayPanel2->text().startsWith(QString::fromUtf8("Kestrun 체크. @ ")));

    trap.texts.clear();
    trap.answers = {app::MsgAnswer::No};   // keep the processes
    w->tmCheck->start(500);
    w->tmCheck_Timer();
    EXPECT_FALSE(w->tmCheck->isActive());
    EXPECT_EQ(trap.last(), replay::endQuestion(2, {}));
    EXPECT_FALSE(sg.g().gv_RunWatch);
    EXPECT_TRUE(w->chkReplay->isChecked());
}

// The mouse over a load generator's cell asks that process to show itself.
TEST_F(ReplayRun, HoveringACellAsksItsProcessToShow)
{
    frmReplay* w = open();
    w->cbRunPartCnt->setCurrentIndex(w->cbRunPartCnt->findText("2"));
    trap.answers = {app::MsgAnswer::Yes};
    w->chkReplay->click();
    ASSERT_TRUE(w->chkReplay->isChecked());
    w->tmCheck->stop();
    const repo::Statement poll = replay::pollStatement("QXM", "P1", "T1", "E1", sg.g().gv_START_SDT, sg.g().gv_START_ID);
    const QStringList cols{"PRJ_NM", "TASK_NM", "EXEC_NM", "EXEC_DESC", "LG_CNO", "STATUS", "SDT", "EDT", "CNT", "TOTAL",
                           "ERRMSG", "QUERY", "ErrCnt", "ExeErrCNT", "START_ID", "CHKNO"};
    const QString nul = test::ScriptedConnection::nullText();
    rep->on(poll.sql).once().rows(cols, {{"P1", "T1", "E1", "d", "1", "RUNNED", "s", nul, "120", "500", nul, "1", "0", "0", "x", "1"},
                                         {"P1", "T1", "E1", "d", "2", "RUNNED", "s", nul, "7", "8", nul, "1", "0", "0", "x", "1"}});
    w->tmCheck_Timer();
    w->tmCheck->stop();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    for (int n : {1, 2}) {
        ASSERT_TRUE(w->chkBase.value(n));
        ASSERT_TRUE(w->chkBase[n]->isVisible()) << n;
    }

    for (int n : {2, 1}) {
        const QString show = temp(loadgen::showFileName(n));
        QFile::remove(show);
        QWidget* cell = w->chkBase[n];
        QTest::mouseMove(w, cell->mapTo(w, QPoint(2, 2)));
        QTest::mouseMove(w, cell->mapTo(w, cell->rect().center()));
        QApplication::processEvents();
        EXPECT_EQ(readAll(show), " ") << n;
    }
}

TEST_F(ReplayRun, ProcessGoneWithoutFinishedEndsTheWaitAndCanBeRestarted)
{
    useLoadGenerator("quick", "#!/bin/sh\nexit 3\n");
    frmReplay* w = open();
    trap.answers = {app::MsgAnswer::Yes};
    w->chkReplay->click();
    ASSERT_TRUE(w->chkReplay->isChecked());
    w->tmCheck->stop();
    ASSERT_TRUE(waitFor([] { return app::launchState(loadgen::windowTitle(1, false)).kind == app::LaunchState::Exited; }));
    trap.texts.clear();
    trap.answers = {app::MsgAnswer::Yes};   // restart it
    app::regSet(QStringLiteral("Option"), QStringLiteral("KESTRUN_PATH"), fake);
    w->tmCheck_Timer();
    ASSERT_FALSE(trap.texts.isEmpty());
    EXPECT_TRUE(trap.texts.first().contains(QStringLiteral(": 1\r\n"))) << trap.texts.first().toStdString();
    EXPECT_TRUE(running(1));
    EXPECT_TRUE(w->tmCheck->isActive());
    EXPECT_TRUE(QFile::exists(temp("1.KN.cfg")));
}

// A process that could not reach the repository leaves its reason in its run-state file; the cell says
// why instead of the bare "no output logging rows".
TEST_F(ReplayRun, AProcessGoneForItsRepositoryShowsWhyInItsCell)
{
    useLoadGenerator("norep", "#!/bin/sh\nprintf 'EXIT:=4\\r\\nSTART_ID:=\\r\\nREASON:=ERROR : repository not reached : "
                              "no such driver\\r\\n' > \"$KESTRUN_TEMP/$1.KN_state.cfg\"\nexit 4\n");
    // A state file left by an earlier process of the number says nothing about this one.
    test::writeFile(temp("1.KN_state.cfg"), "EXIT:=1\r\nSTART_ID:=\r\nREASON:=old reason\r\n");
    frmReplay* w = open();
    trap.answers = {app::MsgAnswer::Yes};
    w->chkReplay->click();
    ASSERT_TRUE(w->chkReplay->isChecked());
    w->tmCheck->stop();
    ASSERT_TRUE(waitFor([] { return app::launchState(loadgen::windowTitle(1, false)).kind == app::LaunchState::Exited; }));
    trap.answers = {app::MsgAnswer::Cancel};   // neither restart nor close
    w->tmCheck_Timer();
    EXPECT_EQ(w->chkBase[1]->toolTip(),
              "ENDED WITHOUT FINISHED (exit code 4) : ERROR : repository not reached : no such driver");
}

// Real kestrun processes against a SQLite repository: the Oracle workload query fails in each, each
// writes its UNLOAD row and stays with its window open. The run ends by itself: polling and the
// elapsed time stop, the window says how each process ended, and Stop Replay ends the processes.
TEST_F(ReplayRun, ARunWhoseProcessesAllFailTheirWorkloadQueryEndsByItself)
{
    const QString repPath = sg.path(QStringLiteral("rep.db"));
    auto repDb = std::make_shared<db::OdbcConnection>();
    ASSERT_TRUE(repDb->open("Driver=SQLite3;Database=" + repPath)) << qPrintable(repDb->errDescription());
    ASSERT_TRUE(repDb->execute("PRAGMA journal_mode=WAL"));
    QStringList cols;
    for (const QString& c : repo::columnsOf(QLatin1String(repo::tab::RpLog))) cols << u'"' + c + u'"';
    ASSERT_TRUE(repDb->execute(QStringLiteral("CREATE TABLE main.\"%1\" (%2)").arg(QLatin1String(repo::tab::RpLog), cols.join(", "))));
    sg.cn().rep = repDb;
    sg.g().gv_RepOwner = QStringLiteral("main");
    const QString target = sg.path(QStringLiteral("t.db"));
    frmReplay::setRunValidator([&](frmReplay* w, const QString&) {
        w->m_CnT1 = "CN_T:=app::pw::Driver=SQLite3;Database=" + target + "::0::ORACLE!@!";
        return "@PRJ_INFO@PRJ_INFO:=P1/T1/E1/TT/TE\r\n@OPTION@RUN_CNT:=1!@!START_ID:=#gv_START_ID#!@!START_CID:=#gv_START_CID#!@!"
               "PART_CNT:=2!@!\r\n@WARMUP@N\r\n@DBCON@CN_R:=main::pw::Driver=SQLite3;Database=" + repPath + ";Timeout=2000::ORACLE!@!";
    });
    app::regSet(QStringLiteral("Option"), QStringLiteral("KESTRUN_PATH"), QString::fromUtf8(ZV_KESTRUN_PATH));

    // The processes started with this test's Temp folder, wherever they are in their life.
    const QByteArray mark = "KESTRUN_TEMP=" + sg.g().gv_TempDir.toLocal8Bit() + '\0';
    auto ourProcesses = [&mark] {
        int count = 0;
        for (const QString& pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile env("/proc/" + pid + "/environ");
            if (pid.toInt() > 0 && env.open(QIODevice::ReadOnly) && env.readAll().contains(mark)) ++count;
        }
        return count;
    };
    frmReplay* w = open();
    w->cbRunPartCnt->setCurrentIndex(w->cbRunPartCnt->findText("2"));
    w->chkAutoRun->setChecked(true);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // Run; at the first end restart both (the stopped processes go first), at the second end neither
    // restart nor close.
    trap.answers = {app::MsgAnswer::Yes, app::MsgAnswer::Yes, app::MsgAnswer::Cancel};
    QTest::mouseClick(w->chkReplay, Qt::LeftButton, {}, w->chkReplay->rect().center());
    ASSERT_TRUE(w->chkReplay->isChecked());
    ASSERT_TRUE(waitFor([w] { return !w->tmCheck->isActive(); }, 60000)) << "the run never ended";
    EXPECT_TRUE(running(1) && running(2));   // their windows stay open, showing the error
    EXPECT_EQ(ourProcesses(), 2);            // the first two ended before their restart

    ASSERT_EQ(trap.texts.size(), 3) << qPrintable(trap.texts.join("\n"));
    EXPECT_EQ(trap.texts.value(1), replay::endQuestion(2, {1, 2}));
    EXPECT_EQ(trap.texts.value(2), replay::endQuestion(2, {1, 2}));
    EXPECT_FALSE(w->tmElapTm->isActive());
    EXPECT_FALSE(sg.g().gv_RunWatch);
    const QString head = QString::fromUtf8(" 총 2 개의 Load Generator 작업이 끝났습니다. (FINISHED 0, FINISHED 없이 종료 2)");
    EXPECT_EQ(w->sbReplayPanel1->text(), head);
    const QStringList out = w->txtOut->toPlainText().split(u'\n');
    ASSERT_EQ(out.size(), 3) << qPrintable(w->txtOut->toPlainText());
    EXPECT_EQ(out[0], head);
    for (int n : {1, 2}) {
        const QString how = QString::number(n) + QStringLiteral(" = UNLOAD : ERROR : workload query failed : ");
        EXPECT_TRUE(out[n].startsWith(how)) << qPrintable(out[n]);
        EXPECT_TRUE(w->chkBase[n]->toolTip().startsWith(how.mid(4))) << qPrintable(w->chkBase[n]->toolTip());
    }
    const QString elapsed = w->sbReplayPanel3->text();
    EXPECT_TRUE(elapsed.endsWith(QString::fromUtf8("초"))) << qPrintable(elapsed);
    QTest::qWait(300);
    EXPECT_EQ(w->sbReplayPanel3->text(), elapsed);   // no longer counting

    // Stop Replay ends the processes, which exit with the code of their failure.
    QTest::mouseClick(w->chkReplay, Qt::LeftButton, {}, w->chkReplay->rect().center());
    EXPECT_FALSE(w->chkReplay->isChecked());
    ASSERT_TRUE(waitFor([] { return !running(1) && !running(2); }, 20000));
    EXPECT_EQ(ourProcesses(), 0);
    for (int n : {1, 2}) {
        const app::LaunchState st = app::launchState(loadgen::windowTitle(n, false));
        EXPECT_EQ(st.kind, app::LaunchState::Exited) << n;
        EXPECT_EQ(st.exitCode, loadgen::ExitRepository) << n;
    }
    EXPECT_TRUE(w->txtOut->toPlainText().contains(head));
}

// "Open Log Folder" makes the Temp folder the load generators write to, and says so when the desktop
// viewer does not open it.
TEST_F(ReplayRun, OpenLogFolderMakesTheFolderAndSaysWhenItCannotOpen)
{
    const QString folder = sg.g().gv_TempDir;
    ASSERT_TRUE(QDir(folder).removeRecursively());
    frmReplay* w = open();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    for (const bool opens : {true, false}) {
        QStringList opened;
        const app::PathOpener prev = app::setPathOpener([&opened, opens](const QString& p) {
            opened << p;
            return opens;
        });
        trap.texts.clear();
        QTest::mouseClick(w->cmdLogFdOpen, Qt::LeftButton, {}, w->cmdLogFdOpen->rect().center());
        app::setPathOpener(prev);
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_EQ(opened, QStringList{folder});
        EXPECT_EQ(trap.texts, opens ? QStringList{}
                                    : QStringList{QString::fromUtf8("\"(desktop file viewer)\" 프로그램으로 폴더를 열지 못했습니다.\r\n"
                                                                    "설정 : xdg-open (inode/directory)\r\n폴더 : ") + folder});
    }
}

TEST_F(ReplayRun, ValidationRefusedClearsTheBoxAndStartsNothing)
{
    frmReplay::setRunValidator([](frmReplay*, const QString&) { return QStringLiteral("ERROR"); });
    frmReplay* w = open();
    w->chkReplay->click();
    EXPECT_FALSE(w->chkReplay->isChecked());
    EXPECT_FALSE(QFile::exists(temp("1.KN.cfg")));
    EXPECT_FALSE(sg.g().gv_RunWatch);
}

TEST_F(ReplayRun, ParamFileAndQueryViewWriteFilesAndStartNothing)
{
    frmReplay* w = open();
    w->cbRunPartCnt->setCurrentIndex(w->cbRunPartCnt->findText("2"));
    w->cmdGetPFile->click();
    for (const char* f : {"1.KN.cfg", "0.KN.cfg", "2.KN.cfg"}) EXPECT_TRUE(QFile::exists(temp(QString::fromUtf8(f)))) << f;
    EXPECT_FALSE(QFile::exists(temp("1.KN_cmd.cfg")));
    EXPECT_TRUE(readAll(temp("1.KN.cfg")).contains(QStringLiteral("START_ID:=#gv_START_ID#")));
    EXPECT_FALSE(running(1));
    QFile::remove(temp("0.KN.cfg"));
    w->cmdGetPSQL->click();
    EXPECT_TRUE(QFile::exists(temp("0.KN.cfg")));
    EXPECT_TRUE(frmLOG::existing() && frmLOG::existing()->isVisible());
}

TEST_F(ReplayRun, StandAloneRefusesANumberARunningReplayUses)
{
    frmReplay* w = open();
    w->cbRunPartCnt->setCurrentIndex(w->cbRunPartCnt->findText("2"));
    trap.answers = {app::MsgAnswer::Yes};
    w->chkReplay->click();
    ASSERT_TRUE(running(2));
    w->tmCheck->stop();
    sg.g().gv_RunWatch = false;   // the end question was answered No: the processes stay
    w->cbRunNo->setCurrentIndex(w->cbRunNo->findText("2"));
    trap.texts.clear();
    w->cmdSingleRun->click();
    EXPECT_TRUE(trap.last().startsWith(QStringLiteral("RunNo. 2 "))) << trap.last().toStdString();
    EXPECT_TRUE(running(2));
    EXPECT_TRUE(readAll(temp("2.KN.cfg")).contains(QStringLiteral("START_ID:=") + sg.g().gv_START_ID));

    // A free number runs stand-alone under its own title, and the number moves on
    w->cbRunNo->setCurrentIndex(w->cbRunNo->findText("3"));
    w->cmdSingleRun->click();
    EXPECT_EQ(app::launchState(loadgen::windowTitle(3, true)).kind, app::LaunchState::Running);
    EXPECT_FALSE(running(3));
    EXPECT_EQ(w->cbRunNo->currentText(), "4");
    EXPECT_TRUE(readAll(temp("3.KN.cfg")).contains(QStringLiteral("START_ID:=#gv_START_ID#")));
}

TEST_F(ReplayRun, ExitCheckAsksOnceAndClosesStartedProcesses)
{
    frmReplay* w = open();
    trap.answers = {app::MsgAnswer::Yes};
    w->chkReplay->click();
    ASSERT_TRUE(running(1));
    trap.texts.clear();
    trap.answers = {app::MsgAnswer::Yes};
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(trap.texts.size(), 1);
    EXPECT_EQ(trap.texts.value(0), QString::fromUtf8("현재 이 화면에 의해 실행된 \r\nKestrun Client가 남아있으면 모두 닫으시겠습니까?"));
    EXPECT_TRUE(waitFor([] { return !running(1); }));
    EXPECT_FALSE(QFile::exists(temp("1.KN.cfg")));
}

TEST_F(ReplayRun, DeleteScriptAfterTheProjectCheck)
{
    frmReplay* w = open();
    w->txtAddCon->setPlainText(QStringLiteral("AND A = 1\nAND B = 2"));
    w->mnuDelTobeData->trigger();
    const replay::DeleteInput in{"QXM", {"P1", "T1", "E1"}, "TT", "TE", "AND A = 1\r\nAND B = 2"};
    EXPECT_EQ(chopped(w->txtSQL->toPlainText()), chopped(QString(replay::deleteTobeScript(in)).replace(CRLF, QStringLiteral("\n"))));

    // A refused check builds nothing: the box keeps its text
    w->txtSQL->setPlainText(QStringLiteral("old"));
    w->cbTaskNmT->setCurrentIndex(-1);
    w->cmdDelTBData_Click();
    EXPECT_FALSE(trap.texts.isEmpty());
    EXPECT_EQ(w->txtSQL->toPlainText(), "old");
}

namespace {

// A click where the user clicks: at a point of the control on the screen, routed by the window.
void clickAt(QWidget* control, QPoint at = {})
{
    QWidget* top = control->window();
    if (at.isNull()) at = control->rect().center();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, control->mapTo(top, at));
    QCoreApplication::processEvents();
}

// The width a check box gives its caption: a push-style box its face, a plain one the room beside its mark.
int captionRoom(const QCheckBox* box)
{
    QStyleOptionButton opt;
    opt.initFrom(box);
    opt.text = box->text();
    if (const auto* push = qobject_cast<const app::PushCheckBox*>(box)) return push->captionWidth();
    return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, box).width();
}

} // namespace

TEST_F(ReplayRun, ReplayBoxIsAPushButtonAndEveryCellShowsItsWholeNumber)
{
    app::regSet(QStringLiteral("Option"), QStringLiteral("KESTRUN_PATH"), sg.path(QStringLiteral("bin/missing")));
    frmReplay* w = open();
    w->cbRunPartCnt->setCurrentText(QStringLiteral("16"));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->chkReplay->text(), "&Replay");
    // The start time box has its caption above it
    ASSERT_TRUE(w->lblSDT);
    EXPECT_EQ(w->lblSDT->text(), "[ Start Time ]");
    EXPECT_TRUE(w->lblSDT->isVisible());
    EXPECT_LE(w->lblSDT->geometry().bottom(), w->txtSDT->geometry().top());
    EXPECT_EQ(w->childAt(w->lblSDT->mapTo(w, w->lblSDT->rect().center())), w->lblSDT);

    // Pressed anywhere on its face, not only on a mark beside its caption
    // Run; the start's message; at the end question (none of the 16 could start) leave the run as it is.
    trap.answers = {app::MsgAnswer::Yes, app::MsgAnswer::Ok, app::MsgAnswer::No};
    clickAt(w->chkReplay, QPoint(w->chkReplay->width() - 4, w->chkReplay->height() - 4));
    ASSERT_TRUE(w->chkReplay->isChecked());
    for (int n = 1; n <= 16; ++n) {
        ASSERT_TRUE(w->chkBase.value(n)) << n;
        const QCheckBox* cell = w->chkBase[n];
        EXPECT_EQ(cell->text(), QString::number(n));
        EXPECT_LE(cell->fontMetrics().horizontalAdvance(cell->text()), captionRoom(cell)) << "cell " << n;
    }
}

// ---- processes the user keeps outlive the program

namespace {

const char* const kKeepRunDir = "ZV_KEEP_RUN_DIR";

// The processes started with that Temp folder that still run (a process that ended but was not reaped
// yet counts as ended): the kestrun processes only, or with whatever started them (a script).
QList<int> startedWith(const QString& tempDir, bool kestrunOnly)
{
    const QByteArray mark = "KESTRUN_TEMP=" + tempDir.toLocal8Bit() + '\0';
    QList<int> pids;
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid.toInt() <= 0) continue;
        QFile env("/proc/" + pid + "/environ"), stat("/proc/" + pid + "/stat");
        if (!env.open(QIODevice::ReadOnly) || !env.readAll().contains(mark) || !stat.open(QIODevice::ReadOnly)) continue;
        if (kestrunOnly && QFileInfo(QFile::symLinkTarget("/proc/" + pid + "/exe")).fileName() != "kestrun") continue;
        const QByteArray st = stat.readAll();
        const qsizetype close = st.lastIndexOf(')');
        if (close > 0 && st.mid(close + 2, 1) != "Z") pids << pid.toInt();
    }
    return pids;
}
QList<int> kestrunsOf(const QString& tempDir) { return startedWith(tempDir, true); }

// How the program starts its load generators: Option\KESTRUN_PATH names kestrun itself, or a script a DBA
// writes to set the client's environment first, which then exec's kestrun or runs it as its child.
struct StartWay {
    const char* name;
    const char* script;   // %1 is kestrun; none: kestrun itself
};
const StartWay kStartWays[] = {
    {"Itself", nullptr},
    // It reads the client's settings first (a moment passes before kestrun runs in its place).
    {"ThroughAScriptThatExecsIt", "#!/bin/sh\nsleep 0.2\nORACLE_HOME=/opt/oracle/client; export ORACLE_HOME\nexec '%1' \"$@\"\n"},
    {"ThroughAScriptThatRunsIt", "#!/bin/sh\nLD_LIBRARY_PATH=/opt/oracle/client/lib; export LD_LIBRARY_PATH\n'%1' \"$@\"\n"},
};

// The program path the way gives, its script written into dir.
QString startPath(const StartWay& way, const QString& dir)
{
    const QString kestrun = QString::fromUtf8(ZV_KESTRUN_PATH);
    if (!way.script) return kestrun;
    const QString script = test::writeFile(QDir(dir).filePath("bin/kestrun-oracle.sh"), QString::fromUtf8(way.script).arg(kestrun).toUtf8());
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

// What the program does in the second run of this test: a replay with real load generators against a
// SQLite repository, whose workload query fails in each, so each stays with its window open. The user
// neither restarts nor closes them at the end question, answers No at the exit check, and the program
// ends.
void runAndKeep(const QString& dir, const StartWay& way)
{
    test::ScopedGlobals sg;
    test::MessageTrap trap;
    sqltext::SqlLexer lexer;
    sqltext::SqlParser* prevParser = sqltext::setParser(&lexer);
    sg.g().gv_TempDir = QDir(dir).filePath("Temp");
    ASSERT_TRUE(QDir().mkpath(sg.g().gv_TempDir));
    sg.g().gv_ProfReplayDir = QDir(sg.dir()).filePath("Config/10.Profiles/Replay");
    const QString repPath = QDir(dir).filePath("rep.db"), target = QDir(dir).filePath("t.db");
    auto repDb = std::make_shared<db::OdbcConnection>();
    ASSERT_TRUE(repDb->open("Driver=SQLite3;Database=" + repPath)) << qPrintable(repDb->errDescription());
    ASSERT_TRUE(repDb->execute("PRAGMA journal_mode=WAL"));
    QStringList cols;
    for (const QString& c : repo::columnsOf(QLatin1String(repo::tab::RpLog))) cols << u'"' + c + u'"';
    ASSERT_TRUE(repDb->execute(QStringLiteral("CREATE TABLE main.\"%1\" (%2)").arg(QLatin1String(repo::tab::RpLog), cols.join(", "))));
    sg.cn().rep = repDb;
    sg.g().gv_RepOwner = QStringLiteral("main");
    frmReplay::setRunValidator([&](frmReplay* w, const QString&) {
        w->m_CnT1 = "CN_T:=app::pw::Driver=SQLite3;Database=" + target + "::0::ORACLE!@!";
        return "@PRJ_INFO@PRJ_INFO:=P1/T1/E1/TT/TE\r\n@OPTION@RUN_CNT:=1!@!START_ID:=#gv_START_ID#!@!START_CID:=#gv_START_CID#!@!"
               "PART_CNT:=2!@!\r\n@WARMUP@N\r\n@DBCON@CN_R:=main::pw::Driver=SQLite3;Database=" + repPath + ";Timeout=2000::ORACLE!@!";
    });
    app::regSet(QStringLiteral("Option"), QStringLiteral("KESTRUN_PATH"), startPath(way, dir));

    frmReplay* w = frmReplay::instance();
    for (auto [cb, t] : {std::pair{w->cbPrjNmR, "P1"}, {w->cbTaskNmR, "T1"}, {w->cbExecNmR, "E1"}, {w->cbTaskNmT, "TT"},
                         {w->cbExecNmT, "TE"}}) {
        cb->clear();
        cb->addItem(QString::fromUtf8(t));
        cb->setCurrentIndex(0);
    }
    w->cbRunPartCnt->setCurrentIndex(w->cbRunPartCnt->findText("2"));
    w->chkAutoRun->setChecked(true);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    trap.answers = {app::MsgAnswer::Yes, app::MsgAnswer::Cancel};   // run; at the end neither restart nor close
    QTest::mouseClick(w->chkReplay, Qt::LeftButton, {}, w->chkReplay->rect().center());
    ASSERT_TRUE(w->chkReplay->isChecked());
    ASSERT_TRUE(waitFor([w] { return !w->tmCheck->isActive(); }, 60000)) << "the run never ended";
    ASSERT_TRUE(running(1) && running(2));
    ASSERT_EQ(trap.texts.size(), 2) << qPrintable(trap.texts.join("\n"));

    trap.answers = {app::MsgAnswer::No};   // keep them
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(trap.texts.value(2), QString::fromUtf8("현재 이 화면에 의해 실행된 \r\nKestrun Client가 남아있으면 모두 닫으시겠습니까?"));
    EXPECT_FALSE(frmReplay::exists());
    frmReplay::setRunValidator(nullptr);
    sqltext::setParser(prevParser);
}

// Runs this test program again as "the program", with the folder, for the current test; it ends as the
// program ends.
void runTheProgram(const QString& dir)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kKeepRunDir), dir);
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(self->test_suite_name()), QLatin1String(self->name()))});
    ASSERT_TRUE(program.waitForFinished(120000)) << "the program never ended";
    ASSERT_EQ(program.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(program.exitCode(), 0) << "the program's part failed (its output is above)";
}

// Both sides of a test over the program run twice. In the program's run (the folder named in its
// environment) the replay window is driven and programRan() is false; in the test's own run the program has
// run over a folder of the test's, and whatever was kept there is ended after the test.
class ReplayKeep : public ::testing::Test {
protected:
    bool programRan(const StartWay& way = kStartWays[0])
    {
        if (const QString dir = qEnvironmentVariable(kKeepRunDir); !dir.isEmpty()) {
            runAndKeep(dir, way);
            return false;
        }
        runTheProgram(dir_.path());
        return !HasFatalFailure();
    }
    void TearDown() override
    {
        for (int pid : startedWith(temp(), false)) ::kill(pid, SIGKILL);
    }
    QString temp() const { return QDir(dir_.path()).filePath("Temp"); }

private:
    QTemporaryDir dir_;
};

class ReplayKeepStarted : public ReplayKeep, public ::testing::WithParamInterface<size_t> {};

} // namespace

// Load generators the user keeps at the exit check keep running after the program has ended, and each
// still ends by its Stop (the close request Stop Replay sends). The program is a second run of this test
// program: it drives the replay window, and its end takes every object it made with it.
TEST_F(ReplayKeep, LoadGeneratorsKeptAtTheExitCheckOutliveTheProgram)
{
    if (!programRan()) return;
    const QString temp = this->temp();
    const QList<int> kept = kestrunsOf(temp);
    EXPECT_EQ(kept.size(), 2) << "the load generators ended with the program";
    for (int pid : kept) ::kill(pid, SIGTERM);
    EXPECT_TRUE(waitFor([&temp] { return kestrunsOf(temp).isEmpty(); }, 20000)) << "a kept load generator did not stop";
}

// The program started again over the same base folder finds the load generators an earlier start kept
// running, however the program was set to start them (kestrun itself, or a script that sets the client's
// environment and exec's kestrun or runs it): the exit check asks about them, a start that does not run
// leaves them alone, and a run asks before it starts beside them; Yes closes them with the close request
// Stop Replay sends.
TEST_P(ReplayKeepStarted, TheProgramStartedAgainFindsTheLoadGeneratorsItKept)
{
    if (!programRan(kStartWays[GetParam()])) return;
    const QString temp = this->temp();
    QList<int> kept = kestrunsOf(temp);
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), 2) << "the load generators ended with the program";

    // The program started again
    test::ScopedGlobals sg;
    test::MessageTrap trap;
    sqltext::SqlLexer lexer;
    sqltext::SqlParser* prevParser = sqltext::setParser(&lexer);
    sg.cn().rep = std::make_shared<test::ScriptedConnection>();
    sg.g().gv_RepOwner = QStringLiteral("QXM");
    sg.g().gv_TempDir = temp;
    sg.g().gv_ProfReplayDir = QDir(sg.dir()).filePath("Config/10.Profiles/Replay");
    frmReplay::setRunValidator([](frmReplay* w, const QString&) {
        w->m_CnT1 = QStringLiteral("CN_T:=u1::pw1::DSN=t1::N::ORACLE!@!");
        return PARAMS;
    });
    const QString fake = test::writeFile(sg.path(QStringLiteral("bin/fakerun")), "#!/bin/sh\nexec sleep 30\n");
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    app::regSet(QStringLiteral("Option"), QStringLiteral("KESTRUN_PATH"), fake);
    auto openWindow = [] {
        frmReplay* w = frmReplay::instance();
        for (auto [cb, t] : {std::pair{w->cbPrjNmR, "P1"}, {w->cbTaskNmR, "T1"}, {w->cbExecNmR, "E1"}, {w->cbTaskNmT, "TT"},
                             {w->cbExecNmT, "TE"}}) {
            cb->clear();
            cb->addItem(QString::fromUtf8(t));
            cb->setCurrentIndex(0);
        }
        w->cbRunPartCnt->setCurrentIndex(w->cbRunPartCnt->findText("1"));
        w->show();
        return w;
    };
    auto stillKept = [&temp, &kept] {
        QList<int> now;
        for (int pid : kestrunsOf(temp))
            if (kept.contains(pid)) now << pid;
        std::sort(now.begin(), now.end());
        return now;
    };

    frmReplay* w = openWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    trap.answers = {app::MsgAnswer::No};
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(trap.texts, QStringList{QString::fromUtf8(kExitQuestion)});
    EXPECT_EQ(stillKept(), kept);

    // A start answered No runs the stop path over the one load generator the query view counted; the kept
    // ones are no processes of a run here, and stay.
    w = openWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->mnuUseSimple->trigger();   // the advanced layout, where "View SQL for Kestrun" is
    clickAt(w->cmdGetPSQL);
    trap.texts.clear();
    trap.answers = {app::MsgAnswer::No};
    clickAt(w->chkReplay);
    EXPECT_EQ(trap.texts, QStringList{QString::fromUtf8(kConfirm)});
    EXPECT_EQ(w->sbReplayPanel1->text(), QString::fromUtf8(" 총 1 개의 Load Generator 작업이 중지되었습니다."));
    QTest::qWait(500);
    EXPECT_EQ(stillKept(), kept);

    trap.texts.clear();
    trap.answers = {app::MsgAnswer::Yes, app::MsgAnswer::Yes};
    QTest::mouseClick(w->chkReplay, Qt::LeftButton, {}, w->chkReplay->rect().center());
    EXPECT_EQ(trap.texts, (QStringList{QString::fromUtf8(kConfirm),
                                       QString::fromUtf8("이전에 실행된 Load Generator가 아직 실행 중입니다 : 1.Kestrun, 2.Kestrun\r\n\r\n"
                                                         "모두 닫고 SQL Replay 작업을 수행하시겠습니까?\r\n"
                                                         "(닫지 않으면 SQL Replay 작업을 수행하지 않습니다.)")}));
    EXPECT_TRUE(waitFor([&stillKept] { return stillKept().isEmpty(); }, 20000)) << "a kept load generator did not stop";
    EXPECT_TRUE(w->chkReplay->isChecked());
    EXPECT_TRUE(running(1));

    QTest::mouseClick(w->chkReplay, Qt::LeftButton, {}, w->chkReplay->rect().center());   // Stop Replay
    EXPECT_TRUE(waitFor([] { return !running(1); }));
    trap.answers = {app::MsgAnswer::Yes};
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmReplay::setRunValidator(nullptr);
    delete frmLOG::existing();
    sqltext::setParser(prevParser);
}

INSTANTIATE_TEST_SUITE_P(ReplayKeep, ReplayKeepStarted, ::testing::Range(size_t(0), std::size(kStartWays)),
                         [](const ::testing::TestParamInfo<size_t>& info) { return std::string(kStartWays[info.param].name); });

// A job file that cannot be written starts no load generator: a run and a stand-alone run each say once
// which file could not be written and why, and no cell claims a process.
TEST_F(ReplayRun, JobFileThatCannotBeWrittenStartsNoLoadGenerator)
{
    test::writeFile(sg.path(QStringLiteral("blocked")), "a file where the folder would be");
    QDir().mkpath(sg.path(QStringLiteral("readonly/Temp")));
    const test::ReadOnlyFolder readOnly(sg.path(QStringLiteral("readonly/Temp")));
    const struct { const char* temp; const char* cause; bool skip; } cases[] = {
        {"blocked/Temp", "5.Not a directory", false},
        {"readonly/Temp", readOnly.how() == test::ReadOnlyFolder::Mode ? "5.Permission denied" : "5.Read-only file system",
         readOnly.how() == test::ReadOnlyFolder::None},
    };
    const QString advice = QString::fromUtf8("\r\n\r\n파일 쓰기 권한을 확인하십시오.\r\n최초 수행시 필히 한번은 관리자 권한으로 수행해주어야 합니다."
                                             "\r\n\r\n작업 파일을 쓰지 못한 Load Generator는 시작하지 않았습니다.");
    frmReplay* w = open();
    w->cbRunPartCnt->setCurrentIndex(w->cbRunPartCnt->findText("2"));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    for (const auto& c : cases) {
        if (c.skip) {
            std::cout << "[ SKIPPED  ] " << c.temp << ": no way to make a folder read-only here\n";
            continue;
        }
        sg.g().gv_TempDir = sg.path(QString::fromUtf8(c.temp));
        const QString cause = QString::fromUtf8(c.cause);
        // What the launcher knows of each title, from earlier runs: no start may change it.
        const auto states = [] {
            QList<int> kinds;
            for (const QString& t : {loadgen::windowTitle(1, false), loadgen::windowTitle(2, false), loadgen::windowTitle(3, true)})
                kinds << app::launchState(t).kind;
            return kinds;
        };
        const QList<int> before = states();
        ASSERT_FALSE(before.contains(app::LaunchState::Running));
        trap.texts.clear();
        trap.answers = {app::MsgAnswer::Yes};
        clickAt(w->chkReplay);
        ASSERT_TRUE(w->chkReplay->isChecked()) << c.temp;
        EXPECT_EQ(trap.texts, (QStringList{QString::fromUtf8("총 2개 클라이언트(Load Generator)를 이용하여, SQL Replay 작업을 수행하시겠습니까?"),
                                           temp("1.KN.cfg") + " : " + cause + CRLF + temp("2.KN.cfg") + " : " + cause + advice}))
            << c.temp;
        EXPECT_EQ(states(), before) << c.temp;
        for (int n = 1; n <= 2; ++n) {
            ASSERT_TRUE(w->chkBase.value(n)) << n;
            EXPECT_FALSE(w->chkBase[n]->isChecked()) << c.temp << " " << n;
            EXPECT_EQ(w->chkBase[n]->toolTip(), QString::fromUtf8("NOT STARTED : 작업 파일을 쓰지 못했습니다 : ")
                                                     + temp(loadgen::jobFileName(n)) + " : " + cause)
                << c.temp << " " << n;
        }
        const QString notStarted = QString::fromUtf8(" 총 2 개의 Load Generator 작업을 시작하지 못했습니다.");
        const QString lines = QString::fromUtf8("1 : 작업 파일을 쓰지 못했습니다 : ") + temp("1.KN.cfg") + " : " + cause + CRLF
                            + QString::fromUtf8("2 : 작업 파일을 쓰지 못했습니다 : ") + temp("2.KN.cfg") + " : " + cause;
        EXPECT_EQ(w->sbReplayPanel1->text(), notStarted) << c.temp;
        EXPECT_EQ(w->txtOut->toPlainText(), QString(notStarted + CRLF + lines).replace(CRLF, "\n")) << c.temp;
        // The end question offers none of them again: the run has no job file to give them. "Yes" stops.
        w->tmCheck->stop();
        trap.texts.clear();
        trap.answers = {app::MsgAnswer::Yes};
        w->tmCheck_Timer();
        EXPECT_EQ(trap.texts, QStringList{replay::endQuestion(2, {}, {1, 2})}) << c.temp;
        EXPECT_EQ(states(), before) << c.temp;
        ASSERT_FALSE(w->chkReplay->isChecked());

        w->cbRunNo->setCurrentIndex(w->cbRunNo->findText("3"));
        trap.texts.clear();
        clickAt(w->cmdSingleRun);
        EXPECT_EQ(trap.texts, QStringList{temp("3.KN.cfg") + " : " + cause + advice}) << c.temp;
        EXPECT_EQ(states(), before) << c.temp;
    }

    // Only the copies in the base folder's _Kestrun/Temp cannot be written: each process has its own job
    // file and starts; the copies are told once.
    QDir().mkpath(sg.path(QStringLiteral("_Kestrun/Temp")));
    const test::ReadOnlyFolder copies(sg.path(QStringLiteral("_Kestrun/Temp")));
    if (copies.how() == test::ReadOnlyFolder::None) return;
    sg.g().gv_TempDir = sg.path(QStringLiteral("Temp"));
    const QString copy = sg.path(QStringLiteral("_Kestrun/Temp/"));
    const QString cause = copies.how() == test::ReadOnlyFolder::Mode ? QStringLiteral("5.Permission denied")
                                                                     : QStringLiteral("5.Read-only file system");
    trap.texts.clear();
    trap.answers = {app::MsgAnswer::Yes};
    clickAt(w->chkReplay);
    EXPECT_EQ(trap.texts.value(1), copy + "1.KN.cfg : " + cause + CRLF + copy + "2.KN.cfg : " + cause
                                       + QString::fromUtf8("\r\n\r\n파일 쓰기 권한을 확인하십시오.\r\n"
                                                           "최초 수행시 필히 한번은 관리자 권한으로 수행해주어야 합니다."));
    EXPECT_EQ(trap.texts.size(), 2);
    EXPECT_TRUE(running(1) && running(2));
}

// A start that failed is told first: while its message is open (the user reads it, and the monitor's
// timer goes on meanwhile) no end question covers it; the end question comes after it is answered,
// names the processes that never started and offers none of them for a restart.
TEST_F(ReplayRun, AFailedStartIsToldBeforeTheEndQuestion)
{
    test::writeFile(sg.path(QStringLiteral("blocked")), "a file where the folder would be");
    const QString missing = sg.path(QStringLiteral("bin/missing")), blocked = sg.path(QStringLiteral("blocked/Temp"));
    const QString advice = QString::fromUtf8("\r\n\r\n파일 쓰기 권한을 확인하십시오.\r\n최초 수행시 필히 한번은 관리자 권한으로 수행해주어야 합니다."
                                             "\r\n\r\n작업 파일을 쓰지 못한 Load Generator는 시작하지 않았습니다.");
    const struct { const char* what; QString temp, program, told; } cases[] = {
        {"the program is missing", sg.g().gv_TempDir, missing,
         QString::fromUtf8("Load Generator 프로세스를 시작하지 못했습니다.\r\n\r\n1 : No such file or directory\r\n"
                           "2 : No such file or directory\r\n\r\n프로그램 경로(Option\\KESTRUN_PATH): ") + missing},
        {"the job files cannot be written", blocked, fake,
         blocked + "/1.KN.cfg : 5.Not a directory\r\n" + blocked + "/2.KN.cfg : 5.Not a directory" + advice},
    };
    const QString endQuestion = QString::fromUtf8("\"Load Generator\" 작업(총 2개)이 모두 끝났으나, 다음 프로세스는 시작하지 못했습니다: "
                                                  "1, 2\r\n\r\n\"Load Generator\" Client 프로세스들을 제거하시겠습니까?");
    frmReplay* w = open();
    w->cbRunPartCnt->setCurrentIndex(w->cbRunPartCnt->findText("2"));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    for (const auto& c : cases) {
        sg.g().gv_TempDir = c.temp;
        app::regSet(QStringLiteral("Option"), QStringLiteral("KESTRUN_PATH"), c.program);
        trap.texts.clear();
        trap.opened.clear();
        trap.readMs = 1200;   // longer than the monitor's turn
        trap.answers = {app::MsgAnswer::Yes, app::MsgAnswer::Ok, app::MsgAnswer::Yes};   // run; read; stop
        clickAt(w->chkReplay);
        EXPECT_TRUE(waitFor([this] { return trap.texts.size() >= 3; }, 10000)) << c.what;
        trap.readMs = 0;
        QTest::qWait(1200);   // nothing more: none is started again
        EXPECT_EQ(trap.opened, QStringList()) << c.what;
        EXPECT_EQ(trap.texts, (QStringList{QString::fromUtf8(kConfirm).replace("1개", "2개"), c.told, endQuestion})) << c.what;
        EXPECT_FALSE(w->chkReplay->isChecked()) << c.what;
        EXPECT_EQ(w->sbReplayPanel1->text(), QString::fromUtf8(" 총 2 개의 Load Generator 작업이 중지되었습니다.")) << c.what;
    }
}

namespace {

// A process of the user's that is no load generator and no child of this program (as an editor or an
// SQL*Plus session the user runs): it notes every close request it gets in its file.
struct OtherProcess {
    explicit OtherProcess(const QString& seen, const QString& tempDir)
    {
        QProcess p;
        p.setProgram(QStringLiteral("/bin/sh"));
        p.setArguments({QStringLiteral("-c"), QStringLiteral("trap 'echo TERM >> \"$ZV_SEEN\"' TERM; while :; do sleep 0.05; done")});
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZV_SEEN"), seen);
        env.insert(QStringLiteral("KESTRUN_TEMP"), tempDir);   // even with the Temp folder in its environment
        p.setProcessEnvironment(env);
        p.startDetached(&pid);
    }
    ~OtherProcess()
    {
        if (pid > 0) ::kill(pid_t(pid), SIGKILL);
    }
    // Its mark as the launcher writes one: its id, start time, executable and command line.
    QByteArray mark() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid)), cmd(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!stat.open(QIODevice::ReadOnly) || !cmd.open(QIODevice::ReadOnly)) return {};
        const QByteArray st = stat.readAll();
        QStringList argv;
        QByteArray all = cmd.readAll();
        all.chop(1);
        for (const QByteArray& a : all.split('\0')) argv << QString::fromLocal8Bit(a);
        const QJsonObject o{{"pid", pid},
                            {"start", QString::fromLatin1(st.mid(st.lastIndexOf(')') + 2).split(' ').value(19))},
                            {"exe", QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))},
                            {"argv", QJsonArray::fromStringList(argv)}};
        return QJsonDocument(QJsonArray{o}).toJson();
    }
    qint64 pid = 0;
};

} // namespace

// A mark written by hand in the Temp folder that names a process of the user's that is no load generator
// of this base folder is passed over and dropped: the exit check does not count it, the run start does not
// list it, and neither Stop Replay nor the stand-alone start sends it a close request.
TEST_F(ReplayRun, AMarkNamingNoLoadGeneratorIsPassedOver)
{
    const QString seen = sg.path(QStringLiteral("seen"));
    const OtherProcess other(seen, sg.g().gv_TempDir);
    ASSERT_GT(other.pid, 0);
    // Marked once it runs the shell (a detached start returns before that).
    ASSERT_TRUE(waitFor([&other] {
        QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(other.pid));
        return cmd.open(QIODevice::ReadOnly) && cmd.readAll().startsWith(QByteArray("/bin/sh\0-c\0", 10));
    }));
    const QByteArray forged = other.mark();
    ASSERT_FALSE(forged.isEmpty());
    auto forge = [&](const QString& file) { test::writeFile(temp(file), forged); };
    auto untouched = [&](const char* step, const QString& file) {
        QTest::qWait(300);
        EXPECT_FALSE(QFileInfo::exists(seen)) << step << ": it was sent a close request";
        EXPECT_TRUE(test::processRuns(other.pid)) << step;
        EXPECT_FALSE(readAll(temp(file)).contains(QStringLiteral("\"pid\": %1,").arg(other.pid))) << step << ": its mark stays";
    };

    // The exit check
    frmReplay* w = open();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    forge(QStringLiteral("5.Kestrun.pid"));
    trap.texts.clear();
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(trap.texts, QStringList());
    untouched("exit check", QStringLiteral("5.Kestrun.pid"));

    // The run start, then Stop Replay
    w = open();
    w->cbRunPartCnt->setCurrentIndex(w->cbRunPartCnt->findText("1"));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    forge(QStringLiteral("1.Kestrun.pid"));
    trap.texts.clear();
    trap.answers = {app::MsgAnswer::Yes, app::MsgAnswer::Yes};
    clickAt(w->chkReplay);
    EXPECT_EQ(trap.texts, QStringList{QString::fromUtf8(kConfirm)});
    ASSERT_TRUE(w->chkReplay->isChecked());
    EXPECT_TRUE(running(1));
    untouched("run start", QStringLiteral("1.Kestrun.pid"));
    forge(QStringLiteral("1.Kestrun.pid"));
    clickAt(w->chkReplay);   // Stop Replay
    ASSERT_FALSE(w->chkReplay->isChecked());
    EXPECT_TRUE(waitFor([] { return !running(1); }));
    untouched("Stop Replay", QStringLiteral("1.Kestrun.pid"));

    // The stand-alone start
    forge(QStringLiteral("3.Kestrun(SA).pid"));
    w->cbRunNo->setCurrentIndex(w->cbRunNo->findText("3"));
    clickAt(w->cmdSingleRun);
    EXPECT_EQ(app::launchState(loadgen::windowTitle(3, true)).kind, app::LaunchState::Running);
    untouched("stand-alone start", QStringLiteral("3.Kestrun(SA).pid"));
}

// A start that does not run (here the confirmation is answered No) ends in the stop path, which asks the
// processes the run before started, and that still run, once more to close; a start declined at the
// question about load generators still running leaves them as the user chose.
TEST_F(ReplayRun, AStartNotRunClosesWhatTheRunBeforeStartedAndStillRuns)
{
    useLoadGenerator("slow", kSlowToClose);
    const QString ids = temp(QStringLiteral("ids"));   // its processes are killed at the end
    frmReplay* w = open();
    w->cbRunPartCnt->setCurrentIndex(w->cbRunPartCnt->findText("1"));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    trap.answers = {app::MsgAnswer::Yes};
    clickAt(w->chkReplay);
    ASSERT_TRUE(w->chkReplay->isChecked());
    ASSERT_TRUE(waitFor([&ids] { return test::idsIn(ids).size() == 1; }));
    const qint64 first = test::idsIn(ids).first();
    clickAt(w->chkReplay);   // Stop Replay: the process lets this close request pass
    ASSERT_FALSE(w->chkReplay->isChecked());
    QTest::qWait(300);
    ASSERT_TRUE(test::processRuns(first));

    trap.texts.clear();
    trap.answers = {app::MsgAnswer::No};
    clickAt(w->chkReplay);
    EXPECT_EQ(trap.texts, QStringList{QString::fromUtf8(kConfirm)});
    EXPECT_FALSE(w->chkReplay->isChecked());
    EXPECT_EQ(w->sbReplayPanel1->text(), QString::fromUtf8(" 총 1 개의 Load Generator 작업이 중지되었습니다."));
    EXPECT_TRUE(waitFor([first] { return !test::processRuns(first); })) << "the run before's process still runs";
    EXPECT_EQ(test::idsIn(ids), QList<qint64>{first});   // nothing started
}

// The replay window waits for the end of a load generator it closes (one kept from before when a run
// starts, one that stopped on an error when it is restarted) while the user goes on. Closed during that
// wait, it goes once the handler has returned, and the handler starts nothing after the wait.
TEST_F(ReplayRun, AWindowClosedWhileItWaitsForALoadGeneratorToEndStartsNothing)
{
    // Ignores every close request, so the window waits for it until it is killed; says in its state file
    // that its engine stopped on an error, as a process does that keeps its window open.
    useLoadGenerator("stubborn",
                     "#!/bin/sh\necho $$ >> \"$KESTRUN_TEMP/ids\"\ntrap '' TERM\n"
                     "printf 'EXIT:=3\\r\\nSTART_ID:=\\r\\nREASON:=ERROR : target connection lost\\r\\n' > \"$KESTRUN_TEMP/$1.KN_state.cfg\"\n"
                     "while :; do sleep 0.1; done\n");
    const QString ids = temp(QStringLiteral("ids"));   // its processes are killed at the end
    const struct {
        const char* name;
        bool restart;   // the end question's restart; else a new run beside the one kept
    } cases[] = {{"a run started beside a kept load generator", false}, {"a restart at the end question", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(ids);
        QPointer<frmReplay> w = open();
        w->cbRunPartCnt->setCurrentIndex(w->cbRunPartCnt->findText("1"));
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        trap.texts.clear();
        trap.answers = {app::MsgAnswer::Yes};
        clickAt(w->chkReplay);
        ASSERT_TRUE(w->chkReplay->isChecked());
        w->tmCheck->stop();
        ASSERT_TRUE(waitFor([&ids] { return test::idsIn(ids).size() == 1; }));
        ASSERT_TRUE(waitFor([this] { return QFile::exists(temp("1.KN_state.cfg")); }));
        const qint64 first = test::idsIn(ids).first();

        // The close comes while the window waits; its question about the processes left is answered No.
        QTimer::singleShot(600, [w] {
            if (w) w->close();
        });
        if (c.restart) {
            trap.answers = {app::MsgAnswer::Yes, app::MsgAnswer::No};   // restart it; then keep what is left
            w->tmCheck_Timer();
            ASSERT_GE(trap.texts.size(), 2) << qPrintable(trap.texts.join("\n"));
            EXPECT_EQ(trap.texts[1], replay::endQuestion(1, {1}));
        } else {
            clickAt(w->chkReplay);   // Stop Replay: the process stays
            ASSERT_FALSE(w->chkReplay->isChecked());
            trap.answers = {app::MsgAnswer::Yes, app::MsgAnswer::Yes, app::MsgAnswer::No};   // run; close it and run; keep
            clickAt(w->chkReplay);
        }
        EXPECT_EQ(trap.last(), QString::fromUtf8(kExitQuestion));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull()) << "the window closed during the wait is still there";
        EXPECT_FALSE(frmReplay::exists());
        QTest::qWait(500);
        EXPECT_EQ(test::idsIn(ids), QList<qint64>{first}) << "a load generator was started after the wait";
        EXPECT_FALSE(test::processRuns(first));   // the one waited for was ended
        EXPECT_FALSE(app::isBusy());
    }
}

// While a start waits for a load generator kept before it to end, the window answers: Param File, Param
// SQL, Single Run and Replay again are refused silently (no file written, nothing asked), and Stop Replay
// gives the start up: after the wait nothing starts, the box unticked and its caption back.
TEST_F(ReplayRun, AStartWaitingForAKeptLoadGeneratorIsNotStartedAgainAndStopsOnStopReplay)
{
    // Ignores every close request, so the start waits for it until it is killed
    useLoadGenerator("stubborn", "#!/bin/sh\necho $$ >> \"$KESTRUN_TEMP/ids\"\ntrap '' TERM\nwhile :; do sleep 0.1; done\n");
    const QString ids = temp(QStringLiteral("ids"));   // its processes are killed at the end
    const struct {
        const char* name;
        QStringList clicks;   // the controls clicked during the wait, in turn
        bool starts;          // the waiting start runs after its wait
    } cases[] = {
        {"Param File", {"cmdGetPFile"}, true},
        {"Param SQL", {"cmdGetPSQL"}, true},
        {"Single Run", {"cmdSingleRun"}, true},
        {"Stop Replay", {"chkReplay"}, false},
        {"Stop Replay, then Replay again", {"chkReplay", "chkReplay"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(ids);
        frmReplay* w = open();
        w->cbRunPartCnt->setCurrentIndex(w->cbRunPartCnt->findText("1"));
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        trap.answers = {app::MsgAnswer::Yes};
        clickAt(w->chkReplay);
        ASSERT_TRUE(w->chkReplay->isChecked());
        w->tmCheck->stop();
        ASSERT_TRUE(waitFor([&ids] { return test::idsIn(ids).size() == 1; }));
        const qint64 first = test::idsIn(ids).first();
        clickAt(w->chkReplay);   // Stop Replay: the process stays
        ASSERT_FALSE(w->chkReplay->isChecked());
        for (const char* f : {"0.KN.cfg", "1.KN.cfg"}) QFile::remove(temp(QString::fromUtf8(f)));

        trap.texts.clear();
        trap.answers = {app::MsgAnswer::Yes, app::MsgAnswer::Yes};   // run; close it and run
        QStringList shownInWait;
        bool filesInWait = true, checkedInWait = false;
        QTimer::singleShot(800, w, [&] {
            const qsizetype asked = trap.texts.size();
            for (const QString& name : c.clicks) clickAt(w->findChild<QWidget*>(name));
            shownInWait = trap.texts.mid(asked);
            filesInWait = QFile::exists(temp("0.KN.cfg")) || QFile::exists(temp("1.KN.cfg"));
            checkedInWait = w->chkReplay->isChecked();
        });
        clickAt(w->chkReplay);
        EXPECT_EQ(shownInWait, QStringList{}) << "the click during the wait asked or said something";
        EXPECT_FALSE(filesInWait) << "a start inside the wait wrote its files";
        EXPECT_EQ(checkedInWait, c.starts);
        EXPECT_FALSE(test::processRuns(first));   // the one waited for was ended
        EXPECT_TRUE(waitFor([&] { return test::idsIn(ids).size() == (c.starts ? 2 : 1); }));
        QTest::qWait(300);
        EXPECT_EQ(test::idsIn(ids).size(), c.starts ? 2 : 1);
        EXPECT_EQ(w->chkReplay->isChecked(), c.starts);
        EXPECT_EQ(w->chkReplay->text(), c.starts ? "&Stop Replay" : "&Replay");
        EXPECT_EQ(sg.g().gv_RunWatch, c.starts);
        if (c.starts) {
            trap.answers = {app::MsgAnswer::Yes};
            clickAt(w->chkReplay);   // Stop Replay
            EXPECT_FALSE(w->chkReplay->isChecked());
        }
        for (const qint64 pid : test::idsIn(ids)) ::kill(pid_t(pid), SIGKILL);
        EXPECT_TRUE(waitFor([] { return !running(1); }));
    }
}
