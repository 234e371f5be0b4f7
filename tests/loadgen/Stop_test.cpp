// Stop stops the statement that runs: a kestrun run whose first statement would run for minutes (a
// recursive count on SQLite, pg_sleep on PostgreSQL) is stopped by the window's Stop, by its close and by
// the close request the replay window sends; each ends within a second, the window answering
// meanwhile, and the statement it cut is left to a restart, which runs it once. Where the server does not
// answer at all (frozen: its processes stopped) the stop ends all the same within its bound, and a result
// whose write waits for a row another session holds locked is not waited for either.
#include "app/Launcher.h"
#include "db/OdbcConnection.h"
#include "loadgen/Engine.h"
#include "loadgen/KnFiles.h"
#include "loadgen/RunState.h"
#include "loadgen/frmKestrun.h"
#include "repository/RepSchema.h"
#include "FrozenServer.h"
#include "PgCluster.h"
#include "QtPrint.h"
#include "TestEnv.h"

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

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <optional>

namespace {

enum class Target { Sqlite, Postgres };
enum class Way { StopButton, CloseBox, CloseRequest, WindowlessCloseRequest };
// What a server does as the stop comes (the cluster's: the target's, or the repository's on it)
enum class Trouble { None, TargetFrozen, RepositoryFrozen, ProgressLocked };

const char* nameOf(Way w)
{
    switch (w) {
    case Way::StopButton: return "Stop";
    case Way::CloseBox: return "the window's close";
    case Way::CloseRequest: return "the close request";
    case Way::WindowlessCloseRequest: return "the close request without a display";
    }
    return "?";
}

const char* nameOf(Trouble t)
{
    switch (t) {
    case Trouble::None: return "";
    case Trouble::TargetFrozen: return " (target frozen)";
    case Trouble::RepositoryFrozen: return " (repository frozen)";
    case Trouble::ProgressLocked: return " (QXM$RP_LOG locked)";
    }
    return "?";
}

// How long from now until at least ms have passed and the monotonic clock is 40 ms into a second. A stop
// made then meets the trap of a coarse Qt timer armed for its bound (about 4 s): Qt rounds such a timer
// to the whole second when that lies within 5% of it, so it fires some 60 ms before the bound.
int toPhase(int ms)
{
    const qint64 at = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count() + ms;
    return ms + int((1040 - at % 1000) % 1000);
}

using Frozen = test::FrozenServer;

// Another session holds QXM$RP_LOG locked, as an SQL tool's open transaction after LOCK TABLE does: every
// write of a progress row waits. Released (rolled back) when the object goes, and after 20 s at the latest.
class Locked {
public:
    explicit Locked(const QString& repText)
    {
        ok_ = holder_.open(repText) && holder_.beginTrans() && holder_.execute("LOCK TABLE QXM$RP_LOG IN EXCLUSIVE MODE");
        if (!ok_) why_ = holder_.errDescription();
        safety_ = std::thread([this] {
            std::unique_lock<std::mutex> lock(m_);
            cv_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
            lock.unlock();
            release();
        });
    }
    ~Locked()
    {
        release();
        safety_.join();
    }
    void release()
    {
        {
            std::lock_guard<std::mutex> lock(m_);
            if (!released_ && holder_.inTransaction()) holder_.rollbackTrans();
            released_ = true;
        }
        cv_.notify_all();
    }
    bool ok() const { return ok_; }
    QString why() const { return why_; }

private:
    db::OdbcConnection holder_;
    bool ok_ = false;
    QString why_;
    std::mutex m_;
    std::condition_variable cv_;
    bool released_ = false;
    std::thread safety_;
};

class StopRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        cluster = new test::PgCluster;
        QString why;
        if (!cluster->start(&why)) pgError = why;
        else if ((appPw = cluster->addLogin("app", &why)).isEmpty()) pgError = why;
        else if ((repPw = cluster->addLogin("zvrep", &why)).isEmpty()) pgError = why;
    }
    static void TearDownTestSuite()
    {
        delete cluster;
        cluster = nullptr;
    }
    // A process that a failed case left running (it holds the test's output open) ends with the case.
    void TearDown() override { app::killLaunched(loadgen::windowTitle(1, false)); }

    // The repository as its set-up scripts create it, in a schema of its own made anew on the test cluster.
    void pgRepository(db::OdbcConnection& cn)
    {
        QString why;
        ASSERT_TRUE(cluster->exec({"DROP SCHEMA IF EXISTS zvrep CASCADE", "CREATE SCHEMA zvrep AUTHORIZATION zvrep"}, &why))
            << qPrintable(why);
        ASSERT_TRUE(cn.open(pgRepText())) << qPrintable(cn.errDescription());
        for (const char* script : {"1.1.Capture Table.SQL", "1.3.Logging Object.SQL"}) {
            QFile f(test::sourceDir() + "/Config/1.Setup/" + script);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << script;
            for (const QString& sql : test::postgresDdl(QString::fromUtf8(f.readAll()), "ZVREP"))
                ASSERT_TRUE(cn.execute(sql)) << qPrintable(sql.left(120)) << ": " << qPrintable(cn.errDescription());
        }
    }
    QString pgRepText() const { return cluster->odbcText() + ";UID=zvrep;PWD=" + repPw; }

    // A repository of two statements, the first one long while the target's N (SQLite: rows to count) or
    // S (PostgreSQL: seconds to sleep) is large, and the job of a run of one process against the target.
    // The repository is a SQLite file, or on the test cluster (pgRep).
    void build(Target target, bool pgRep = false)
    {
        rep.close();
        dir = std::make_unique<QTemporaryDir>();
        temp = dir->filePath("Temp");
        QDir().mkpath(temp);
        const QString repPath = dir->filePath("rep.db");
        if (pgRep) {
            pgRepository(rep);
            if (HasFatalFailure()) return;
        } else {
            ASSERT_TRUE(rep.open("Driver=SQLite3;Database=" + repPath)) << qPrintable(rep.errDescription());
            ASSERT_TRUE(rep.execute("PRAGMA journal_mode=WAL"));
            for (const char* t : {repo::tab::Sql, repo::tab::SqlRun, repo::tab::SqlPlan, repo::tab::SqlBind, repo::tab::RpLog}) {
                QStringList cols;
                for (const QString& c : repo::columnsOf(QLatin1String(t))) cols << u'"' + c + u'"';
                ASSERT_TRUE(rep.execute(QStringLiteral("CREATE TABLE main.\"%1\" (%2)").arg(QLatin1String(t), cols.join(", "))));
            }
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
                                     {"CAP", db::ParamType::Text, QString("C%1").arg(i), 0}}))
                << qPrintable(rep.errDescription());
        }
        targetText = pg ? cluster->odbcText() + ";UID=app;PWD=" + appPw : "Driver=SQLite3;Database=" + dir->filePath("t.db");
        ASSERT_TRUE(setLong(true));
        writeJob("stop", pgRep ? "zvrep::" + repPw + "::" + cluster->odbcText() : "main::pw::Driver=SQLite3;Database=" + repPath + ";Timeout=2000",
                 (pg ? "app::" + appPw : QString("app::pw")) + "::" + targetText);
    }
    // The job of a run of one process over the repository's P1 statements: logins as "user::password::text"
    void writeJob(const QString& runDesc, const QString& cnR, const QString& cnT)
    {
        const QString colList = "CAPTURE_ID, SQL_ID, PLAN_HASH_VALUE, CNO, DBUSER, AF_DBUSER, CMD, SQL_FULLTEXT, SRC_GB, INSTID, "
                                "0 BDATA2, '' BDATA1, '' EXEC_TYPE, 0 ETM, '' TUNE_BIND, '' REVISE_BIND";
        const QString query = "SELECT X.* FROM (SELECT T.*, 0 ROWCHK FROM (SELECT [COLUMN_LIST] FROM [USER].QXM$SQL T "
                              "WHERE T.PRJ_NM = 'P1') T ORDER BY CAPTURE_ID) X WHERE ROWCHK = @PARTNO@";
        const QString param =
            "@PRJ_INFO@PRJ_INFO:=P1/T1/E1/TT/TE\r\n@CATEGORY@EXEC:=!@!ETM_EXEC:=!@!BGET_EXEC:=!@!ETM:=!@!BGET:=!@!MAXSQL_CNT:=!@!\r\n"
            "@ADDCON@\r\n@SESPARAM@\r\n@OPTION@NOT_SFU:=Y!@!DML_OK:=N!@!RUN_CNT:=1!@!BIND_VAL2NULL:=Y!@!FETCH_YN:=Y!@!"
            "FETCH_ROW:=50000!@!FETCH_MODE:=CLIENT|50|100!@!SLEEP_TM_SQLRUN:=0!@!RUN_DESC:=" + runDesc + "!@!"
            "START_ID:=240101-100000!@!START_CID:=240101-101000!@!PART_CNT:=1!@!PART_BY:=[RANDOM]!@!\r\n@WARMUP@N\r\n"
            "@DBCON@CN_R:=" + cnR + "::ORACLE!@!CN_T:=" + cnT + "::0::ORACLE!@!";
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
    // Without a display (windowless) no window system can be opened: the job runs without a window.
    bool launch(bool windowless = false)
    {
        return app::launch(ZV_KESTRUN_PATH, {"1", "2"}, loadgen::windowTitle(1, false),
                           {"KESTRUN_TEMP=" + temp, windowless ? "QT_QPA_PLATFORM=" : "QT_QPA_PLATFORM=offscreen", "DISPLAY=",
                            "WAYLAND_DISPLAY="});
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

    // trouble: what the server does from just before the stop on; the repository is on the test cluster
    // where the trouble is the repository's.
    void stopAndRestart(Target target, Way way, Trouble trouble = Trouble::None);
    // A repository of its own on the test cluster (schema zvrep), as its set-up scripts create it, holding C1 and
    // C2 of the statement text sql, and the job of a run of one process against a SQLite target; pgRep is
    // left open on it.
    void buildOnPgRepository(const QString& sql, db::OdbcConnection& pgRep);
    // Read there: a number, the newest progress row
    static qint64 repNumber(db::OdbcConnection& pgRep, const QString& sql)
    {
        auto rs = pgRep.execute(sql);
        return rs && !rs->eof() ? rs->value(0).toLongLong() : -1;
    }
    static QString repNewest(db::OdbcConnection& pgRep)
    {
        auto rs = pgRep.execute("SELECT STATUS || ' : ' || COALESCE(ERRMSG, '') FROM QXM$RP_LOG ORDER BY SDT DESC, "
                                "CASE STATUS WHEN 'FINISHED' THEN 0 WHEN 'UNLOAD' THEN 0 ELSE 1 END LIMIT 1");
        return rs && !rs->eof() ? rs->value(0) : QString();
    }

    static test::PgCluster* cluster;
    static QString pgError, appPw, repPw;
    std::unique_ptr<QTemporaryDir> dir;
    QString temp, targetText;
    db::OdbcConnection rep;
};
test::PgCluster* StopRun::cluster = nullptr;
QString StopRun::pgError, StopRun::appPw, StopRun::repPw;

// Clicks at the control's centre as a user does: whatever lies there in its window takes the click.
void clickAtCentre(QWidget* w)
{
    QWidget* top = w->window();
    const QPoint at = w->mapTo(top, w->rect().center());
    QWidget* hit = top->childAt(at);
    ASSERT_EQ(hit, w) << "covered by " << (hit ? qPrintable(hit->objectName()) : "nothing");
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(top, at));
}

