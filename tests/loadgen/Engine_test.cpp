#include "loadgen/Engine.h"
#include "loadgen/RunState.h"
#include "ScriptedConnection.h"
#include "QtPrint.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <thread>

using namespace loadgen;
using test::ScriptedConnection;

namespace {

const QStringList kCols{"CAPTURE_ID", "SQL_ID", "PLAN_HASH_VALUE", "CNO", "DBUSER", "AF_DBUSER", "CMD", "SQL_FULLTEXT",
                        "BDATA1", "BDATA2", "EXEC_TYPE", "ETM", "SRC_GB", "TUNE_BIND", "REVISE_BIND"};

struct Rig {
    std::shared_ptr<ScriptedConnection> rep = std::make_shared<ScriptedConnection>();
    QList<std::shared_ptr<ScriptedConnection>> targets{std::make_shared<ScriptedConnection>()};
    int made = 0;
    EngineConfig cfg;

    explicit Rig(bool defaultList = true)
    {
        cfg.n = 2;
        cfg.params.prjInfo = QStringList{"P1", "T1", "E1", "TT", "TE"};
        cfg.params.option = {{"START_ID", "240101-100000"}, {"RUN_CNT", "2"}, {"BIND_VAL2NULL", "Y"}, {"PART_CNT", "1"},
                             {"FETCH_ROW", "100"}, {"DT_FMT", "YYYY/MM/DD"}};
        cfg.params.cnR = {"qxm", "pw", "REPDB", "", "ORACLE"};
        cfg.params.cnT = {"app", "pw", "ORCL", "0", "ORACLE"};
        cfg.job.query = "SELECT [COLUMN_LIST] FROM [USER].QXM$SQL WHERE ROWCHK = @PARTNO@";
        cfg.job.colList = "*";
        cfg.reconnectBackoffMs = {1, 1};
        cfg.repoOpenBackoffMs = {1, 1};
        cfg.repoRetryMs = 1;
        cfg.clock = [] { return QDateTime(QDate(2024, 1, 1), QTime(9, 0, 0)); };   // before START_ID
        if (!defaultList) return;
        rep->onPattern("^SELECT \\* FROM QXM\\.QXM\\$SQL WHERE ROWCHK = 0$")
            .rows(kCols, {{"C1", "s1", "11", "0", "APP", "APP", "select", "SELECT * FROM T WHERE A = :a AND B = :b AND C = :a AND D = :d",
                           "", "1", "", "5", "REAL0", "", ""},
                          {"C2", "s2", "22", "0", "APP", "APP", "update", "UPDATE T SET A = 1", "", "0", "", "1", "", "", ""}});
        rep->onPattern("FROM QXM\\.QXM\\$SQL_BIND WHERE CAPTURE_ID IN \\(\\?\\)")
            .rows({"CAPTURE_ID", "POSITION", "NAME", "DATATYPE_STRING", "VALUE_STRING", "WAS_CAPTURED"},
                  {{"C1", "1", ":A", "NUMBER", "10", "YES"}, {"C1", "2", ":B", "VARCHAR2(10)", "", "NO"},
                   {"C1", "3", ":A", "NUMBER", "", "NO"}, {"C1", "4", ":D", "DATE", "2024/02/03", "YES"}});
    }
    Engine::Factory factory()
    {
        return [this]() -> db::ConnectionPtr {
            ++made;
            if (made == 1) return rep;
            return targets.value(made - 2, targets.last());
        };
    }
    QStringList repSql(const QString& prefix) const
    {
        QStringList out;
        for (const QString& s : rep->sqlTexts())
            if (s.startsWith(prefix)) out << s;
        return out;
    }
    // Every write of a progress row in order: a new row (INSERT) or the newest row taking a later state
    // of its own second or new counts (UPDATE).
    struct LogWrite {
        bool insert = false;
        QString status, sdt, errMsg;
    };
    QList<LogWrite> logWrites() const
    {
        QList<LogWrite> out;
        for (const test::Sent& s : rep->statements()) {
            if (s.sql.startsWith("INSERT INTO QXM.QXM$RP_LOG"))
                out << LogWrite{true, s.params[5].value.toString(), s.params[6].value.toString(), s.params[10].value.toString()};
            else if (s.sql.startsWith("UPDATE QXM.QXM$RP_LOG"))
                out << LogWrite{false, s.params[1].value.toString(), s.params[0].value.toString(), s.params[5].value.toString()};
        }
        return out;
    }
    QStringList statuses() const
    {
        QStringList out;
        for (const LogWrite& w : logWrites()) out << w.status;
        return out;
    }
    QString messageOf(const QString& status) const
    {
        QString m;
        for (const LogWrite& w : logWrites())
            if (w.status == status) m = w.errMsg;
        return m;
    }
};

TEST(Engine, RunsBindsLimitsAndDmlOnOracleAndRecordsEachOutcomeOnce)
{
    Rig r;
    r.targets[0]->onPattern("^SELECT PREV_SQL_ID").rows({"PREV_SQL_ID", "PREV_CHILD_NUMBER"}, {{"tobe1", "0"}});
    r.targets[0]->onPattern("FROM V\\$SQL WHERE").rows({"E", "EL", "CPU", "BG", "DR", "RP", "PHV", "PC", "F"},
                                                      {{"2", "4000", "3000", "50", "1", "8", "999", "1", "4"}});
    Engine e(r.cfg, r.factory());
    EXPECT_EQ(e.connectAndRun(), ExitDone);

    // Binds by position: a repeated name takes its first value, uncaptured is NULL, dates by DT_FMT.
    const auto& sent = r.targets[0]->statements();
    QList<test::Sent> runs;
    for (const auto& s : sent)
        if (s.sql.startsWith("SELECT * FROM T")) runs << s;
    ASSERT_EQ(runs.size(), 2);   // RUN_CNT
    const db::Params& p = runs[0].params;
    ASSERT_EQ(p.size(), 4);
    EXPECT_EQ(p[0].value.toString(), "10");
    EXPECT_EQ(p[0].type, db::ParamType::Number);
    EXPECT_TRUE(p[1].value.isNull());
    EXPECT_EQ(p[2].value.toString(), "10");
    EXPECT_EQ(p[3].value.toDateTime(), QDateTime(QDate(2024, 2, 3), QTime(0, 0)));
    EXPECT_EQ(r.targets[0]->fetchLimits().maxRows, 100);
    EXPECT_TRUE(r.targets[0]->sqlTexts().contains("ALTER SESSION SET CURRENT_SCHEMA = APP"));
    EXPECT_TRUE(r.targets[0]->sqlTexts().contains(
        "SELECT EXECUTIONS, ELAPSED_TIME, CPU_TIME, BUFFER_GETS, DISK_READS, ROWS_PROCESSED, PLAN_HASH_VALUE, PARSE_CALLS, "
        "FETCHES FROM V$SQL WHERE SQL_ID = ? AND CHILD_NUMBER = ?"));
    // DML runs in a transaction that is rolled back, each run.
    EXPECT_EQ(r.targets[0]->rollbacks(), 2);
    EXPECT_EQ(r.targets[0]->commits(), 0);

    // One repository transaction per outcome: AS-IS row, run row.
    EXPECT_EQ(r.repSql("UPDATE QXM.QXM$SQL SET").size(), 2);
    const QStringList runRows = r.repSql("INSERT INTO QXM.QXM$SQL_RUN");
    ASSERT_EQ(runRows.size(), 2);
    EXPECT_EQ(r.rep->commits(), 2);
    for (const auto& s : r.rep->statements()) {
        if (!s.sql.startsWith("INSERT INTO QXM.QXM$SQL_RUN")) continue;
        QMap<QString, QString> v;
        for (const auto& x : s.params) v.insert(x.name, x.value.toString());
        EXPECT_EQ(v["CLIENT_ID"], "240101-100000/2");
        EXPECT_TRUE(v["EXEC_ID"].startsWith("240101-1000"));
        EXPECT_EQ(v["TASK_GB"], "TOBE");
        if (v["BF_SQL_ID"] == "s1") {
            EXPECT_EQ(v["SQL_ID"], "tobe1");
            EXPECT_EQ(v["PLAN_HASH_VALUE"], "999");
            EXPECT_EQ(v["BUFGETS_PER_EXEC"].toDouble(), 25);
            EXPECT_EQ(v["TMP_VC1"], "1/!/:A/!/NUMBER/!/10\r\n2/!/:B/!/VARCHAR2(10)/!/\r\n3/!/:A/!/NUMBER/!/10\r\n"
                                    "4/!/:D/!/DATE/!/2024-02-03 00:00:00");
        }
    }
    // Progress rows: SDT never before START_ID and strictly rising; FINISHED last.
    const QStringList st = r.statuses();
    EXPECT_EQ(st.first(), "DB CONN");
    EXPECT_EQ(st.last(), "FINISHED");
    EXPECT_TRUE(st.contains("GET_LIST") && st.contains("END"));
    QString last;
    for (const auto& s : r.rep->statements()) {
        if (!s.sql.startsWith("INSERT INTO QXM.QXM$RP_LOG")) continue;
        const QString sdt = s.params[6].value.toString();
        EXPECT_GE(sdt, QString("240101-100000"));
        EXPECT_GT(sdt, last);
        last = sdt;
    }
}

TEST(Engine, AlreadyRecordedByTheRunIsDroppedAndWarmUpWritesNoRunRow)
{
    Rig r;
    r.rep->onPattern("^UPDATE QXM\\.QXM\\$SQL SET").affected(0).once();   // C1 has this START_ID already
    r.cfg.params.warmUp = false;
    Engine e(r.cfg, r.factory());
    EXPECT_EQ(e.connectAndRun(), ExitDone);
    EXPECT_EQ(r.repSql("INSERT INTO QXM.QXM$SQL_RUN").size(), 1);
    EXPECT_EQ(r.rep->commits(), 1);
    EXPECT_EQ(r.rep->rollbacks(), 1);

    Rig w;
    w.cfg.params.warmUp = true;
    Engine e2(w.cfg, w.factory());
    EXPECT_EQ(e2.connectAndRun(), ExitDone);
    EXPECT_TRUE(w.repSql("INSERT INTO QXM.QXM$SQL_RUN").isEmpty());
    for (const auto& s : w.rep->statements()) {
        if (!s.sql.startsWith("UPDATE QXM.QXM$SQL SET")) continue;
        EXPECT_TRUE(s.params[3].value.isNull());                                     // TOBE_EXEC_RST
        EXPECT_TRUE(s.params[4].value.toString().startsWith("[WarmUp Mode]"));       // TOBE_EXEC_DESC
    }
}

TEST(Engine, LostTargetReconnectsAndRerunsOnceElseUnloads)
{
    Rig r;
    r.targets[0]->onPattern("^SELECT \\* FROM T").lost();
    r.targets << std::make_shared<ScriptedConnection>();
    Engine e(r.cfg, r.factory());
    EXPECT_EQ(e.connectAndRun(), ExitDone);
    EXPECT_EQ(e.counts().err, 0);
    const QStringList st = r.statuses();
    EXPECT_GE(st.count("DB CONN"), 2);
    EXPECT_EQ(st.last(), "FINISHED");
    EXPECT_EQ(r.repSql("INSERT INTO QXM.QXM$SQL_RUN").size(), 2);

    Rig gone;
    gone.targets[0]->onPattern("^SELECT \\* FROM T").lost();
    auto dead = std::make_shared<ScriptedConnection>();
    dead->openFails = true;
    gone.targets << dead;
    Engine e2(gone.cfg, gone.factory());
    EXPECT_EQ(e2.connectAndRun(), ExitTargetLost);
    EXPECT_EQ(gone.statuses().last(), "UNLOAD");
    EXPECT_TRUE(gone.repSql("INSERT INTO QXM.QXM$SQL_RUN").isEmpty());
    EXPECT_TRUE(gone.messageOf("UNLOAD").startsWith("ERROR")) << qPrintable(gone.messageOf("UNLOAD"));
}

TEST(Engine, LockedRepositoryIsRetriedWithoutLosingTheResult)
{
    Rig r;
    r.rep->onPattern("^INSERT INTO QXM\\.QXM\\$SQL_RUN").error(5, "database is locked").once();
    r.rep->onPattern("^INSERT INTO QXM\\.QXM\\$RP_LOG").error(5, "database is locked").once();
    Engine e(r.cfg, r.factory());
    EXPECT_EQ(e.connectAndRun(), ExitDone);
    EXPECT_EQ(r.repSql("INSERT INTO QXM.QXM$SQL_RUN").size(), 3);   // one refused, then both recorded
    EXPECT_EQ(r.rep->commits(), 2);
    EXPECT_EQ(r.statuses().first(), "DB CONN");
}

TEST(Engine, NonOracleTargetSkipsOracleStepsAndNoDataEndsFinished)
{
    Rig r;
    r.cfg.params.cnT.alias = "Driver=SQLite3;Database=/x.db";
    Engine e(r.cfg, r.factory());
    EXPECT_EQ(e.connectAndRun(), ExitDone);
    for (const QString& s : r.targets[0]->sqlTexts())
        EXPECT_FALSE(s.contains("V$") || s.startsWith("ALTER SESSION")) << s.toStdString();
    EXPECT_TRUE(e.notes().first().contains("skipped"));

    Rig empty;
    empty.rep->clearStatements();
    empty.cfg.job.query = "SELECT NOTHING";
    empty.rep->on("SELECT NOTHING").rows(kCols, {});
    Engine e2(empty.cfg, empty.factory());
    EXPECT_EQ(e2.connectAndRun(), ExitDone);
    const QStringList st = empty.statuses();
    EXPECT_EQ(st.mid(st.size() - 2), QStringList({"NO_DATA", "FINISHED"}));
}

// A text that runs once in the process goes to the target as single use (no prepared statement left to
// free); one that comes again, in the list (the same text once line ends are made alike) or by RUN_CNT,
// is kept, and so are the engine's own statements on the target.
TEST(Engine, OnlyATextRunOnceInTheProcessGoesAsSingleUse)
{
    for (const char* runCnt : {"1", "2"}) {
        SCOPED_TRACE(runCnt);
        Rig r(false);
        r.cfg.params.option["RUN_CNT"] = runCnt;
        r.cfg.params.option["CONV_NL_YN"] = "Y";
        r.rep->onPattern("^SELECT \\* FROM QXM\\.QXM\\$SQL WHERE ROWCHK = 0$")
            .rows(kCols, {{"C1", "s1", "11", "0", "APP", "APP", "select", "SELECT A FROM T", "", "0", "", "5", "", "", ""},
                          {"C2", "s2", "22", "0", "APP", "APP", "select", "SELECT B FROM T", "", "0", "", "5", "", "", ""},
                          {"C3", "s3", "33", "0", "APP", "APP", "select", "SELECT A FROM T", "", "0", "", "5", "", "", ""},
                          {"C4", "s4", "44", "0", "APP", "APP", "select", "SELECT D\nFROM T", "", "0", "", "5", "", "", ""},
                          {"C5", "s5", "55", "0", "APP", "APP", "select", "SELECT D\r\nFROM T", "", "0", "", "5", "", "", ""}});
        Engine e(r.cfg, r.factory());
        EXPECT_EQ(e.connectAndRun(), ExitDone);
        QMap<QString, QList<bool>> sent;
        for (const test::Sent& st : r.targets[0]->statements()) sent[st.sql] << st.singleUse;
        const bool once = QLatin1String(runCnt) == QLatin1String("1");
        const int runs = once ? 1 : 2;
        EXPECT_EQ(sent.take("SELECT A FROM T"), QList<bool>(2 * runs, false));
        EXPECT_EQ(sent.take("SELECT B FROM T"), QList<bool>(runs, once));
        EXPECT_EQ(sent.take("SELECT D\r\nFROM T"), QList<bool>(2 * runs, false));
        for (auto it = sent.cbegin(); it != sent.cend(); ++it)
            EXPECT_FALSE(it.value().contains(true)) << qPrintable(it.key());
        EXPECT_FALSE(sent.isEmpty()) << "the engine's own statements on the target";
    }
}

TEST(Engine, TimeLimitAndBindHelpers)
{
    EXPECT_EQ(qtDateFormat("MM/DD/YYYY HH24:MI:SS"), "MM/dd/yyyy HH:mm:ss");
    EXPECT_EQ(qtDateFormat("DD-MON-RR"), "dd-MMM-yy");
    const QList<BindRow> rows = bindRowsFromLines("1/!/:X/!/VARCHAR2(5)/!/abc\r\n2/!/:Y/!/NUMBER/!/7");
    const db::Params p = bindParams(rows, true, {});
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0].value.toString(), "abc");
    EXPECT_EQ(p[1].type, db::ParamType::Number);
    // Uncaptured without BIND_VAL2NULL: the empty text, not NULL.
    const db::Params q = bindParams({{"1", ":Z", "VARCHAR2", "", false}}, false, {});
    EXPECT_FALSE(q[0].value.isNull());
    EXPECT_EQ(stampOf(stampTime("240229-235959")), "240229-235959");
}

} // namespace

