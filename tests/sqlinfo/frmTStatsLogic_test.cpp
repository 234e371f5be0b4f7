/*
 * Checks the text functions behind the statistics window, with no connection involved: the live
 * and AWR statements, the snapshot range, the run-time plan condition, the formatting of numbers
 * and report, and the preparation of a statement for EXPLAIN PLAN. The two statistics builders
 * take the same input and return a run text with a ? mark, its parameter and a shown text with
 * literals; toGvViews then works on their result.
 */
#include "sqlinfo/frmTStatsLogic.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

TEST(TStatsSql, LiveAndAwrRunWithTheSqlIdAsParameter)
{
    // The fields are SQL_ID, child number and plan hash. AbC'9 tests two rules at once: it is
    // bound as abc'9 and shown as 'abc''9'.
    const sqlinfo::TStatsInput in{QStringLiteral("AbC'9"), QStringLiteral("2"), QStringLiteral("77")};
    const auto live = sqlinfo::liveTStatsSql(in);
    ASSERT_EQ(live.params.size(), 1);
    EXPECT_EQ(live.params[0].value.toString(), QStringLiteral("abc'9"));
    // Only the SQL_ID is a parameter. Child number and plan hash are written into the text without
    // quotes, so the caller has to make sure they are numbers.
    EXPECT_TRUE(live.run.endsWith(QStringLiteral(
        "from v$sql sp\r\nwhere sql_id = ?\r\n  and child_number = 2\r\n  and plan_hash_value = 77\r\n) \r\n")));
    EXPECT_TRUE(live.shown.endsWith(QStringLiteral(
        "from v$sql sp\r\nwhere sql_id = 'abc''9'\r\n  and child_number = 2\r\n  and plan_hash_value = 77\r\n) \r\n")));
    EXPECT_TRUE(live.shown.startsWith(QStringLiteral("select sql_id, plan_hash_value, sqlstr, \r\n")));

    const auto awr = sqlinfo::awrTStatsSql(in, QStringLiteral("100"), QStringLiteral("120"));
    // The inner query sorts the snapshots newest first, and rownum = 1 outside it keeps the
    // latest. Moved inside, the condition would pick a row before the sort.
    EXPECT_TRUE(awr.shown.contains(QStringLiteral(
        "from dba_hist_sqlstat sp \r\nwhere sql_id = 'abc''9' \r\n  and plan_hash_value = 77\r\n"
        "  and dbid = (select dbid from v$database where rownum = 1) \r\n  and snap_id between 100 and 120\r\n"
        "group by sql_id, plan_hash_value, snap_id, force_matching_signature \r\norder by snap_id desc ) \r\n"
        "where rownum = 1\r\n")));
    EXPECT_FALSE(awr.run.contains(QStringLiteral("child_number = 2")));   // AWR ignores the child
    EXPECT_TRUE(awr.run.contains(QStringLiteral("where sql_id = ? \r\n")));

    // Each v$ view has to change, in the plan subquery and the dbid lookup too; one left behind
    // would mix data of a single instance with that of the whole cluster.
    const auto gv = sqlinfo::toGvViews(live);
    EXPECT_TRUE(gv.run.contains(QStringLiteral("from GV$sql sp")));
    EXPECT_TRUE(gv.run.contains(QStringLiteral("from GV$sql_plan_statistics_all dhsp")));
    EXPECT_FALSE(gv.run.contains(QStringLiteral(" v$")));
    EXPECT_TRUE(sqlinfo::toGvViews(awr).shown.contains(QStringLiteral("from GV$database")));
}

