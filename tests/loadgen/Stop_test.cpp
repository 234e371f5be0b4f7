// Stop stops the statement that runs: a kestrun run whose first statement would run for minutes (a
// recursive count on SQLite, pg_sleep on PostgreSQL) is stopped by the window's Stop, by its close and by
// the close request the replay window sends; each ends within a second, the window answering
// meanwhile, and the statement it cut is left to a restart, which runs it once.
#include "app/Launcher.h"
#include "db/OdbcConnection.h"
#include "loadgen/Engine.h"
#include "loadgen/KnFiles.h"
#include "loadgen/frmKestrun.h"
#include "repository/RepSchema.h"
#include "PgCluster.h"
#include "QtPrint.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

enum class Target { Sqlite, Postgres };
enum class Way { StopButton, CloseBox, CloseRequest };

const char* nameOf(Way w)
{
    switch (w) {
    case Way::StopButton: return "Stop";
    case Way::CloseBox: return "the window's close";
    case Way::CloseRequest: return "the close request";
    }
    return "?";
}

class StopRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        cluster = new test::PgCluster;
        QString why;
        if (!cluster->start(&why)) pgError = why;
        else if ((appPw = cluster->addLogin("app", &why)).isEmpty()) pgError = why;
    }
    static void TearDownTestSuite()
    {
        delete cluster;
        cluster = nullptr;
    }
    // A process that a failed case left running (it holds the test's output open) ends with the case.
    void TearDown() override { app::killLaunched(loadgen::windowTitle(1, false)); }

    // A repository of two statements, the first one long while the target's N (SQLite: rows to count) or
    // S (PostgreSQL: seconds to sleep) is large, and the job of a run of one process against the target.
    void build(Target target)
    {
        rep.close();
        dir = std::make_unique<QTemporaryDir>();
        temp = dir->filePath("Temp");
        QDir().mkpath(temp);
        const QString repPath = dir->filePath("rep.db");
        ASSERT_TRUE(rep.open("Driver=SQLite3;Database=" + repPath)) << qPrintable(rep.errDescription());
        ASSERT_TRUE(rep.execute("PRAGMA journal_mode=WAL"));
        for (const char* t : {repo::tab::Sql, repo::tab::SqlRun, repo::tab::SqlPlan, repo::tab::SqlBind, repo::tab::RpLog}) {
            QStringList cols;
            for (const QString& c : repo::columnsOf(QLatin1String(t))) cols << u'"' + c + u'"';
            ASSERT_TRUE(rep.execute(QStringLiteral("CREATE TABLE main.\"%1\" (%2)").arg(QLatin1String(t), cols.join(", "))));
        }
        const bool pg = target == Target::Postgres;
        const QString longSql = pg ? "SELECT COUNT(*) FROM (SELECT pg_sleep((SELECT S FROM CFG))) X"
                                   : "WITH RECURSIVE C(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM C WHERE I < (SELECT N FROM CFG)) "
                                     "SELECT COUNT(*) FROM C";
        int i = 0;
        for (const QString& sql : {longSql, QStringLiteral("SELECT COUNT(*) FROM CFG")}) {
            ++i;
            ASSERT_TRUE(rep.execute("INSERT INTO QXM$SQL (PRJ_NM, TASK_NM, EXEC_NM, TASK_GB, SRC_GB, SNAP_DT, INSTID, SQL_ID, "
                                    "PLAN_HASH_VALUE, CNO, DBUSER, AF_DBUSER, CMD, SQL_FULLTEXT, CAPTURE_ID) VALUES "
                                    "('P1','T1','E1','ASIS','REAL','240101-000000',1,?,?,0,'APP','APP','select',?,?)",
                                    {{"SQL_ID", db::ParamType::Text, QString("s%1").arg(i), 0},
                                     {"PHV", db::ParamType::Text, QString::number(i), 0},
                                     {"SQL", db::ParamType::Text, sql, 0},
                                     {"CAP", db::ParamType::Text, QString("C%1").arg(i), 0}}));
        }
        targetText = pg ? cluster->odbcText() + ";UID=app;PWD=" + appPw : "Driver=SQLite3;Database=" + dir->filePath("t.db");
        ASSERT_TRUE(setLong(true));
        const QString colList = "CAPTURE_ID, SQL_ID, PLAN_HASH_VALUE, CNO, DBUSER, AF_DBUSER, CMD, SQL_FULLTEXT, SRC_GB, INSTID, "
                                "0 BDATA2, '' BDATA1, '' EXEC_TYPE, 0 ETM, '' TUNE_BIND, '' REVISE_BIND";
        const QString query = "SELECT X.* FROM (SELECT T.*, 0 ROWCHK FROM (SELECT [COLUMN_LIST] FROM [USER].QXM$SQL T "
                              "WHERE T.PRJ_NM = 'P1') T ORDER BY CAPTURE_ID) X WHERE ROWCHK = @PARTNO@";
        const QString param =
            "@PRJ_INFO@PRJ_INFO:=P1/T1/E1/TT/TE\r\n@CATEGORY@EXEC:=!@!ETM_EXEC:=!@!BGET_EXEC:=!@!ETM:=!@!BGET:=!@!MAXSQL_CNT:=!@!\r\n"
            "@ADDCON@\r\n@SESPARAM@\r\n@OPTION@NOT_SFU:=Y!@!DML_OK:=N!@!RUN_CNT:=1!@!BIND_VAL2NULL:=Y!@!FETCH_YN:=Y!@!"
            "FETCH_ROW:=50000!@!FETCH_MODE:=CLIENT|50|100!@!SLEEP_TM_SQLRUN:=0!@!RUN_DESC:=stop!@!"
            "START_ID:=240101-100000!@!START_CID:=240101-101000!@!PART_CNT:=1!@!PART_BY:=[RANDOM]!@!\r\n@WARMUP@N\r\n"
            "@DBCON@CN_R:=main::pw::Driver=SQLite3;Database=" + repPath + ";Timeout=2000::ORACLE!@!"
            "CN_T:=" + (pg ? "app::" + appPw : QString("app::pw")) + "::" + targetText + "::0::ORACLE!@!";
        ASSERT_TRUE(loadgen::writeJobFiles(temp, dir->path(), 1, loadgen::jobText("ORACLE", query, colList, param)));
    }
    // The first statement long (minutes) or short
    bool setLong(bool on)
    {
        db::OdbcConnection t;
        if (!t.open(targetText)) return false;
        if (targetText.contains("SQLite3"))
            return t.execute("CREATE TABLE IF NOT EXISTS CFG (N INTEGER)") && t.execute("DELETE FROM CFG")
                   && t.execute(on ? "INSERT INTO CFG VALUES (2000000000)" : "INSERT INTO CFG VALUES (10)");
        return t.execute("CREATE TABLE IF NOT EXISTS CFG (S NUMERIC)") && t.execute("DELETE FROM CFG")
               && t.execute(on ? "INSERT INTO CFG VALUES (300)" : "INSERT INTO CFG VALUES (0)");
    }

    std::unique_ptr<loadgen::Engine> engine()
    {
        QFile f(temp + "/1.KN.cfg");
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        loadgen::EngineConfig cfg;
        cfg.n = 1;
        cfg.job = loadgen::readJobText(QString::fromLocal8Bit(f.readAll()));
        cfg.params = loadgen::readParamText(cfg.job.paramText);
        cfg.tempDir = temp;
        return std::make_unique<loadgen::Engine>(cfg, [] { return db::createConnection(); });
    }
    bool launch()
    {
        return app::launch(ZV_KESTRUN_PATH, {"1", "2"}, loadgen::windowTitle(1, false),
                           {"KESTRUN_TEMP=" + temp, "QT_QPA_PLATFORM=offscreen"});
    }
    qint64 number(const QString& sql)
    {
        auto rs = rep.execute(sql);
        return rs && !rs->eof() ? rs->value(0).toLongLong() : -1;
    }
    QString newest()
    {
        auto rs = rep.execute("SELECT STATUS || ' : ' || COALESCE(ERRMSG, '') FROM QXM$RP_LOG ORDER BY SDT DESC, "
                              "CASE STATUS WHEN 'FINISHED' THEN 0 WHEN 'UNLOAD' THEN 0 ELSE 1 END LIMIT 1");
        return rs && !rs->eof() ? rs->value(0) : QString();
    }
    qint64 runsOf(const QString& capture)
    {
        return number("SELECT COUNT(*) FROM QXM$SQL_RUN WHERE SUBSTR(EXEC_ID, 15) = '" + capture + "'");
    }
    static bool pollUntil(const std::function<bool()>& done, int ms)
    {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > ms) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(10);
        }
        return true;
    }

    void stopAndRestart(Target target, Way way);

    static test::PgCluster* cluster;
    static QString pgError, appPw;
    std::unique_ptr<QTemporaryDir> dir;
    QString temp, targetText;
    db::OdbcConnection rep;
};
test::PgCluster* StopRun::cluster = nullptr;
QString StopRun::pgError, StopRun::appPw;