TEST(Engine, CapturedBindsOfTheNextStatementsComeInOneReadAndStayWithTheirStatement)
{
    Rig r(false);
    r.cfg.params.option["RUN_CNT"] = "1";
    r.rep->onPattern("^SELECT \\* FROM QXM\\.QXM\\$SQL WHERE ROWCHK = 0$")
        .rows(kCols, {{"C1", "s1", "11", "0", "APP", "APP", "select", "SELECT 1 FROM T WHERE A = :a", "", "1", "", "5", "", "", ""},
                      {"C2", "s2", "22", "0", "APP", "APP", "select", "SELECT 2 FROM T", "", "0", "", "5", "", "", ""},
                      {"C3", "s3", "33", "0", "APP", "APP", "select", "SELECT 3 FROM T WHERE A = :a", "", "1", "", "5", "", "", ""}});
    r.rep->onPattern("FROM QXM\\.QXM\\$SQL_BIND WHERE CAPTURE_ID IN \\(\\?, \\?\\)")
        .rows({"CAPTURE_ID", "POSITION", "NAME", "DATATYPE_STRING", "VALUE_STRING", "WAS_CAPTURED"},
              {{"C1", "1", ":A", "NUMBER", "7", "YES"}, {"C3", "1", ":A", "NUMBER", "8", "YES"}});
    Engine e(r.cfg, r.factory());
    EXPECT_EQ(e.connectAndRun(), ExitDone);

    QList<test::Sent> reads;
    for (const auto& s : r.rep->statements())
        if (s.sql.contains("QXM$SQL_BIND")) reads << s;
    ASSERT_EQ(reads.size(), 1);
    ASSERT_EQ(reads[0].params.size(), 2);   // the statements without binds are not asked for
    EXPECT_EQ(reads[0].params[0].value.toString(), "C1");
    EXPECT_EQ(reads[0].params[1].value.toString(), "C3");
    QMap<QString, db::Params> sent;
    for (const auto& s : r.targets[0]->statements())
        if (s.sql.startsWith("SELECT ")) sent.insert(s.sql, s.params);
    EXPECT_EQ(sent.value("SELECT 1 FROM T WHERE A = :a").value(0).value.toString(), "7");
    EXPECT_TRUE(sent.value("SELECT 2 FROM T").isEmpty());
    EXPECT_EQ(sent.value("SELECT 3 FROM T WHERE A = :a").value(0).value.toString(), "8");
}