void StopRun::stopAndRestart(Target target, Way way, Trouble trouble)
{
    const bool repTrouble = trouble == Trouble::RepositoryFrozen || trouble == Trouble::ProgressLocked;
    build(target, repTrouble);
    if (HasFatalFailure()) return;
    qint64 stopMs = -1, longestStall = 0;
    int code = -1;
    std::optional<Frozen> frozen;
    std::optional<Locked> locked;
    auto makeTrouble = [&] {
        if (trouble == Trouble::ProgressLocked) {
            locked.emplace(pgRepText());
            EXPECT_TRUE(locked->ok()) << qPrintable(locked->why());
        } else if (trouble != Trouble::None) {
            frozen.emplace(*cluster);
        }
    };
    auto endTrouble = [&] {
        frozen.reset();
        locked.reset();
    };
    if (way == Way::CloseRequest || way == Way::WindowlessCloseRequest) {
        ASSERT_TRUE(launch(way == Way::WindowlessCloseRequest));
        ASSERT_TRUE(pollUntil([this] { return newest().startsWith("RUNNED"); }, 20000)) << qPrintable(newest());
        QThread::msleep(toPhase(500));
        makeTrouble();
        QElapsedTimer t;
        t.start();
        ASSERT_TRUE(app::closeLaunched(loadgen::windowTitle(1, false)));
        ASSERT_TRUE(pollUntil([] { return app::launchState("1.Kestrun").kind != app::LaunchState::Running; }, 30000));
        stopMs = t.elapsed();
        endTrouble();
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
                QTimer::singleShot(toPhase(500), Qt::PreciseTimer, &w, [&] {
                    makeTrouble();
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
        // The server goes on before the window goes: the engine's thread it gave up on then comes back.
        endTrouble();
        EXPECT_TRUE(running);
        // Its timer of 10 ms fires on time but for the machine's own scheduling (well under 100 ms on a quiet
        // machine; a busy one adds its share).
        EXPECT_LT(longestStall, 250) << "the window did not answer while the statement ran";
    }
    std::printf("[ figures ] %s%s: stopped after %lld ms, longest wait of the window %lld ms\n", nameOf(way),
                nameOf(trouble), stopMs, longestStall);
    EXPECT_GE(stopMs, 0);
    EXPECT_LT(stopMs, trouble != Trouble::None ? loadgen::kStopBoundMs : 1000) << "stopped after " << stopMs << " ms";
    EXPECT_EQ(code, loadgen::ExitStopped);
    // The cut statement left no result of its own.
    EXPECT_EQ(runsOf("C1"), 0);
    EXPECT_EQ(number("SELECT COUNT(*) FROM QXM$SQL WHERE CLIENT_ID IS NOT NULL"), 0);
    if (repTrouble) {
        // The stop's row could not be written before the end: its reason is in the run-state file, and the one
        // write of it, left to its session, lands once the server answers.
        const loadgen::RunState st = loadgen::readRunState(temp, 1);
        EXPECT_TRUE(st.valid);
        EXPECT_EQ(st.exitCode, loadgen::ExitStopped);
        EXPECT_EQ(st.reason, "Stopped by request after 0 of 2 statements");
        EXPECT_TRUE(pollUntil([this] { return newest().startsWith("UNLOAD"); }, 10000)) << qPrintable(newest());
        QThread::msleep(500);
    }
    EXPECT_EQ(newest(), "UNLOAD : Stopped by request after 0 of 2 statements");
    EXPECT_EQ(number("SELECT COUNT(*) FROM QXM$RP_LOG WHERE STATUS = 'UNLOAD'"), 1);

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

void StopRun::buildOnPgRepository(const QString& sql, db::OdbcConnection& pgRep)
{
    dir = std::make_unique<QTemporaryDir>();
    temp = dir->filePath("Temp");
    QDir().mkpath(temp);
    pgRepository(pgRep);
    if (HasFatalFailure()) return;
    for (const char* cap : {"C1", "C2"})
        ASSERT_TRUE(pgRep.execute("INSERT INTO QXM$SQL (PRJ_NM, TASK_NM, EXEC_NM, TASK_GB, SRC_GB, SNAP_DT, INSTID, SQL_ID, "
                                  "PLAN_HASH_VALUE, CNO, DBUSER, AF_DBUSER, CMD, SQL_FULLTEXT, CAPTURE_ID) VALUES "
                                  "('P1','T1','E1','ASIS','REAL','240101-000000',1,?,1,0,'APP','APP','select',?,?)",
                                  {{"SQL_ID", db::ParamType::Text, QString("s") + cap, 0}, {"SQL", db::ParamType::LongText, sql, 0},
                                   {"CAP", db::ParamType::Text, cap, 0}}))
            << qPrintable(pgRep.errDescription());
    targetText = "Driver=SQLite3;Database=" + dir->filePath("t.db");
    ASSERT_TRUE(setLong(false));
    writeJob("pg", "zvrep::" + repPw + "::" + cluster->odbcText(), "app::pw::" + targetText);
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

// The target's server stops answering while the statement runs (its processes stopped, as on a storage
// freeze or a network cut): neither the statement nor its cancel comes back, and each way of stopping ends
// the process all the same within the stop's bound, exit code 2, the window answering meanwhile. Once the
// server goes on, a restart runs the statement once.
TEST_F(StopRun, EachWayEndsWithinTheBoundWhenTheTargetDoesNotAnswer)
{
    ASSERT_TRUE(pgError.isEmpty()) << qPrintable(pgError);
    for (const Way way : {Way::StopButton, Way::CloseBox, Way::CloseRequest}) {
        SCOPED_TRACE(nameOf(way));
        stopAndRestart(Target::Postgres, way, Trouble::TargetFrozen);
    }
}

// The repository's server stops answering as the stop comes (its processes stopped), or another session
// holds its progress table locked (LOCK TABLE QXM$RP_LOG IN EXCLUSIVE MODE in an open transaction, as from an
// SQL tool): neither the engine's thread nor the stop's own row comes back, and each way of stopping, a
// job run without a display included, ends the process all the same within the stop's bound, exit code 2,
// the reason in the run-state file, the window answering meanwhile. Once the server answers, the stop's
// one row is there and a restart runs the statement once.
TEST_F(StopRun, EachWayEndsWithinTheBoundWhenTheRepositoryDoesNotAnswer)
{
    ASSERT_TRUE(pgError.isEmpty()) << qPrintable(pgError);
    for (const Trouble trouble : {Trouble::RepositoryFrozen, Trouble::ProgressLocked})
        for (const Way way : {Way::StopButton, Way::CloseBox, Way::CloseRequest, Way::WindowlessCloseRequest}) {
            SCOPED_TRACE(std::string(nameOf(way)) + nameOf(trouble));
            stopAndRestart(Target::Sqlite, way, trouble);
        }
}

// The result of a statement waits to be written because another session (an SQL tool's open transaction)
// holds the statement's row of QXM$SQL locked. A stop ends that write at once as it ends a target
// statement: exit code 2, the stop's row written, nothing of the result in the repository. A statement
// text too long for one piece goes to psqlODBC in pieces, and that write its cancel cannot reach: the
// stop then ends within its bound all the same, the write left to the session's end (it goes through once
// the lock is gone, recorded once), and its row says that one more result was being written. Either way,
// once the lock is gone a restart records every statement once.
TEST_F(StopRun, AStopEndsAResultWriteThatWaitsForALockedRow)
{
    ASSERT_TRUE(pgError.isEmpty()) << qPrintable(pgError);
    const struct {
        bool longText;
        Way way;
    } cases[] = {{false, Way::StopButton}, {false, Way::CloseRequest}, {true, Way::StopButton}, {true, Way::CloseRequest}};
    for (const auto& [longText, way] : cases) {
        SCOPED_TRACE(nameOf(way));
        SCOPED_TRACE(longText ? "a statement text of 6000 characters" : "a short statement text");
        const QString sql = "SELECT COUNT(*) FROM CFG" + (longText ? " /* " + QString(6000, u'x') + " */" : QString());
        const QString repText = pgRepText();
        db::OdbcConnection pgRep;
        buildOnPgRepository(sql, pgRep);
        if (HasFatalFailure()) return;
        auto pgNumber = [&pgRep](const QString& sql) { return repNumber(pgRep, sql); };
        auto pgNewest = [&pgRep] { return repNewest(pgRep); };

        // Another session holds C1's row, as an SQL tool with an open transaction does.
        db::OdbcConnection holder;
        ASSERT_TRUE(holder.open(repText));
        ASSERT_TRUE(holder.beginTrans());
        ASSERT_TRUE(holder.execute("UPDATE QXM$SQL SET TMP_VC2 = 'held' WHERE CAPTURE_ID = 'C1'")) << qPrintable(holder.errDescription());
        // The write of C1's result waits for the row lock.
        auto waiting = [&] {
            return pgNumber("SELECT COUNT(*) FROM pg_stat_activity WHERE usename = 'zvrep' AND wait_event_type = 'Lock'") > 0;
        };
        qint64 stopMs = -1, longestStall = 0;
        int code = -1;
        QString atStop;   // the newest progress row once stopped, the lock still held
        if (way == Way::CloseRequest) {
            ASSERT_TRUE(launch());
            ASSERT_TRUE(pollUntil(waiting, 20000)) << qPrintable(pgNewest());
            QElapsedTimer t;
            t.start();
            ASSERT_TRUE(app::closeLaunched(loadgen::windowTitle(1, false)));
            // Were the lock waited for, it is given up after 15 s so that the case ends.
            ASSERT_TRUE(pollUntil([&] {
                if (t.elapsed() > 15000 && holder.inTransaction()) holder.rollbackTrans();
                return app::launchState("1.Kestrun").kind != app::LaunchState::Running;
            }, 30000));
            stopMs = t.elapsed();
            atStop = pgNewest();
            const app::LaunchState s = app::launchState("1.Kestrun");
            ASSERT_EQ(s.kind, app::LaunchState::Exited);
            code = s.exitCode;
        } else {
            frmKestrun w(1, 2, temp, engine());
            w.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
            QElapsedTimer turn, sinceStop;
            turn.start();
            bool sent = false;
            QTimer tick;
            QObject::connect(&tick, &QTimer::timeout, &w, [&] {
                if (sent) longestStall = qMax(longestStall, turn.elapsed());
                turn.restart();
                if (sent || !waiting()) return;
                sent = true;
                sinceStop.start();
                clickAtCentre(w.cmdStop);
                turn.restart();
            });
            tick.start(50);
            QTimer::singleShot(15000, &w, [&] { if (holder.inTransaction()) holder.rollbackTrans(); });
            code = w.runToEnd();
            stopMs = sent ? sinceStop.elapsed() : -1;
            EXPECT_LT(longestStall, 250) << "the window did not answer";
            // The lock goes before the window does: the engine's thread left waiting for it comes back.
            EXPECT_EQ(w.leftBehind(), longText);
            atStop = pgNewest();
            if (holder.inTransaction()) {
                EXPECT_TRUE(holder.rollbackTrans());
            }
        }
        std::printf("[ figures ] %s, result write waiting for a lock: stopped after %lld ms\n", nameOf(way), stopMs);
        EXPECT_GE(stopMs, 0);
        EXPECT_LT(stopMs, loadgen::kStopBoundMs) << "the stop waited for the lock";
        EXPECT_EQ(code, loadgen::ExitStopped);
        EXPECT_EQ(atStop, longText ? "UNLOAD : Stopped by request after 0 of 2 statements; the result of one more was being written"
                                   : "UNLOAD : Stopped by request after 0 of 2 statements");
        if (holder.inTransaction()) {
            EXPECT_TRUE(holder.rollbackTrans());
        }
        if (!longText) {
            EXPECT_EQ(pgNumber("SELECT COUNT(*) FROM QXM$SQL_RUN"), 0);
            EXPECT_EQ(pgNumber("SELECT COUNT(*) FROM QXM$SQL WHERE CLIENT_ID IS NOT NULL"), 0);
        }
        EXPECT_EQ(pgNumber("SELECT COUNT(*) FROM QXM$SQL_RUN WHERE SUBSTR(EXEC_ID, 15) = 'C2'"), 0);

        // With the lock gone, the restart records both, once.
        ASSERT_TRUE(launch());
        ASSERT_TRUE(pollUntil([&] { return pgNewest().startsWith("FINISHED"); }, 30000)) << qPrintable(pgNewest());
        EXPECT_EQ(pgNumber("SELECT COUNT(*) FROM QXM$SQL_RUN WHERE SUBSTR(EXEC_ID, 15) = 'C1'"), 1);
        EXPECT_EQ(pgNumber("SELECT COUNT(*) FROM QXM$SQL_RUN WHERE SUBSTR(EXEC_ID, 15) = 'C2'"), 1);
        app::closeLaunched(loadgen::windowTitle(1, false));
        ASSERT_TRUE(pollUntil([] { return app::launchState("1.Kestrun").kind != app::LaunchState::Running; }, 20000));
        loadgen::removeRunFiles(temp, dir->path(), 1);
    }
}

// After the run has ended (FINISHED; the window stays, as it does) the repository's server stops answering
// (its processes stopped): the repository session's kept statements cannot be freed in the server's time,
// nor its session ended. Each way of closing ends the process all the same within the bound of a close
// (db::kCloseWaitMs, the sessions closed together), with the run's exit code and rows.
TEST_F(StopRun, AFinishedRunEndsWithinItsBoundWhenTheRepositoryDoesNotAnswer)
{
    ASSERT_TRUE(pgError.isEmpty()) << qPrintable(pgError);
    for (const Way way : {Way::StopButton, Way::CloseBox, Way::CloseRequest}) {
        SCOPED_TRACE(nameOf(way));
        db::OdbcConnection pgRep;
        buildOnPgRepository("SELECT COUNT(*) FROM CFG", pgRep);
        if (HasFatalFailure()) return;
        std::optional<Frozen> frozen;
        QElapsedTimer sinceClose;
        int code = -1;
        if (way == Way::CloseRequest) {
            ASSERT_TRUE(launch());
            ASSERT_TRUE(pollUntil([&] { return repNewest(pgRep).startsWith("FINISHED"); }, 30000)) << qPrintable(repNewest(pgRep));
            frozen.emplace(*cluster);
            sinceClose.start();
            ASSERT_TRUE(app::closeLaunched(loadgen::windowTitle(1, false)));
            ASSERT_TRUE(pollUntil([] { return app::launchState("1.Kestrun").kind != app::LaunchState::Running; }, 30000));
            const app::LaunchState s = app::launchState("1.Kestrun");
            ASSERT_EQ(s.kind, app::LaunchState::Exited);
            code = s.exitCode;
        } else {
            {
                frmKestrun w(1, 2, temp, engine());
                w.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
                QTimer tick;
                QObject::connect(&tick, &QTimer::timeout, &w, [&] {
                    // The run over: its last state shown and Pause no longer offered
                    if (sinceClose.isValid() || w.engine().view().status != QLatin1String("FINISHED") || w.cmdPause->isEnabled()) return;
                    frozen.emplace(*cluster);
                    sinceClose.start();
                    if (way == Way::StopButton) clickAtCentre(w.cmdStop);
                    else w.close();
                });
                tick.start(20);
                QTimer::singleShot(30000, &w, [&w] { w.close(); });   // a hang shows as a failure
                code = w.runToEnd();
            }   // the window goes, and with it the engine and its sessions
        }
        const qint64 closeMs = sinceClose.isValid() ? sinceClose.elapsed() : -1;
        frozen.reset();
        std::printf("[ figures ] %s after the run, repository frozen: ended after %lld ms\n", nameOf(way), closeMs);
        EXPECT_GE(closeMs, 0);
        EXPECT_LT(closeMs, loadgen::kStopBoundMs) << "the close waited for the repository";
        EXPECT_EQ(code, loadgen::ExitDone);
        EXPECT_EQ(repNewest(pgRep), "FINISHED : ");
        EXPECT_EQ(repNumber(pgRep, "SELECT COUNT(*) FROM QXM$SQL_RUN"), 2);
        loadgen::removeRunFiles(temp, dir->path(), 1);
    }
}