TEST(TStatsSql, RunPlanConditionLowerCasesTheSqlId)
{
    const sqlinfo::TStatsInput in{QStringLiteral(" ABC "), QStringLiteral("1"), QStringLiteral("9")};
    const QString c = sqlinfo::runPlanCondition(in);
    // This condition has literals and no parameters, because it is pasted into a larger statement.
    // It begins with "and", so the place it goes to needs a condition before it, such as 1=1.
    EXPECT_EQ(c, QStringLiteral("  and c.sql_id = 'abc'\r\n      and c.plan_hash_value = 9\r\n      and c.child_number = 1\r\n"));
    // The placeholder is replaced at each occurrence and in either letter case.
    EXPECT_EQ(sqlinfo::fillTuneInfo(QStringLiteral("where 1=1 @TuneInfo@ x @tuneinfo@"), QStringLiteral("Z")),
              QStringLiteral("where 1=1 Z x Z"));
    // The second and third fields go in front of the plan line with nothing between: 1, 0 and "
    // TABLE ACCESS" give "10 TABLE ACCESS".
    EXPECT_EQ(sqlinfo::planText({{QStringLiteral("SELECT STATEMENT"), {}, {}}, {QStringLiteral(" TABLE ACCESS"), QStringLiteral("1"), QStringLiteral("0")}}),
              QStringLiteral("SELECT STATEMENT\r\n10 TABLE ACCESS\r\n"));
}

TEST(TStatsText, PlainNumbersAndReport)
{
    // Zeros are cut only behind a decimal point, so 12.50 becomes 12.5 and 3.000 becomes 3, but
    // 1024 keeps its digits. A missing zero before the point is added, and text that is no number
    // passes through unchanged.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"12.50", "12.5"}, {".013", "0.013"}, {"1024", "1024"}, {"-.5", "-0.5"}, {"3.000", "3"}, {"abc", "abc"}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(sqlinfo::plainNumber(QLatin1String(c.in)), QLatin1String(c.out)) << c.in;
    EXPECT_EQ(sqlinfo::crLfText(QStringLiteral("a\r\nb\nc")), QStringLiteral("a\r\nb\r\nc"));

    // With an empty error text there is neither an error block nor an Explain section, although P
    // is given; the second call, with an error, has both.
    EXPECT_EQ(sqlinfo::tstatsReport(QStringLiteral("S"), QString(), QString(), QStringLiteral("P")),
              QStringLiteral("\r\n----********** Get SQL_Stats **********---------\r\nS;\r\n\r\n"
                             "\r\n----********** Get SQL Plan (Runtime) **********---------\r\n;\r\n"));
    EXPECT_EQ(sqlinfo::tstatsReport(QStringLiteral("S"), QStringLiteral("R"), QStringLiteral("E1\r\n"), QStringLiteral("P")),
              QStringLiteral("------ Error ----------------\r\nE1\r\n\r\n"
                             "\r\n----********** Get SQL_Stats **********---------\r\nS;\r\n\r\n"
                             "\r\n----********** Get SQL Plan (Runtime) **********---------\r\nR;\r\n\r\n\r\n"
                             "\r\n----********** Get SQL Plan (Explain) **********---------\r\nP;\r\n"));
    EXPECT_EQ(sqlinfo::targetCaption(2, sqlinfo::typeTag(QStringLiteral("O"))), QStringLiteral("for SQL Stats+ on TO-BE DB @[ TO-BE ]"));
    // An unknown type letter gives an empty tag, so the caption ends at the @ sign.
    EXPECT_EQ(sqlinfo::targetCaption(0, sqlinfo::typeTag(QStringLiteral("X"))), QStringLiteral("for SQL Stats+ on Repository DB @"));
}

TEST(SnapRange, StatementPieces)
{
    EXPECT_EQ(sqlinfo::dbInstanceSql(), QStringLiteral("select dbid, instance_number inst_id from v$database d, v$instance i"));
    const QString s = sqlinfo::snapRangeSql(QStringLiteral("240101-000000"), QStringLiteral("240104-000000"),
                                            QStringLiteral("12345"), QStringLiteral("1"));
    // -1 and 999999999 mark a bound for which no snapshot was found. SUM over no rows is null, NVL
    // turns that into the marker, and DECODE replaces the marker with the lowest or highest id
    // there is, so a missing bound widens the range instead of emptying it.
    EXPECT_TRUE(s.startsWith(QStringLiteral("SELECT DECODE(B_ID, -1, MIN_ID, B_ID) BEGIN_SNAP_ID  \r\n"
                                            "     , DECODE(E_ID, 999999999, MAX_ID, E_ID) END_SNAP_ID \r\n")));
    EXPECT_TRUE(s.contains(QStringLiteral("BEGIN_INTERVAL_TIME <= TO_DATE('240101-000000', 'YYMMDD-HH24MISS') ")));
    EXPECT_TRUE(s.contains(QStringLiteral("END_INTERVAL_TIME >= TO_DATE('240104-000000', 'YYMMDD-HH24MISS') ")));
    EXPECT_TRUE(s.contains(QStringLiteral("NVL(SUM(SNAP_ID), -1)")));
    EXPECT_TRUE(s.contains(QStringLiteral("NVL(SUM(SNAP_ID), 999999999)")));
    // The condition stands three times, so a change to it has to reach all three places.
    EXPECT_EQ(s.count(QStringLiteral("AND DBID = 12345 AND INSTANCE_NUMBER = 1")), 3);
    EXPECT_EQ(s.count(QStringLiteral("/*+ DRIVING_SITE(T1) */")), 2);
}