namespace {

// Stops an engine that would otherwise never end, so that a hang shows as a failure.
struct StopAfter {
    QTimer t;
    StopAfter(Engine& e, int ms)
    {
        t.setSingleShot(true);
        QObject::connect(&t, &QTimer::timeout, &t, [&e] { e.requestStop(); });
        t.start(ms);
    }
};

} // namespace

// A result the repository refuses (not locked, not lost) is counted, its message kept in the progress
// row, and the run goes on to FINISHED instead of retrying it for ever.
TEST(Engine, ARefusedResultIsCountedWithItsMessageAndTheRunGoesOn)
{
    Rig r;
    r.rep->onPattern("^INSERT INTO QXM\\.QXM\\$SQL_RUN").error(12899, "ORA-12899: value too large for column \"QXM\".\"QXM$SQL_RUN\".\"TMP_VC1\" (actual: 4012, maximum: 4000)");
    Engine e(r.cfg, r.factory());
    StopAfter dog(e, 5000);
    EXPECT_EQ(e.connectAndRun(), ExitDone);
    EXPECT_EQ(e.counts().exeErr, 2);
    EXPECT_EQ(e.counts().err, 0);
    EXPECT_EQ(r.statuses().last(), "FINISHED");
    EXPECT_EQ(r.repSql("INSERT INTO QXM.QXM$SQL_RUN").size(), 2);   // each tried once
    EXPECT_EQ(r.rep->commits(), 0);
    EXPECT_EQ(r.rep->rollbacks(), 2);
    EXPECT_EQ(r.messageOf("RUNNED"),
              "ERROR : result of C2 not recorded : ORA-12899: value too large for column \"QXM\".\"QXM$SQL_RUN\".\"TMP_VC1\" "
              "(actual: 4012, maximum: 4000)");
    EXPECT_EQ(r.messageOf("FINISHED"), "ERROR : 0 of 2 statements failed, 2 not run, stopped or not recorded");
}

