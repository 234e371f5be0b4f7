/*
 * Guards the repository's column lists, the composed keys and the small text formats stored in its
 * tables. A capture ID joins ten key parts with colons, and an execution ID puts a snapshot time
 * and "=" in front of it. These forms are built in the program and, for the capture ID, also in
 * SQL, so both sides must agree.
 */
#include "repository/RepSchema.h"

#include "QtPrint.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace repo;

TEST(RepSchema, ColumnOrdersThatPositionalStatementsRelyOn)
{
    // Inserts without a column list depend on these orders. Moving a column could put values in
    // the wrong place without any database error.
    EXPECT_EQ(prjInfoColumns(), QStringList({"PRJ_NM", "TASK_NM", "TASK_GB", "EXEC_NM", "CREATED", "CMT"}));
    EXPECT_EQ(sqlRunColumns().size(), 101);
    EXPECT_EQ(sqlPlanColumns().size(), 93);
    EXPECT_EQ(sqlBindColumns().size(), 31);
    EXPECT_EQ(hashFilterColumns().last(), "CREATED");
    // Positions count from zero, so these are the ninth and tenth columns.
    EXPECT_EQ(sqlRunColumns().mid(8, 2), QStringList({"BF_TASK_NM", "BF_EXEC_NM"}));
    EXPECT_EQ(sqlPlanColumns().indexOf("OTHER_XML"), 56);
    EXPECT_EQ(sqlBindColumns().indexOf("VALUE_STRING"), 22);
}

TEST(RepSchema, NoColumnListedTwice)
{
    for (const QString& t : allTables()) {
        const QStringList c = columnsOf(t);
        // An unknown table with no columns would pass the duplicate check below as 0 equals 0,
        // hence this test first.
        EXPECT_FALSE(c.isEmpty()) << t.toStdString();
        EXPECT_EQ(QSet<QString>(c.begin(), c.end()).size(), c.size()) << t.toStdString();
    }
}

TEST(RepSchema, CaptureIdAndExecId)
{
    const StatementKey k{"P1", "T1", "E1", "REAL", "250114-104000", "1", "abc123", "998877", "0", "SCOTT"};
    const QString cid = captureId(k);
    EXPECT_EQ(cid, "P1:T1:E1:REAL:250114-104000:1:abc123:998877:0:SCOTT");
    const QString eid = execId("250115-090000", cid);
    EXPECT_EQ(eid, "250115-090000=" + cid);
    QString snap, back;
    ASSERT_TRUE(splitExecId(eid, &snap, &back));
    EXPECT_EQ(snap, "250115-090000");
    EXPECT_EQ(back, cid);
    EXPECT_FALSE(splitExecId("no-separator", &snap, &back));
    // The expression must join the same ten parts in the same order as captureId, or IDs made by
    // the database and by the program would not match.
    EXPECT_EQ(captureIdSqlExpr("S"),
              "S.PRJ_NM||':'||S.TASK_NM||':'||S.EXEC_NM||':'||S.SRC_GB||':'||S.SNAP_DT||':'||S.INSTID||':'||"
              "S.SQL_ID||':'||S.PLAN_HASH_VALUE||':'||S.CNO||':'||S.DBUSER");
}

TEST(RepSchema, ValueDomains)
{
    EXPECT_EQ(execTypeKind("TUNE_SQL"), "TUNE");
    EXPECT_EQ(execTypeKind("REVISE_SQL"), "REVISE");
    EXPECT_EQ(execTypeKind("[REAL]"), "[REAL]");
    EXPECT_EQ(taskGbShown("ASIS"), "AS-IS");
    EXPECT_EQ(taskGbStored("TO-BE"), "TOBE");
    EXPECT_EQ(tmStopReasons().size(), 6);
}

TEST(RepSchema, IdentifierCheck)
{
    // One dot is accepted where the flag allows it, but not two. The line-break rows matter
    // because a regular expression ending in "$" also matches just before a final newline.
    const struct { const char* name; bool dot; bool ok; } cases[] = {
        {"QXM01", false, true},      {"qxm_owner$1", false, true}, {"SYS.PLAN_TABLE$", true, true},
        {"SYS.PLAN_TABLE$", false, false}, {"1ABC", false, false}, {"A B", false, false},
        {"X'; DROP", false, false},  {"", false, false},           {"A.B.C", true, false},
        // a line break is no part of a name, at the end either
        {"QXM\n", false, false},     {"QXM\r\n", false, false},   {"SYS.PLAN_TABLE\n", true, false},
        {"SYS\n.T", true, false},    {"\nQXM", false, false}};
    for (const auto& c : cases)
        EXPECT_EQ(checkIdentifier("Owner", QString::fromUtf8(c.name), c.dot).isEmpty(), c.ok) << c.name;
    EXPECT_TRUE(checkIdentifier("Owner", "A B").contains("\"A B\""));
}

TEST(RepSchema, BindLineAndTmStop)
{
    EXPECT_EQ(bindLine("1", ":B1", "VARCHAR2(32)", "A'B"), "1/!/:B1/!/VARCHAR2(32)/!/A'B");
    // Text that does not split into the three parts falls back to the reason "NA", which counts as
    // not interrupted.
    const struct { const char* in; const char* reason; bool interrupted; } cases[] = {
        {"", "NA", false}, {"0/0/NA", "NA", false}, {"12/30/MAX_TM", "MAX_TM", true}, {"junk", "NA", false}};
    for (const auto& c : cases) {
        const TmStop t = parseTmStop(c.in);
        EXPECT_EQ(t.reason, c.reason) << c.in;
        EXPECT_EQ(t.interrupted(), c.interrupted) << c.in;
    }
    EXPECT_EQ(parseTmStop("12/30/MAX_TM").first, "12");
}