TEST(ExplainText, Preparation)
{
    // The statement follows FOR directly, so it must not begin with a line end or a word of its
    // own beyond the SQL.
    const QString head = QStringLiteral("EXPLAIN PLAN  SET STATEMENT_ID = 'EXP_1'\r\n INTO SYS.PLAN_TABLE$\r\n FOR ");
    // Each row holds the input, the prepare flag and the expected text behind the head. Preparing
    // cuts a RETURNING clause and an INTO list before FROM, and turns binds into & names in lower
    // case: :b1 becomes &b1. Quoted text is no clause, but a bind inside quotes is still changed,
    // as ':B3' to '&b3' shows. A line holding only a comment is emptied and its line end kept,
    // while a comment behind code stays.
    const struct {
        const char* in;
        // With false the text is only put behind the head, so the INTO and the :b1 of the last row
        // survive.
        bool prepare;
        const char* out;
    } cases[] = {
        {"UPDATE T SET A = 1 WHERE B = :1 RETURNING A INTO :2", true, "UPDATE T SET A = 1 WHERE B = &1 "},
        {"update t set a = 1 returning a into :x", true, "update t set a = 1 "},
        {"SELECT RETURNING_DT FROM T", true, "SELECT RETURNING_DT FROM T"},
        // the words of the statement's data are no clauses of it
        {"SELECT 'returning' FROM T", true, "SELECT 'returning' FROM T"},
        {"SELECT q'[it's returning]', \"RETURNING\" FROM T /* returning */", true,
         "SELECT q'[it's returning]', \"RETURNING\" FROM T /* returning */"},
        {"UPDATE T SET A = 'returning' RETURNING A INTO :2", true, "UPDATE T SET A = 'returning' "},
        {"select 'a into b' note from t", true, "select 'a into b' note from t"},
        {"select q'[it's]' into :v from t", true, "select q'[it's]' from t"},
        {"select a into :v /* from here */ from t", true, "select a from t"},
        {"  select a, b into :v1, :v2 from t where c = :b1", true, "  select a, b from t where c = &b1"},
        {"SELECT A INTO X", true, "SELECT A INTO X"},   // no FROM after INTO: unchanged
        {"SELECT * FROM T WHERE A = :12 AND B = ':B3'", true, "SELECT * FROM T WHERE A = &12 AND B = '&b3'"},
        {"SELECT 1\r\n  -- comment\r\nFROM DUAL -- tail", true, "SELECT 1\r\n\r\nFROM DUAL -- tail"},
        // a text with LF line ends stays as it is: the head brings the CR LF the split looks for
        {"SELECT 1\n-- c\nFROM DUAL", true, "SELECT 1\n-- c\nFROM DUAL"},
        {"SELECT 1 FROM DUAL\0", true, "SELECT 1 FROM DUAL"},
        {"SELECT a INTO b FROM t WHERE x = :b1", false, "SELECT a INTO b FROM t WHERE x = :b1"},
    };
    for (const auto& c : cases) {
        QString in = QString::fromUtf8(c.in);
        // A C string ends at its first NUL, so the row written with \0 arrives without it. The row
        // is recognised by its text and gets the NUL back here, so that there is one to remove.
        // Changing that row's text would quietly drop this case.
        if (QByteArray(c.in).endsWith("DUAL") && QString::fromUtf8(c.in) == QStringLiteral("SELECT 1 FROM DUAL"))
            in += QChar(0);
        EXPECT_EQ(sqlinfo::explainStatement(in, QStringLiteral("EXP_1"), c.prepare), head + QString::fromUtf8(c.out)) << c.in;
    }
}