// The repository's server restarts while results are written: a write that met the lost session is
// written again on a new one, and a commit whose answer was lost is checked before writing again, so
// every result is recorded once and none counts as not recorded.
TEST(Engine, ALostRepositoryIsReconnectedAndEachResultRecordedOnce)
{
    Rig r;
    r.rep->onPattern("^INSERT INTO QXM\\.QXM\\$SQL_RUN").lost().error(1, "FATAL:  terminating connection due to administrator command", "57P01").once();
    auto second = std::make_shared<ScriptedConnection>(), third = std::make_shared<ScriptedConnection>();
    second->commitThenLose = true;   // C1's result is in, but its commit's answer never arrives
    third->onPattern("^UPDATE QXM\\.QXM\\$SQL SET").affected(0).once();   // ... as the new session finds
    QList<db::ConnectionPtr> made{r.rep, r.targets[0], second, third};
    int next = 0;
    Engine e(r.cfg, [&]() -> db::ConnectionPtr { return made.value(next++, third); });
    StopAfter dog(e, 5000);
    EXPECT_EQ(e.connectAndRun(), ExitDone);
    EXPECT_EQ(e.counts().exeErr, 0);
    EXPECT_EQ(e.counts().ok, 2);
    EXPECT_EQ(r.rep->commits(), 0);
    EXPECT_EQ(second->commits(), 1);
    auto runRows = [](const ScriptedConnection& cn) {
        QStringList ids;
        for (const auto& s : cn.statements())
            if (s.sql.startsWith("INSERT INTO QXM.QXM$SQL_RUN"))
                for (const auto& x : s.params)
                    if (x.name == "BF_SQL_ID") ids << x.value.toString();
        return ids;
    };
    EXPECT_EQ(runRows(*second), QStringList{"s1"});
    EXPECT_EQ(runRows(*third), QStringList{"s2"}) << "s1 is not written a second time";
    EXPECT_EQ(third->commits(), 1);
    EXPECT_EQ(e.notes().filter("Already recorded by this run: C1").size(), 1);
}

// A DML statement whose transaction the target will not begin is not run in autocommit (its change
// would stay): it fails with the reason. A session lost at that point is regained and the statement run.
TEST(Engine, DmlRunsOnlyInsideATransaction)
{
    for (const bool lost : {false, true}) {
        Rig r;
        r.targets[0]->beginRefusal = lost ? db::Error{-1, "The connection to the database was lost.", "08S01"}
                                          : db::Error{1, "ERROR: cannot begin a transaction here", "25000"};
        r.targets << std::make_shared<ScriptedConnection>();
        Engine e(r.cfg, r.factory());
        StopAfter dog(e, 5000);
        EXPECT_EQ(e.connectAndRun(), ExitDone) << lost;
        EXPECT_FALSE(r.targets[0]->sqlTexts().contains("UPDATE T SET A = 1")) << lost;
        EXPECT_EQ(r.targets[1]->sqlTexts().count("UPDATE T SET A = 1"), lost ? 2 : 0);
        EXPECT_EQ(e.counts().err, lost ? 0 : 1);
        EXPECT_EQ(r.targets[lost ? 1 : 0]->commits(), 0);
        EXPECT_EQ(r.repSql("INSERT INTO QXM.QXM$SQL_RUN").size(), 2) << lost;
    }
}