// Clicks at the control's centre as a user does: whatever lies there in its window takes the click.
void clickAtCentre(QWidget* w)
{
    QWidget* top = w->window();
    const QPoint at = w->mapTo(top, w->rect().center());
    QWidget* hit = top->childAt(at);
    ASSERT_EQ(hit, w) << "covered by " << (hit ? qPrintable(hit->objectName()) : "nothing");
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(top, at));
}

void StopRun::stopAndRestart(Target target, Way way)
{
    build(target);
    if (HasFatalFailure()) return;
    qint64 stopMs = -1, longestStall = 0;
    int code = -1;
    if (way == Way::CloseRequest) {
        ASSERT_TRUE(launch());
        ASSERT_TRUE(pollUntil([this] { return newest().startsWith("RUNNED"); }, 20000)) << qPrintable(newest());
        QThread::msleep(500);
        QElapsedTimer t;
        t.start();
        ASSERT_TRUE(app::closeLaunched(loadgen::windowTitle(1, false)));
        ASSERT_TRUE(pollUntil([] { return app::launchState("1.Kestrun").kind != app::LaunchState::Running; }, 20000));
        stopMs = t.elapsed();
        const app::LaunchState s = app::launchState("1.Kestrun");
        ASSERT_EQ(s.kind, app::LaunchState::Exited);
        code = s.exitCode;
    } else {
        frmKestrun w(1, 2, temp, engine());
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // The window's thread is watched while the statement runs: every turn of its event loop.
        QElapsedTimer turn, sinceStop;
        turn.start();
        bool running = false, sent = false;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, &w, [&] {
            if (running) longestStall = qMax(longestStall, turn.elapsed());
            turn.restart();
            if (sent) return;
            if (!running && w.engine().view().status == QLatin1String("RUNNED")) {
                running = true;
                QTimer::singleShot(500, &w, [&] {
                    sent = true;
                    sinceStop.start();
                    if (way == Way::StopButton) clickAtCentre(w.cmdStop);
                    else w.close();
                });
            }
        });
        tick.start(10);
        QTimer::singleShot(30000, &w, [&w] { w.engine().requestStop(); });   // a hang shows as a failure
        code = w.runToEnd();
        stopMs = sent ? sinceStop.elapsed() : -1;
        EXPECT_TRUE(running);
        // Its timer of 10 ms fires on time but for the machine's own scheduling (well under 100 ms on a quiet
        // machine; a busy one adds its share).
        EXPECT_LT(longestStall, 250) << "the window did not answer while the statement ran";
    }
    std::printf("[ figures ] %s: stopped after %lld ms, longest wait of the window %lld ms\n", nameOf(way), stopMs,
                longestStall);
    EXPECT_GE(stopMs, 0);
    EXPECT_LT(stopMs, 1000) << "stopped after " << stopMs << " ms";
    EXPECT_EQ(code, loadgen::ExitStopped);
    // The cut statement left no result of its own.
    EXPECT_EQ(runsOf("C1"), 0);
    EXPECT_EQ(number("SELECT COUNT(*) FROM QXM$SQL WHERE CLIENT_ID IS NOT NULL"), 0);
    EXPECT_EQ(newest(), "UNLOAD : Stopped by request after 0 of 2 statements");

    // The restart runs it, once, and the rest.
    ASSERT_TRUE(setLong(false));
    ASSERT_TRUE(launch());
    ASSERT_TRUE(pollUntil([this] { return newest().startsWith("FINISHED"); }, 30000)) << qPrintable(newest());
    EXPECT_EQ(runsOf("C1"), 1);
    EXPECT_EQ(runsOf("C2"), 1);
    EXPECT_EQ(number("SELECT COUNT(*) FROM QXM$SQL WHERE TOBE_EXEC_RST = 'SUCCESS' AND CLIENT_ID = '240101-100000/1'"), 2);
    app::closeLaunched(loadgen::windowTitle(1, false));
    ASSERT_TRUE(pollUntil([] { return app::launchState("1.Kestrun").kind != app::LaunchState::Running; }, 20000));
    loadgen::removeRunFiles(temp, dir->path(), 1);
}

} // namespace

TEST_F(StopRun, EachWayStopsTheStatementOnSqlite)
{
    for (const Way way : {Way::StopButton, Way::CloseBox, Way::CloseRequest}) {
        SCOPED_TRACE(nameOf(way));
        stopAndRestart(Target::Sqlite, way);
    }
}

TEST_F(StopRun, EachWayStopsTheStatementOnPostgres)
{
    ASSERT_TRUE(pgError.isEmpty()) << qPrintable(pgError);
    for (const Way way : {Way::StopButton, Way::CloseBox, Way::CloseRequest}) {
        SCOPED_TRACE(nameOf(way));
        stopAndRestart(Target::Postgres, way);
    }
}
