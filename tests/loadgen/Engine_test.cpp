#include "loadgen/Engine.h"
#include "ScriptedConnection.h"
#include "QtPrint.h"

#include <gtest/gtest.h>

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
    QStringList statuses() const
    {
        QStringList out;
        for (const test::Sent& s : rep->statements())
            if (s.sql.startsWith("INSERT INTO QXM.QXM$RP_LOG")) out << s.params[5].value.toString();
        return out;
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
    for (const auto& s : gone.rep->statements())
        if (s.sql.startsWith("INSERT INTO QXM.QXM$RP_LOG") && s.params[5].value == "UNLOAD")
            EXPECT_TRUE(s.params[10].value.toString().startsWith("ERROR"));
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