// A transaction of a DML statement that the target will not roll back (or begin) ends its session: a
// driver that lost track of its transaction (SQLite's, after an interrupted statement) would let every
// later DML commit at once. The session is ended, the server rolling back what is open, a new one is
// opened, the statement's outcome is recorded with the reason, and the run goes on: no DML ever commits.
TEST(Engine, AFailedRollbackOrBeginEndsTheTargetSessionAndNoDmlCommits)
{
    const char* const ended = "the target session was ended and a new one opened";
    const struct {
        const char* name;
        std::function<void(ScriptedConnection&)> set;
        const char* rst;
        QString desc;           // of C1; TM_STOP is checked apart
        bool ran;               // C1 reached the target
    } cases[] = {
        {"rollback after a success fails", [](ScriptedConnection& t) { t.failNextRollback(1, "cannot rollback - no transaction is active"); },
         "SUCCESS", QString("ROLLBACK failed (cannot rollback - no transaction is active); ") + ended, true},
        {"rollback after a failure fails",
         [](ScriptedConnection& t) {
             t.on("UPDATE T SET A = 1").error(19, "UNIQUE constraint failed: T.A").once();
             t.failNextRollback(1, "cannot rollback - no transaction is active");
         },
         "ERROR", QString("UNIQUE constraint failed: T.A; ROLLBACK failed (cannot rollback - no transaction is active); ") + ended, true},
        {"rollback after a time-limit cut fails",
         [](ScriptedConnection& t) {
             t.on("UPDATE T SET A = 1").lasts(20000).once();
             t.failNextRollback(1, "cannot rollback - no transaction is active");
         },
         "SUCCESS", QString("Stopped early: 200/*/TM_RATIO; ROLLBACK failed (cannot rollback - no transaction is active); ") + ended,
         true},
        {"begin fails", [](ScriptedConnection& t) { t.beginRefusal = {1, "ERROR: cannot begin a transaction here", "25000"}; },
         "ERROR", QString("ERROR: cannot begin a transaction here; BEGIN failed; ") + ended, false},
        // The session lost under the rollback (a server restart): the server rolls back, the statement's own
        // outcome stands, and the run goes on on a new session as after any loss.
        {"rollback lost with its session",
         [](ScriptedConnection& t) { t.failNextRollback(3113, "ORA-03113: end-of-file on communication channel"); }, "SUCCESS",
         QString(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r(false);
        r.cfg.params.option["RUN_CNT"] = "1";
        r.cfg.params.option["MAX_RATIO"] = "40";   // C1's AS-IS time is 5 ms: 200 ms
        r.cfg.params.cnT.alias = "Driver=SQLite3;Database=/x.db";
        r.rep->onPattern("^SELECT \\* FROM QXM\\.QXM\\$SQL WHERE ROWCHK = 0$")
            .rows(kCols, {{"C1", "s1", "11", "0", "APP", "APP", "update", "UPDATE T SET A = 1", "", "0", "", "5", "", "", ""},
                          {"C2", "s2", "22", "0", "APP", "APP", "select", "SELECT 2 FROM T", "", "0", "", "5", "", "", ""},
                          {"C3", "s3", "33", "0", "APP", "APP", "update", "UPDATE T SET A = 3", "", "0", "", "5", "", "", ""}});
        ScriptedConnection& t = *r.targets[0];   // every session of the target is this one, opened anew
        c.set(t);
        Engine e(r.cfg, r.factory());
        StopAfter dog(e, 10000);
        EXPECT_EQ(e.connectAndRun(), ExitDone);
        EXPECT_EQ(r.statuses().last(), "FINISHED");
        EXPECT_EQ(t.committedAtOnce(), 0) << "a DML statement took effect on the target";
        EXPECT_EQ(t.opens(), 2) << "the session was not ended and opened anew";
        EXPECT_EQ(t.commits(), 0);
        EXPECT_EQ(t.sqlTexts().count("UPDATE T SET A = 1"), c.ran ? 1 : 0);
        EXPECT_EQ(t.sqlTexts().count("UPDATE T SET A = 3"), 1);
        EXPECT_EQ(t.rollbacks(), 1) << "C3 rolled back on the new session";
        EXPECT_EQ(t.transactionDepth(), 0);
        QMap<QString, QMap<QString, QString>> rows;
        for (const test::Sent& s : r.rep->statements()) {
            if (!s.sql.startsWith("UPDATE QXM.QXM$SQL SET")) continue;
            QMap<QString, QString> v;
            for (const db::Param& p : s.params) v.insert(p.name, p.value.toString());
            rows.insert(v["CAPTURE_ID"], v);
        }
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows["C1"]["TOBE_EXEC_RST"], c.rst);
        const QString desc = rows["C1"]["TOBE_EXEC_DESC"];
        if (c.desc.contains('*')) {
            EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(c.desc).replace("\\*", "[0-9]+") + "$").match(desc).hasMatch())
                << qPrintable(desc);
            EXPECT_TRUE(rows["C1"]["TM_STOP"].startsWith("200/")) << qPrintable(rows["C1"]["TM_STOP"]);
            EXPECT_TRUE(rows["C1"]["TM_STOP"].endsWith("/TM_RATIO")) << qPrintable(rows["C1"]["TM_STOP"]);
        } else {
            EXPECT_EQ(desc, c.desc);
        }
        for (const char* other : {"C2", "C3"}) {
            EXPECT_EQ(rows[other]["TOBE_EXEC_RST"], "SUCCESS") << other;
            EXPECT_EQ(rows[other]["TOBE_EXEC_DESC"], "") << other;
        }
    }
}

// Bind lines longer than the run row's TMP_VC1 (4000 bytes) are cut to it and say so.
TEST(Engine, BindLinesAreCutToTheirColumnWithAMarker)
{
    Rig r(false);
    r.cfg.params.option["RUN_CNT"] = "1";
    QStringList lines;
    for (int i = 1; i <= 60; ++i) lines << QStringLiteral("%1/!/:B%1/!/VARCHAR2(100)/!/%2").arg(i).arg(QString(30, u'값'));
    r.rep->onPattern("^SELECT \\* FROM QXM\\.QXM\\$SQL WHERE ROWCHK = 0$")
        .rows(kCols, {{"C1", "s1", "11", "0", "APP", "APP", "select", "SELECT 1 FROM T", "", "0", "TUNE_SQL", "5", "", lines.join("\r\n"), ""}});
    Engine e(r.cfg, r.factory());
    EXPECT_EQ(e.connectAndRun(), ExitDone);
    QString shown;
    for (const auto& s : r.rep->statements())
        if (s.sql.startsWith("INSERT INTO QXM.QXM$SQL_RUN"))
            for (const auto& p : s.params)
                if (p.name == "TMP_VC1") shown = p.value.toString();
    EXPECT_LE(shown.toUtf8().size(), 4000);
    EXPECT_GT(shown.toUtf8().size(), 3990);
    EXPECT_TRUE(shown.endsWith(" ...[cut]")) << qPrintable(shown.right(20));
    EXPECT_TRUE(shown.startsWith(lines[0] + "\r\n" + lines[1]));
}

TEST(Engine, TextsFitTheirColumnInBytes)
{
    const struct { QString text; int max; QString marker; QString expected; } cases[] = {
        {"abc", 3, " ...[cut]", "abc"},                       // fits: unchanged
        {"abcdefghijklmnop", 12, " ...[cut]", "abc ...[cut]"},
        {"가나다라", 8, "", "가나"},                             // three bytes a character: no half character
        {"가나다라", 11, "..", "가나다.."},
        {"", 0, "x", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(fitBytes(c.text, c.max, c.marker), c.expected) << qPrintable(c.text);
}

// Every stamp the run writes lies within its wall-clock time: not before its start, never more than a
// second after the clock. The newest progress row of the process is the last state.
TEST(Engine, StampsFollowTheClockAndTheNewestRowIsTheLastState)
{
    Rig r;
    QDateTime now(QDate(2024, 1, 1), QTime(10, 0, 5));
    QDateTime latest = now;
    r.cfg.clock = [&] {
        now = now.addMSecs(40);
        latest = now;
        return now;
    };
    Engine e(r.cfg, r.factory());
    EXPECT_EQ(e.connectAndRun(), ExitDone);
    const QString first = "240101-100005", last = stampOf(latest.addSecs(1));
    QStringList stamps;
    for (const auto& w : r.logWrites()) stamps << w.sdt;
    for (const auto& s : r.rep->statements()) {
        for (const auto& p : s.params)
            if ((p.name == "SNAP_DT" || p.name == "TOBE_EXEC_DT") && s.sql.contains("QXM$SQL")) stamps << p.value.toString();
    }
    ASSERT_FALSE(stamps.isEmpty());
    for (const QString& st : stamps) {
        EXPECT_GE(st, first);
        EXPECT_LE(st, last);
    }
    // One row per process and second: a second's later states update its row.
    QSet<QString> inserted;
    for (const auto& w : r.logWrites()) {
        if (!w.insert) continue;
        EXPECT_FALSE(inserted.contains(w.sdt)) << qPrintable(w.sdt);
        inserted.insert(w.sdt);
    }
    EXPECT_EQ(r.logWrites().last().status, "FINISHED");
}

// The END row and the FINISHED row after it count every failure of the partition: statements that
// failed, statements not run, and what an earlier life of the process recorded.
TEST(Engine, EndCountsEveryFailureAcrossRestarts)
{
    const QStringList before{"CAPTURE_ID", "TOBE_EXEC_RST", "TOBE_EXEC_DESC", "TM_STOP"};
    const struct {
        const char* name;
        QList<QStringList> recorded;     // rows an earlier life wrote for this process's tag
        bool failTarget;                 // C2 fails on the target
        bool bindError;                  // C1 cannot be run: binds need Oracle
        const char* end;
    } cases[] = {
        {"all well", {}, false, false, ""},
        {"one failure", {}, true, false, "ERROR : 1 of 2 statements failed, 0 not run, stopped or not recorded"},
        {"only not run", {}, false, true, "ERROR : 0 of 2 statements failed, 1 not run, stopped or not recorded"},
        {"failure before the restart", {{"C1", "ERROR", "ORA-00942: table or view does not exist", "0/0/NA"}}, true, false,
         "ERROR : 2 of 2 statements failed, 0 not run, stopped or not recorded"},
        {"time limit before the restart", {{"C1", "SUCCESS", "Stopped early: 30000/30001/MAX_TM", "30000/30001/MAX_TM"}}, false,
         false, "ERROR : 0 of 2 statements failed, 1 not run, stopped or not recorded"},
        {"success before the restart", {{"C1", "SUCCESS", "", "0/0/NA"}}, false, false, ""},
    };
    for (const auto& c : cases) {
        Rig r(false);
        r.cfg.params.option["RUN_CNT"] = "1";
        r.cfg.params.cnT.alias = "Driver=SQLite3;Database=/x.db";   // not Oracle
        r.rep->onPattern("^SELECT \\* FROM QXM\\.QXM\\$SQL WHERE ROWCHK = 0$")
            .rows(kCols, {{"C1", "s1", "11", "0", "APP", "APP", "select", "SELECT 1 FROM T", c.bindError ? "BEEF" : "", "0", "", "5", "", "", ""},
                          {"C2", "s2", "22", "0", "APP", "APP", "select", "SELECT 2 FROM T", "", "0", "", "5", "", "", ""}});
        r.rep->on("SELECT CAPTURE_ID, TOBE_EXEC_RST, TOBE_EXEC_DESC, TM_STOP FROM QXM.QXM$SQL WHERE CLIENT_ID = ?").rows(before, c.recorded);
        if (c.failTarget) r.targets[0]->on("SELECT 2 FROM T").error(942, "ORA-00942: table or view does not exist");
        Engine e(r.cfg, r.factory());
        EXPECT_EQ(e.connectAndRun(), ExitDone) << c.name;
        EXPECT_EQ(r.messageOf("END"), QString::fromUtf8(c.end)) << c.name;
        EXPECT_EQ(r.messageOf("FINISHED"), QString::fromUtf8(c.end)) << c.name;
        EXPECT_EQ(r.statuses().last(), "FINISHED") << c.name;
        // What the earlier life recorded is not run again.
        bool ranC1 = false;
        for (const QString& t : r.targets[0]->sqlTexts()) ranC1 = ranC1 || t == "SELECT 1 FROM T";
        EXPECT_EQ(ranC1, c.recorded.isEmpty() && !c.bindError) << c.name;
    }
}

// Results of a live or AWR source are looked up by the run row's indexed link columns, not by a text
// cut out of every row of the table.
TEST(Engine, LiveResultsAreLookedUpByAnIndexedKey)
{
    Rig r(false);
    r.cfg.params.option["RUN_CNT"] = "1";
    r.rep->onPattern("^SELECT \\* FROM QXM\\.QXM\\$SQL WHERE ROWCHK = 0$")
        .rows(kCols, {{"P1:[REAL]:[REAL]:REAL:240101-100000:1:s1:11:0:APP", "s1", "11", "0", "APP", "APP", "select", "SELECT 1 FROM T",
                       "", "0", "[REAL]", "5", "REAL", "", ""}});
    Engine e(r.cfg, r.factory());
    EXPECT_EQ(e.connectAndRun(), ExitDone);
    QList<test::Sent> lookups;
    for (const auto& s : r.rep->statements())
        if (s.sql.startsWith("SELECT COUNT(*) FROM QXM.QXM$SQL_RUN")) lookups << s;
    ASSERT_EQ(lookups.size(), 1);
    EXPECT_EQ(lookups[0].sql, "SELECT COUNT(*) FROM QXM.QXM$SQL_RUN WHERE BF_SQL_ID = ? AND BF_PLAN_HASH_VALUE = ? "
                              "AND SUBSTR(EXEC_ID, 15) = ? AND CLIENT_ID LIKE ?");
    QStringList values;
    for (const auto& p : lookups[0].params) values << p.value.toString();
    EXPECT_EQ(values, QStringList({"s1", "11", "P1:[REAL]:[REAL]:REAL:240101-100000:1:s1:11:0:APP", "240101-100000/%"}));
    EXPECT_EQ(r.repSql("INSERT INTO QXM.QXM$SQL_RUN").size(), 1);
}

// A repository that refuses the connection: after the first attempts the process gives up, says why in
// its run-state file and ends with its failure code.
TEST(Engine, AnUnreachableRepositoryEndsWithItsReasonInTheRunState)
{
    QTemporaryDir dir;
    Rig r;
    r.cfg.tempDir = dir.path();
    int tries = 0;
    auto factory = [&]() -> db::ConnectionPtr {
        ++tries;
        auto cn = std::make_shared<ScriptedConnection>();
        cn->openFails = true;
        return cn;
    };
    Engine e(r.cfg, factory);
    EXPECT_EQ(e.connectAndRun(), ExitRepository);
    EXPECT_EQ(e.failure(), ExitRepository);
    EXPECT_EQ(tries, 3);   // the first try and one per back-off step
    const RunState st = readRunState(dir.path(), 2);
    ASSERT_TRUE(st.valid);
    EXPECT_EQ(st.exitCode, ExitRepository);
    EXPECT_EQ(st.startId, "240101-100000");
    EXPECT_EQ(st.reason, "ERROR : repository not reached : ORA-12154: TNS:could not resolve the connect identifier specified");
}

// A parameter text that cannot run is refused before anything is opened, naming the field.
TEST(Engine, AParameterTextWithoutARunIdentifierOrPartitionCountIsRefused)
{
    const struct { const char* key; const char* value; const char* message; } cases[] = {
        {"START_ID", "", "START_ID is empty in the parameter text: the run has no identifier to record under."},
        {"START_ID", "   ", "START_ID is empty in the parameter text: the run has no identifier to record under."},
        {"PART_CNT", "abc", "PART_CNT is not a whole number of 1 or more in the parameter text: \"abc\"."},
        {"PART_CNT", "0", "PART_CNT is not a whole number of 1 or more in the parameter text: \"0\"."},
        {"PART_CNT", "2.5", "PART_CNT is not a whole number of 1 or more in the parameter text: \"2.5\"."},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        Rig r;
        r.cfg.tempDir = dir.path();
        r.cfg.params.option[c.key] = c.value;
        EXPECT_EQ(paramProblem(r.cfg.params), QString::fromUtf8(c.message)) << c.key << c.value;
        Engine e(r.cfg, r.factory());
        EXPECT_EQ(e.connectAndRun(), ExitBadJob) << c.key << c.value;
        EXPECT_EQ(r.made, 0) << c.key << c.value;   // nothing opened, nothing written
        EXPECT_EQ(readRunState(dir.path(), 2).reason, QString::fromUtf8(c.message));
    }
    Rig fine;
    EXPECT_EQ(paramProblem(fine.cfg.params), "");
}

// A statement counts once its result is in the repository: a result the repository refuses counts as
// not recorded only (not also as run), and one still unwritten when the run is stopped while the
// repository is out of reach counts as nothing, so that a restart runs it.
TEST(Engine, AResultNotInTheRepositoryIsNotCountedAsRun)
{
    Rig refused;
    refused.rep->onPattern("^INSERT INTO QXM\\.QXM\\$SQL_RUN").error(1400, "ORA-01400: cannot insert NULL into (\"QXM\".\"QXM$SQL_RUN\".\"SQL_ID\")");
    Engine e(refused.cfg, refused.factory());
    StopAfter dog(e, 5000);
    EXPECT_EQ(e.connectAndRun(), ExitDone);
    EXPECT_EQ(e.counts().ok, 0);
    EXPECT_EQ(e.counts().err, 0);
    EXPECT_EQ(e.counts().exeErr, 2);
    EXPECT_EQ(e.counts().done, 2);

    Rig gone;
    gone.rep->onPattern("^INSERT INTO QXM\\.QXM\\$SQL_RUN").lost();
    auto dead = std::make_shared<ScriptedConnection>();
    dead->openFails = true;
    QList<db::ConnectionPtr> made{gone.rep, gone.targets[0]};
    int next = 0;
    Engine e2(gone.cfg, [&]() -> db::ConnectionPtr { return made.value(next++, dead); });
    StopAfter stop(e2, 200);
    EXPECT_EQ(e2.connectAndRun(), ExitStopped);
    EXPECT_EQ(e2.counts().done, 0);
    EXPECT_EQ(e2.counts().ok, 0);
    EXPECT_EQ(e2.counts().exeErr, 0);
    EXPECT_EQ(gone.rep->commits(), 0);
}

namespace {

// Stops the engine from another thread, as the kestrun window does, after ms.
struct StopFromAnotherThread {
    std::thread t;
    StopFromAnotherThread(Engine& e, int ms) : t([&e, ms] {
        QThread::msleep(ms);
        e.requestStop();
    }) {}
    ~StopFromAnotherThread() { t.join(); }
};

bool recordedRun(const Rig& r, const QString& capture)
{
    for (const test::Sent& s : r.rep->statements())
        if (s.sql.startsWith("INSERT INTO QXM.QXM$SQL_RUN"))
            for (const db::Param& p : s.params)
                if (p.name == "EXEC_ID" && p.value.toString().endsWith(capture)) return true;
    return false;
}

} // namespace

// A stop from another thread ends the run at once whatever it is doing: the target statement that runs is
// cancelled, a wait ends. A statement the stop cut is not recorded, so that a restart runs it; one that
// ended before the stop is.
// A stop whose UNLOAD row cannot be written (the repository gone as the stop comes) leaves its reason in
// the run-state file, where the replay window reads it in place of the row.
TEST(Engine, AStopWhoseRowCannotBeWrittenLeavesItsReasonInTheRunState)
{
    QTemporaryDir dir;
    Rig r;
    r.cfg.tempDir = dir.path();
    r.targets[0]->on("SELECT * FROM T WHERE A = :a AND B = :b AND C = :a AND D = :d").lasts(20000);
    Engine e(r.cfg, r.factory());
    std::thread stopper([&] {
        QThread::msleep(300);   // the first statement runs
        r.rep->loseConnection();
        e.requestStop();
    });
    EXPECT_EQ(e.connectAndRun(), ExitStopped);
    stopper.join();
    const RunState st = readRunState(dir.path(), 2);
    ASSERT_TRUE(st.valid);
    EXPECT_EQ(st.exitCode, ExitStopped);
    EXPECT_EQ(st.startId, "240101-100000");
    EXPECT_EQ(st.reason, "Stopped by request after 0 of 2 statements");
}

TEST(Engine, AStopCutsWhatRunsAndLeavesTheStatementItCutToARestart)
{
    const QString first = "SELECT * FROM T WHERE A = :a AND B = :b AND C = :a AND D = :d";
    const struct {
        const char* name;
        std::function<void(Rig&)> set;
        bool firstRecorded;
        const char* unload;
    } cases[] = {
        {"the statement runs", [&](Rig& r) { r.targets[0]->on(first).lasts(20000); }, false,
         "Stopped by request after 0 of 2 statements"},
        {"the second run of the statement runs",
         [&](Rig& r) {
             r.targets[0]->on(first).once();
             r.targets[0]->on(first).lasts(20000);
         },
         false, "Stopped by request after 0 of 2 statements"},
        {"the sleep after a statement", [](Rig& r) { r.cfg.params.option["SLEEP_TM_SQLRUN"] = "20000"; }, true,
         "Stopped by request after 1 of 2 statements"},
        {"a reconnect's back-off",
         [](Rig& r) {
             r.targets[0]->onPattern("^SELECT \\* FROM T").lost();
             auto dead = std::make_shared<ScriptedConnection>();
             dead->openFails = true;
             r.targets << dead;
             r.cfg.reconnectBackoffMs = {20000};
         },
         false, "Stopped by request after 0 of 2 statements"},
        // The stop ends a repository write that waits (a row another session holds locked) as it ends a
        // target statement; the result it would have written is left to the restart.
        {"a result's write waiting for a lock",
         [](Rig& r) { r.rep->onPattern("^INSERT INTO QXM\\.QXM\\$SQL_RUN").lasts(20000); }, false,
         "Stopped by request after 0 of 2 statements"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        c.set(r);
        Engine e(r.cfg, r.factory());
        QElapsedTimer t;
        t.start();
        int code = -1;
        {
            StopFromAnotherThread stop(e, 300);
            code = e.connectAndRun();
        }
        EXPECT_LT(t.elapsed(), 1500);
        EXPECT_EQ(code, ExitStopped);
        // C1's result is in the repository only where it ended before the stop (a write the stop cut was
        // sent, never committed); C2's was never sent.
        EXPECT_EQ(r.rep->commits(), c.firstRecorded ? 1 : 0);
        EXPECT_FALSE(recordedRun(r, "C2"));
        EXPECT_EQ(r.statuses().last(), "UNLOAD");
        EXPECT_EQ(r.messageOf("UNLOAD"), QString::fromUtf8(c.unload));
        EXPECT_EQ(r.targets[0]->transactionDepth(), 0) << "DML left in a transaction";
    }

    // Paused, then stopped: the stop ends the pause at once.
    Rig paused;
    Engine e(paused.cfg, paused.factory());
    e.setPaused(true);
    QElapsedTimer t;
    t.start();
    {
        StopFromAnotherThread stop(e, 300);
        EXPECT_EQ(e.connectAndRun(), ExitStopped);
    }
    EXPECT_LT(t.elapsed(), 1500);
    EXPECT_TRUE(paused.statuses().contains("PAUSE"));
    EXPECT_EQ(paused.messageOf("UNLOAD"), "Stopped by request after 0 of 2 statements");
}

// A statement that runs past its time limit is cut there and recorded as stopped early, with the limit
// and the time it ran; the run goes on.
TEST(Engine, ATimeLimitCutsTheStatementAndTheRunGoesOn)
{
    Rig r;
    r.cfg.params.option["RUN_CNT"] = "1";
    r.cfg.params.option["MAX_RATIO"] = "40";   // C1's AS-IS time is 5 ms: 200 ms
    r.targets[0]->on("SELECT * FROM T WHERE A = :a AND B = :b AND C = :a AND D = :d").lasts(20000);
    Engine e(r.cfg, r.factory());
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(e.connectAndRun(), ExitDone);
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(e.counts().exeErr, 1);
    EXPECT_EQ(e.counts().done, 2);
    EXPECT_TRUE(recordedRun(r, "C1"));
    EXPECT_TRUE(recordedRun(r, "C2"));
    QString tmStop;
    for (const test::Sent& s : r.rep->statements()) {
        if (!s.sql.startsWith("UPDATE QXM.QXM$SQL SET")) continue;
        QMap<QString, QString> v;
        for (const db::Param& p : s.params) v.insert(p.name, p.value.toString());
        if (v["CAPTURE_ID"] == "C1") tmStop = v["TM_STOP"];
    }
    const QStringList parts = tmStop.split('/');
    ASSERT_EQ(parts.size(), 3) << qPrintable(tmStop);
    EXPECT_EQ(parts[0], "200");
    EXPECT_GE(parts[1].toInt(), 200);
    EXPECT_LT(parts[1].toInt(), 1500);
    EXPECT_EQ(parts[2], "TM_RATIO");
}

// A target whose server is away when the process starts (restarting, not listening yet) is waited for
// with the back-off of a lost one; a login it refuses, or an alias the client cannot resolve, ends the
// process at once with its reason.
TEST(Engine, ATargetAwayAtTheStartIsWaitedForARefusedLoginIsNot)
{
    const struct {
        const char* name;
        qint64 number;
        const char* state;
        const char* text;
        bool waited;
    } cases[] = {
        {"PostgreSQL not listening", 101, "08001",
         "connection to server at \"127.0.0.1\", port 5432 failed: Connection refused\n\tIs the server running on that host "
         "and accepting TCP/IP connections?", true},
        {"PostgreSQL starting up", 101, "08001",
         "connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  the database system is starting up", true},
        {"PostgreSQL shutting down", 101, "57P03", "FATAL:  the database system is shutting down", true},
        {"Oracle listener down", 12541, "08001", "ORA-12541: TNS:no listener", true},
        {"Oracle instance starting", 1033, "08004", "ORA-01033: ORACLE initialization or shutdown in progress",
         true},
        {"PostgreSQL password refused", 101, "08001",
         "connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  password authentication failed for user \"app\"",
         false},
        {"PostgreSQL database missing", 101, "08001",
         "connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  database \"nodb\" does not exist", false},
        {"Oracle password refused", 1017, "28000", "ORA-01017: invalid username/password; logon denied", false},
        {"Oracle alias unknown", 12154, "08004",
         "ORA-12154: TNS:could not resolve the connect identifier specified", false},
        {"driver missing", 0, "IM002", "Data source name not found and no default driver specified",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        auto away = std::make_shared<ScriptedConnection>();
        away->openFails = true;
        away->openErrNumber = c.number;
        away->openErrState = QString::fromLatin1(c.state);
        away->openErrText = QString::fromUtf8(c.text);
        r.targets = {away, away, r.targets[0]};   // back after two attempts
        r.cfg.reconnectBackoffMs = {1, 1, 1};
        Engine e(r.cfg, r.factory());
        const int code = e.connectAndRun();
        if (c.waited) {
            EXPECT_EQ(code, ExitDone);
            EXPECT_EQ(r.made, 4);   // the repository, two attempts, the target
            EXPECT_EQ(r.statuses().mid(0, 3), QStringList({"DB CONN", "DB CONN", "DB CONN"}));
            EXPECT_EQ(r.logWrites().value(1).errMsg,
                      QStringLiteral("Target not reached; trying again in 0.001 s : ") + QString::fromUtf8(c.text));
            EXPECT_EQ(r.statuses().last(), "FINISHED");
        } else {
            EXPECT_EQ(code, ExitTargetLost);
            EXPECT_EQ(r.made, 2);   // the repository, one attempt
            EXPECT_EQ(r.statuses(), QStringList({"DB CONN", "UNLOAD"}));
            EXPECT_EQ(r.messageOf("UNLOAD"), QStringLiteral("ERROR : target connection failed : ") + QString::fromUtf8(c.text));
        }
    }

    // Away for longer than the back-off: the process gives up after its last attempt.
    Rig gone;
    auto away = std::make_shared<ScriptedConnection>();
    away->openFails = true;
    away->openErrState = "08001";
    away->openErrText = "connection to server at \"127.0.0.1\", port 5432 failed: Connection refused";
    gone.targets = {away};
    gone.cfg.reconnectBackoffMs = {1, 1, 1};
    Engine e(gone.cfg, gone.factory());
    EXPECT_EQ(e.connectAndRun(), ExitTargetLost);
    EXPECT_EQ(gone.made, 5);   // the repository, four attempts
    EXPECT_EQ(gone.statuses().last(), "UNLOAD");
    EXPECT_EQ(gone.messageOf("UNLOAD"),
              "ERROR : target connection failed : connection to server at \"127.0.0.1\", port 5432 failed: Connection refused");
}
