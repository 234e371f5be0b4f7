/*
 * Pins down, as exact strings, the SQL and messages that the plan functions build for showing an
 * Oracle execution plan; no database is opened. On the runtime path, a TreeQuery from
 * runtimeTreeQuery carries the SQL plus the pieces it was built from, and awrRefetch takes that
 * same object and rewrites its text for the history views. On the explain path, one statement id
 * links the EXPLAIN PLAN statement to the query that reads its rows back. Blanks, letter case and
 * CRLF line ends are part of most expectations, so even a spacing change in a builder can fail
 * here. The tests share no state and can run in any order.
 */
#include "plan/DbPlanSql.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

using plan::TreeQuery;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Only the major version has no default, since it is what selects the SQL form. The fixed dbid
// lets the tests search for 1234567 in the generated DBID conditions.
app::DbFacts facts(const char* major, const char* version = "", const char* type = "ORACLE")
{
    app::DbFacts f;
    f.majorVer = QLatin1String(major);
    f.verText = QLatin1String(version);
    f.dbType = QLatin1String(type);
    f.dbid = QStringLiteral("1234567");
    return f;
}

} // namespace

TEST(RuntimeTree, GateSendsOldNineToExplain)
{
    // Only major version 9 is examined further: 9.2.0.7.0 fails and 9.2.0.8.0 passes, so the
    // fourth number decides. A fourth part that is not a number ("x") or is absent ("9.2") counts
    // as failing. Other majors pass even with an empty version text, and so does a different
    // database type.
    const struct { app::DbFacts f; bool pass; } cases[] = {
        {facts("9", "9.2.0.7.0"), false}, {facts("9", "9.2.0.8.0"), true}, {facts("9", "9.2.0.9.0"), true},
        {facts("9", "9.2.0.x.0"), false}, {facts("9", "9.2"), false},       {facts("10", "10.2.0.1.0"), true},
        {facts("8", "8.1.7.4.0"), true},  {facts("", ""), true},            {facts("6", "6.0", "TIBERO"), true}};
    for (const auto& c : cases) EXPECT_EQ(plan::runtimeGatePasses(c.f), c.pass) << qPrintable(c.f.verText);
}

TEST(RuntimeTree, NineForm)
{
    // The third argument goes into the SQL twice in this form: bare as a number against
    // C.HASH_VALUE and quoted against SQL.SQL_ID. That is why a digits-only value is used here.
    const TreeQuery q = plan::runtimeTreeQuery(facts("9", "9.2.0.8.0"), QStringLiteral("1234"), {}, {}, false);
    EXPECT_EQ(q.kindText, QStringLiteral("V$SQL_PLAN"));
    EXPECT_EQ(q.sourceLabel, QStringLiteral(" [Runtime Plan by V$SQL_PLAN] "));
    EXPECT_TRUE(q.phvColumn);
    EXPECT_TRUE(q.runtime);
    EXPECT_TRUE(q.statsText.isEmpty());
    EXPECT_TRUE(q.bracketStats.isEmpty());
    const QString& s = q.sql;
    // A plan hash of 0 takes the first DECODE branch, which yields 'No_Plan_Exists' for id 0 and
    // NULL for the other ids. The outer PLAN_STR IS NOT NULL filter then leaves just the message
    // row, which hasNoPlan recognises.
    EXPECT_TRUE(s.contains(QStringLiteral("   RPAD(NVL(PARENT_ID,0),4) PARENT,  \r\n   DECODE(NVL(SQL.PLAN_HASH_VALUE,1), 0, DECODE(ID,0, 'No_Plan_Exists',NULL),\r\n   DECODE(SQL.CHILD_NUMBER, C.CHILD_NUMBER, \r\n")));
    // Oracle turns 0.5 into '.5' when it joins a number to text, so the outer REPLACE calls put
    // the zero back: '=.5' becomes '=0.5' and '(.5' becomes '(0.5'.
    EXPECT_TRUE(s.contains(QStringLiteral("   ||')'),'=.','=0.'),'(.','(0.') \r\n   ,NULL) \r\n   )     PLAN_STR,  \r\n")));
    // Both '$$$' marks are written even though only a blank lies between them, so the access
    // predicates follow the second mark here just as they do in the newer form.
    EXPECT_TRUE(s.contains(QStringLiteral("   '$$$'||' '||'$$$'||\r\n   SUBSTR(ACCESS_PREDICATES,1,3500) ACCESS_PREDICATES, \r\n")));
    EXPECT_TRUE(s.contains(QStringLiteral("   , SQL.PLAN_HASH_VALUE||'('||COUNT(DISTINCT SQL.PLAN_HASH_VALUE) OVER ()||')' PLAN_HASH_VALUE\r\n   ,'UNKNOWN_TIME' PTM \r\n")));
    // The DBID condition is present but switched off by "--". A SQL line comment runs to the end
    // of its line, so the CRLF after it is what keeps the next AND condition active.
    EXPECT_TRUE(s.contains(QStringLiteral(" FROM V$SQL_PLAN C, V$SQL SQL   \r\n  WHERE C.HASH_VALUE(+) = (1234) \r\n  --AND C.DBID(+) = 1234567\r\n  AND C.SQL_ID(+) = SQL.SQL_ID \r\n  AND SQL.SQL_ID = ('1234') \r\n")));
    EXPECT_FALSE(s.contains(QLatin1String(" Tm=")));
    // PTM is the constant 'UNKNOWN_TIME' in this form, so it is left out of the sort. An ID
    // starting with 'NoPlan' sorts as 0, because TO_NUMBER would raise an error on that text.
    EXPECT_TRUE(s.endsWith(QStringLiteral("WHERE PLAN_STR IS NOT NULL \r\nORDER BY SQL_ID, CN, TO_NUMBER(DECODE(INSTR(ID,'NoPlan'),1,'0',TO_NUMBER(ID))) ")));
}

TEST(RuntimeTree, NineteenWithoutListsOrDisplayMap)
{
    const TreeQuery q = plan::runtimeTreeQuery(facts("19", "19.0.0.0.0"), QStringLiteral("7hs1xq2mzk1ab"), {}, {}, false);
    EXPECT_EQ(q.sourceLabel, QStringLiteral(" [Runtime Plan by V$SQL_PLAN_STATISTICS_ALL] "));
    EXPECT_TRUE(q.phvColumn);
    const QString& s = q.sql;
    // The padding indents an id by its depth: id 3 at depth 1 gives '   3' plus 2*(1+1)-1-1 = 2
    // blanks. When the outer join finds no plan row, ID is null, the joined text is null too, and
    // NVL puts the 'NoPlan' text in its place.
    EXPECT_TRUE(s.startsWith(QStringLiteral("SELECT * FROM (\r\n  SELECT /* USE_NL(C SQL)  DRIVING_SITE(C)  */ \r\n    DISTINCT NVL(LPAD(ID,4)||LPAD(' ', 2*(DEPTH+1)-LENGTH(ID)-1),'NoPlan - SQL_ID : '||'7hs1xq2mzk1ab') ID,  \r\n   RPAD(NVL(PARENT_ID,0),4) PARENT,  \r\n   DECODE(NVL(SQL.PLAN_HASH_VALUE, C.PLAN_HASH_VALUE), NVL(C.PLAN_HASH_VALUE, SQL.PLAN_HASH_VALUE),\r\n")));
    // With both lists empty there must be no IN condition at all, since an empty IN () is not
    // valid SQL.
    EXPECT_FALSE(s.contains(QLatin1String("IN (")));
    EXPECT_FALSE(s.contains(QLatin1String("XML")));
    EXPECT_TRUE(s.contains(QStringLiteral(" FROM V$SQL_PLAN_STATISTICS_ALL C, V$SQL SQL   \r\n  WHERE C.SQL_ID(+) = ('7hs1xq2mzk1ab') \r\n  --AND C.DBID(+) = 1234567\r\n")));
    // the id item, the statistics, then the cost; the close runs on into the alias
    EXPECT_TRUE(s.contains(QStringLiteral("   ||' (id='||ID||','||PARENT_ID||')' \r\n") + q.statsText + QStringLiteral("   ||REPLACE(REPLACE(DECODE(COST,")));
    // This is the fallback when the plan hashes of V$SQL and the plan row differ. Id 0 carries the
    // message and the remaining rows get a null PLAN_STR.
    EXPECT_TRUE(s.contains(QStringLiteral("   ||DECODE(TIME,NULL,NULL,' Tm='||TIME||'(sec)')\r\n   ||')'),'=.','=0.'),'(.','(0.') \r\n   ,DECODE(ID,0, 'PlanText_Not_Found',NULL))     PLAN_STR,  \r\n")));
    EXPECT_TRUE(s.contains(QStringLiteral("   SUBSTR(QBLOCK_NAME||DECODE(OBJECT_ALIAS, NULL, NULL,' / '||OBJECT_ALIAS) \r\n") + q.bracketStats + QStringLiteral("   ||'$$$'||\r\n   SUBSTR(ACCESS_PREDICATES,1,3500),1,3500) ALL_CON, \r\n")));
    // The pieces returned beside the SQL have to occur in it character for character, otherwise
    // they could not be found again in the text when it is rewritten.
    EXPECT_TRUE(s.contains(q.rowHdItem + kCrLf));
    EXPECT_TRUE(s.endsWith(QStringLiteral("ORDER BY SQL_ID, PTM, CN, TO_NUMBER(DECODE(INSTR(ID,'NoPlan'),1,'0',TO_NUMBER(ID))) ")));

    // The statistics text: QC switch, last-execution then all-executions forms summed per child
    EXPECT_TRUE(q.statsText.startsWith(QStringLiteral("\r\n   ||DECODE(SUM(NVL(instr(options, 'QC '),0)) OVER (),0,\r\n   decode(c.last_starts,")));
    // The last parenthesis closes the QC switch. Its SUM has an empty OVER (), so it covers the
    // whole result: one row with 'QC ' in its options moves every row to the all-executions form.
    EXPECT_TRUE(q.statsText.endsWith(QStringLiteral("   ||' )' else ' (starts=0)' end) \r\n     )\r\n\r\n")));
    // The total is 36 line ends. Counting them catches a line lost or doubled in the middle of the
    // text, which the checks on its start and end would miss.
    EXPECT_EQ(q.statsText.count(kCrLf), 1 + 1 + 11 + 21 + 2);
    // Without the child number in the partition, children sharing a plan hash would be added
    // together: 10 starts in child 0 and 5 in child 1 would show as 15 for both.
    EXPECT_FALSE(q.statsText.contains(QLatin1String("(partition by c.plan_hash_value, id)")));
    EXPECT_TRUE(q.statsText.contains(QLatin1String("(partition by c.plan_hash_value, c.child_number, id)")));
    EXPECT_EQ(q.bracketStats.count(kCrLf), 15);
    EXPECT_TRUE(q.bracketStats.startsWith(QStringLiteral("   ||'$$$'||\r\n   REPLACE(REPLACE(DECODE(STARTS,'','', 0, '', '     [ '\r\n")));
}

TEST(RuntimeTree, ListsAndDisplayMap)
{
    // Each row lists text that must and must not appear for one combination of lists, display map
    // flag and version. With the flag on, a list is applied twice, to SQL in the main query and to
    // XSP inside the map subquery, so both sides select the same plans. The map is outer joined,
    // so a plan row without a map entry stays with a null DID and prints its own ids; a row mapped
    // to DID 3 and DPID 2 prints (id=3,2).
    const struct { const char* phv; const char* cno; bool one; const char* major; QStringList has; QStringList hasNot; } cases[] = {
        {"111, 222", "", false, "19", {"  AND SQL.PLAN_HASH_VALUE IN (111, 222)\r\n"}, {"CHILD_NUMBER IN", "XSP."}},
        {"111, 222", "", true, "19",
         {"  AND SQL.PLAN_HASH_VALUE IN (111, 222)\r\n", "  AND XSP.PLAN_HASH_VALUE IN (111, 222)\r\n",
          "    WHERE XSP.SQL_ID(+) = ('abc') \r\n", "  AND C.ID = XML.XID(+) AND XML.SKIP(+) = 0 \r\n",
          " FROM V$SQL_PLAN_STATISTICS_ALL C, V$SQL SQL   \r\n   ,(SELECT /*+ NO_MERGE NO_PUSH_PRED */ \r\n",
          ") XML \r\n  WHERE C.SQL_ID(+) = ('abc') \r\n"},
         {"XSP.CHILD_NUMBER"}},
        {"   ", "   ", false, "19", {"  AND SQL.CHILD_NUMBER IN (   )\r\n"}, {"PLAN_HASH_VALUE IN"}},
        {"", "0,1", true, "19", {"  AND SQL.CHILD_NUMBER IN (0,1)\r\n", "  AND XSP.CHILD_NUMBER IN (0,1) \r\n"}, {"PLAN_HASH_VALUE IN"}},
        {"", "", true, "10", {"'NoPlan - HashValue : '||'abc'", "'NoPlan - SQL_ID : '||'abc'"}, {}},
        {"", "", true, "11", {"'NoPlan - SQL_ID : '||'abc')) ID,  \r\n"}, {"HashValue"}},
        {"", "", true, "19",
         {"   DECODE(DID, NULL, RPAD(NVL(PARENT_ID,0),4), RPAD(NVL(DPID,0),4)) PARENT,  \r\n",
          "   ||DECODE(DID, NULL, ' (id='||ID||','||PARENT_ID||')', ' (id='||DID||','||DPID||')') \r\n"},
         {"   ||' (id='||ID||','||PARENT_ID||')' \r\n"}},
    };
    for (const auto& c : cases) {
        const QString s = plan::runtimeTreeQuery(facts(c.major), QStringLiteral("abc"), QLatin1String(c.phv),
                                                 QLatin1String(c.cno), c.one).sql;
        for (const QString& h : c.has) EXPECT_TRUE(s.contains(h)) << c.phv << "|" << c.cno << "|" << c.major << " has " << qPrintable(h);
        for (const QString& h : c.hasNot) EXPECT_FALSE(s.contains(h)) << c.phv << "|" << c.cno << " lacks " << qPrintable(h);
    }
}

TEST(RuntimeTree, AwrRefetchRewritesInOrder)
{
    const app::DbFacts f = facts("19");
    // Both lists and the display map are switched on so that the query contains the text that each
    // numbered rewrite below looks for.
    const TreeQuery q = plan::runtimeTreeQuery(f, QStringLiteral("abc"), QStringLiteral("111"), QStringLiteral("0"), true);
    const TreeQuery r = plan::awrRefetch(q, f, QStringLiteral("111"), QStringLiteral("0"));
    const QString& s = r.sql;
    EXPECT_EQ(r.kindText, QStringLiteral("DBA_HIST_SQL_PLAN"));
    EXPECT_EQ(r.sourceLabel, QStringLiteral(" [Runtime Plan by DBA_HIST_SQL_PLAN] "));
    EXPECT_TRUE(r.runtime);
    // Order matters for entries 2 and 3. Replacing V$SQL_PLAN first turns
    // V$SQL_PLAN_STATISTICS_ALL into DBA_HIST_SQL_PLAN_STATISTICS_ALL, and the next step shortens
    // that to DBA_HIST_SQL_PLAN. The leading "\n  AND" in entry 12 makes it match only an active
    // condition, because the rewritten line still holds the same words after "--".
    const char* const gone[] = {
        "NVL(SQL.PLAN_HASH_VALUE, C.PLAN_HASH_VALUE), NVL(C.PLAN_HASH_VALUE, SQL.PLAN_HASH_VALUE),",   // 1
        "V$SQL_PLAN", "DBA_HIST_SQL_PLAN_STATISTICS_ALL",                                               // 2, 3 in order
        "  AND SQL.CHILD_NUMBER IN (0)\r\n",                                                            // 4
        "c.last_starts", "sum(c.starts)",                                                               // 5
        "'starts='||LAST_STARTS",                                                                       // 6
        "C.LAST_OUTPUT_ROWS",                                                                           // 7
        "WHERE C.SQL_ID(+) = ", "--AND C.DBID(+) = ", "AND C.SQL_ID(+) = SQL.SQL_ID", "AND SQL.SQL_ID = (",  // 8-11
        "\n  AND C.CHILD_NUMBER(+) = SQL.CHILD_NUMBER", "AND SQL.PLAN_HASH_VALUE IN",                     // 12, 13
        "XSP.CHILD_NUMBER"};                                                                            // 14
    for (const char* g : gone) EXPECT_FALSE(s.contains(QLatin1String(g))) << g;
    // The outer join changes direction: the history rows now drive and V$SQL becomes optional, so
    // a statement that has left the shared pool still shows its plan. For the same reason the plan
    // hash filter moves from SQL to C, the child number join is commented out, and DECODE(1919,
    // 1919, is a comparison that holds for every row. The DBID condition becomes active, since the
    // history views can hold rows of more than one database.
    const QString there[] = {
        QStringLiteral("   DECODE(1919, 1919,\r\n"),
        QStringLiteral(" FROM DBA_HIST_SQL_PLAN C, V$SQL SQL   \r\n"),
        QStringLiteral("    FROM   DBA_HIST_SQL_PLAN XSP, TABLE("),
        QStringLiteral("   SUBSTR(QBLOCK_NAME||DECODE(OBJECT_ALIAS, NULL, NULL,' / '||OBJECT_ALIAS) \r\n   ||'$$$'||\r\n '' \r\n   ||'$$$'||\r\n"),
        QStringLiteral("   , '' ROW_HD \r\n"),
        QStringLiteral("  WHERE C.SQL_ID = ('abc') \r\n"),
        QStringLiteral("  AND C.DBID = 1234567\r\n"),
        QStringLiteral("  AND C.SQL_ID = SQL.SQL_ID(+) \r\n"),
        QStringLiteral("  AND SQL.SQL_ID(+) = ('abc') \r\n"),
        QStringLiteral("  --AND C.CHILD_NUMBER(+) = SQL.CHILD_NUMBER\r\n"),
        QStringLiteral("  AND C.PLAN_HASH_VALUE IN (111)\r\n"),
        QStringLiteral("  AND XSP.PLAN_HASH_VALUE IN (111)\r\n) XML \r\n"),
        QStringLiteral("   ||DECODE(DID, NULL, ' (id='||ID||','||PARENT_ID||')', ' (id='||DID||','||DPID||')') \r\n   ||REPLACE(")};
    for (const QString& t : there) EXPECT_TRUE(s.contains(t)) << qPrintable(t);
}

TEST(RuntimeTree, AwrRefetchEdgeCases)
{
    // the plan-hash rewrite ignores letter case and needs a plan hash list
    TreeQuery low;
    // The other fields stay empty, and the two unchanged results below depend on empty pieces
    // being skipped: QString::replace with an empty search text inserts the replacement around
    // every character.
    low.sql = QStringLiteral("decode(nvl(sql.plan_hash_value, c.plan_hash_value), nvl(c.plan_hash_value, sql.plan_hash_value),");
    EXPECT_EQ(plan::awrRefetch(low, facts("19"), QStringLiteral("5"), {}).sql, QStringLiteral("decode(1919, 1919,"));
    EXPECT_EQ(plan::awrRefetch(low, facts("19"), QStringLiteral("  "), {}).sql, low.sql);
    // Major version 8 keeps the comparison even when a plan hash is given.
    EXPECT_EQ(plan::awrRefetch(low, facts("8"), QStringLiteral("5"), {}).sql, low.sql);
    // the nine form has no statistics pieces to take out
    const app::DbFacts nine = facts("9", "9.2.0.8.0");
    const TreeQuery q = plan::runtimeTreeQuery(nine, QStringLiteral("1234"), {}, {}, false);
    const TreeQuery r = plan::awrRefetch(q, nine, {}, {});
    // The HASH_VALUE condition keeps its outer join mark, while the DBID line after it is
    // activated as in the newer form.
    EXPECT_TRUE(r.sql.contains(QStringLiteral(" FROM DBA_HIST_SQL_PLAN C, V$SQL SQL   \r\n  WHERE C.HASH_VALUE(+) = (1234) \r\n  AND C.DBID = 1234567\r\n")));
    EXPECT_FALSE(r.sql.contains(QLatin1String("V$SQL_PLAN")));
    EXPECT_TRUE(r.sql.contains(QStringLiteral("   , '' ROW_HD \r\n")));
}

TEST(RuntimeTree, NoPlanTest)
{
    // No rows means no plan. Otherwise exactly one row is required, with either an id starting
    // with 'NoPlan' or one of the two message texts the runtime SQL can put in PLAN_STR. The match
    // is case sensitive, so "noplan" is an ordinary row, and two rows count as a plan whatever the
    // first id says.
    const struct { int rows; const char* id; const char* str; bool none; } cases[] = {
        {0, "", "", true},
        {1, "NoPlan - SQL_ID : abc", "", true},
        {1, "   0 ", "PlanText_Not_Found", true},
        {1, "   0 ", "No_Plan_Exists", true},
        {2, "NoPlan - SQL_ID : abc", "", false},
        {1, "   0 ", " SELECT STATEMENT", false},
        {1, "noplan", "", false}};
    for (const auto& c : cases)
        EXPECT_EQ(plan::hasNoPlan(c.rows, QLatin1String(c.id), QLatin1String(c.str)), c.none) << c.rows << c.id << c.str;
}

TEST(RuntimeTree, ChildPlanPromptAndAnswer)
{
    // The first number is the child count and the second the average rows per child. A single
    // child leaves nothing to choose, and an average of 0 also suppresses the question.
    EXPECT_FALSE(plan::childPlanPrompt(QStringLiteral("1:12:1"), QStringLiteral("abc")).ask);
    EXPECT_FALSE(plan::childPlanPrompt(QStringLiteral("3:0:1"), QStringLiteral("abc")).ask);
    const plan::ChildPrompt p = plan::childPlanPrompt(QStringLiteral("3:12:1"), QStringLiteral("abc"));
    // A fatal check, because the text and default answer below mean something only when a question
    // is to be asked.
    ASSERT_TRUE(p.ask);
    // The total is computed from the two numbers: 3 children times an average of 12 gives 36.
    EXPECT_EQ(p.prompt, QStringLiteral("SQL_ID='abc'은 총 3개의 Child Plan이\r\n총 36개의 Rows(평균 : 12개)를 가지고 있습니다.\r\n\r\n"
                                       "화면에 표시할 Child Plan의 개수를 지정하십시오."));
    // The suggested answer is the full child count, so accepting it shows them all.
    EXPECT_EQ(p.defaultAnswer, QStringLiteral("3"));

    // Blanks around the number are ignored, and an answer of blanks alone is Empty, not
    // NotInteger. 40000 is refused although an int could hold it; it lies above 32767, the largest
    // signed 16-bit value. A fraction is accepted and reduced to a whole number, 2.5 giving 2.
    const struct { const char* in; plan::ChildAnswer::Kind kind; int count; } answers[] = {
        {" 2 ", plan::ChildAnswer::Count, 2}, {"ab", plan::ChildAnswer::NotInteger, 0}, {"", plan::ChildAnswer::Empty, 0},
        {"   ", plan::ChildAnswer::Empty, 0}, {"40000", plan::ChildAnswer::NotInteger, 0}, {"2.5", plan::ChildAnswer::Count, 2}};
    for (const auto& a : answers) {
        const plan::ChildAnswer r = plan::readChildAnswer(QLatin1String(a.in));
        EXPECT_EQ(r.kind, a.kind) << a.in;
        // For the other kinds the 0 in the table is only a filler, so the count is not compared.
        if (a.kind == plan::ChildAnswer::Count) {
            EXPECT_EQ(r.count, a.count) << a.in;
        }
    }
    // The limit itself is allowed: 2 of 2 passes and 3 of 2 does not.
    EXPECT_TRUE(plan::withinChildCount(QStringLiteral("2"), 2));
    EXPECT_FALSE(plan::withinChildCount(QStringLiteral("3"), 2));
}

// Whatever SQL_ID comes in, the statement id stays inside the quotes it is written in.
TEST(ExplainRun, StatementIdKeepsOnlyASqlIdOfLettersAndDigits)
{
    // A fixed time makes the stamp predictable: two digits each for year, month and day, a hyphen,
    // then hour, minute and second.
    const QDateTime t(QDate(2025, 1, 14), QTime(10, 40, 0));
    // An unsuitable SQL_ID is dropped whole, together with the underscore, and is not reduced to
    // its usable characters: "ab'c" gives the bare stamp, not a stamp with "abc".
    const struct {
        const char* sqlId;
        const char* id;
    } cases[] = {
        {"7hs1xq2mzk1ab", "250114-104000_7hs1xq2mzk1ab"},
        {"1234567890", "250114-104000_1234567890"},
        {"ab') INTO X FOR DELETE FROM T --", "250114-104000"},
        {"ab'c", "250114-104000"},
        {"ab c", "250114-104000"},
        {"abc\r\n", "250114-104000"},
        {"", "250114-104000"},
    };
    for (const auto& c : cases) {
        const QString id = plan::explainStatementId(t, QString::fromUtf8(c.sqlId));
        EXPECT_EQ(id, QString::fromUtf8(c.id)) << c.sqlId;
        // The whole statement is compared, not searched for a part, so any extra text between the
        // closing quote and INTO would fail the check.
        EXPECT_EQ(plan::explainStatement(id, plan::kExplainPlanTable, QStringLiteral("SELECT 1 FROM DUAL")),
                  QStringLiteral("EXPLAIN PLAN  SET STATEMENT_ID = '") + QString::fromUtf8(c.id)
                      + QStringLiteral("'\r\nINTO SYS.PLAN_TABLE$\r\n FOR SELECT 1 FROM DUAL"))
            << c.sqlId;
    }
}

TEST(ExplainRun, StatementIdAndStatements)
{
    const QDateTime t(QDate(2025, 1, 14), QTime(10, 40, 0));
    EXPECT_EQ(plan::explainStatementId(t, {}), QStringLiteral("250114-104000"));
    EXPECT_EQ(plan::explainStatementId(t, QStringLiteral("abc")), QStringLiteral("250114-104000_abc"));
    EXPECT_EQ(plan::explainStatement(QStringLiteral("250114-104000_abc"), plan::kExplainPlanTable, QStringLiteral("SELECT 1 FROM DUAL")),
              QStringLiteral("EXPLAIN PLAN  SET STATEMENT_ID = '250114-104000_abc'\r\nINTO SYS.PLAN_TABLE$\r\n FOR SELECT 1 FROM DUAL"));
    // Oracle folds unquoted names to upper case. The double quotes keep "Scott" as written, while
    // the reset statement leaves its name bare.
    EXPECT_EQ(plan::schemaSwitchSql(QStringLiteral("Scott")), QStringLiteral("ALTER SESSION SET CURRENT_SCHEMA=\"Scott\""));
    EXPECT_EQ(plan::schemaResetSql(QStringLiteral("QXM")), QStringLiteral("ALTER SESSION SET CURRENT_SCHEMA=QXM"));
    // Only the error for a missing user counts as an unknown schema; a privilege error is told
    // apart from it.
    EXPECT_TRUE(plan::isUnknownSchemaError(QStringLiteral("ORA-01435: user does not exist")));
    EXPECT_FALSE(plan::isUnknownSchemaError(QStringLiteral("ORA-01031: insufficient privileges")));
    // The failure text names the instance and host, which the helper does not fill in.
    app::DbFacts f = facts("19");
    f.instName = QStringLiteral("ORCL1");
    f.host = QStringLiteral("dbhost");
    EXPECT_EQ(plan::schemaSwitchFailureText(f, QStringLiteral("ORA-01031: insufficient privileges"), QStringLiteral("SCOTT")),
              QStringLiteral("인스턴스 => [ORCL1.dbhost ] \r\n\r\nORA-01031: insufficient privileges\r\n\r\n [ALTER SESSION SET CURRENT_SCHEMA=SCOTT]"));
    EXPECT_EQ(plan::explainFailureText(QStringLiteral("ORA-00942: x")), QStringLiteral("ORA-00942: x\r\n\r\n [ EXPLAIN PLAN :: PSQL1 수행중. ]"));
    EXPECT_EQ(plan::planErrorText(QStringLiteral("ORA-00942: x"), QStringLiteral("DBA_HIST_SQL_PLAN")),
              QStringLiteral("ORA-00942: x\r\n -> DBA_HIST_SQL_PLAN [cmdPLAN_Click]"));
}

TEST(ExplainRun, TreeQueryPiecesByVersionAndOnePlan)
{
    const QString id = QStringLiteral("250114-104000_abc");
    // The optional parts grow with the version: 8 has no TQ text, 9 adds it, and 19 also has the
    // time and SQL profile. PRIOR STATEMENT_ID = STATEMENT_ID keeps the parent-child walk within
    // one statement, because plan ids start again from 0 for each statement in the table. With the
    // display map, ids are replaced by DID where there is one, and the join needs TRIM(C.ID)
    // because the id text is padded.
    const struct { const char* major; bool one; QStringList has; QStringList hasNot; } cases[] = {
        {"19", false,
         {" SELECT ID, PARENT_ID, \r\n   PLAN_STR, \r\n", "   ||DECODE(X.TQ,NULL,NULL,' (TQ:'||X.TQ||')') \r\n",
          "   ||DECODE(TIME,NULL,NULL,' tm='||TIME||'s')\r\n", "    END) AS SQL_PROFILE \r\n FROM SYS.PLAN_TABLE$ C  \r\n",
          "    FROM TABLE(DBMS_XPLAN.DISPLAY('SYS.PLAN_TABLE$', '250114-104000_abc')) X) X  \r\n",
          "        AND STATEMENT_ID = '250114-104000_abc'\r\n", "    AND PRIOR STATEMENT_ID = STATEMENT_ID\r\n) C\r\nORDER BY TO_NUMBER(ID) \r\n"},
         {"XML.XID", "'@#@' CHK", "DID"}},
        {"9", false,
         {"   ||DECODE(X.TQ,NULL,NULL,' (TQ:'||X.TQ||')') \r\n", "   ,'@#@' CHK \r\n   ,'$$$ $$$'||SUBSTR(ACCESS_PREDICATES,1,3500) ALL_CON \r\n   ,'' SQL_PROFILE \r\n FROM"},
         {" tm=", "DBMS_LOB", "QBLOCK_NAME"}},
        {"8", false, {"   ||LPAD(DECODE(OBJECT_NODE, NULL, ' ', DECODE(SUBSTR("}, {"X.TQ,NULL"}},
        {"19", true,
         {" SELECT DECODE(DID,NULL, ID, LPAD(DID,4)||LPAD(' ', 2*(DDEP+1)-LENGTH(DID)-1)) ID, DECODE(DID, NULL, PARENT_ID, RPAD(NVL(DPID,0),4))  PARENT_ID, \r\n",
          ") C\r\n   ,(SELECT /*+ NO_MERGE NO_PUSH_PRED */ \r\n",
          "    WHERE XSP.STATEMENT_ID = '250114-104000_abc'\r\n) XML \r\nWHERE TRIM(C.ID) = XML.XID(+) AND XML.SKIP(+) = 0 \r\nORDER BY TO_NUMBER(ID) \r\n"},
         {}},
    };
    for (const auto& c : cases) {
        const TreeQuery q = plan::explainTreeQuery(facts(c.major), id, c.one);
        EXPECT_EQ(q.kindText, QStringLiteral("ExplainPlan"));
        EXPECT_EQ(q.sourceLabel, QStringLiteral(" [Explain Plan by SYS.PLAN_TABLE$] "));
        EXPECT_FALSE(q.phvColumn);
        EXPECT_FALSE(q.runtime);
        for (const QString& h : c.has) EXPECT_TRUE(q.sql.contains(h)) << c.major << c.one << " has " << qPrintable(h);
        for (const QString& h : c.hasNot) EXPECT_FALSE(q.sql.contains(h)) << c.major << c.one << " lacks " << qPrintable(h);
        // In the 19 form the id appears once in the DBMS_XPLAN.DISPLAY call and once in the
        // STATEMENT_ID filter; the display map adds a third use on XSP. Missing one would mix in
        // rows of other statements.
        EXPECT_EQ(q.sql.count(id), c.one ? 3 : 2);
    }
}

TEST(PlanChecks, ValuesThatGoIntoStatements)
{
    // The check functions return an empty text when the value is acceptable and the message to
    // show when it is not. An absent SQL_ID is also accepted.
    EXPECT_TRUE(plan::checkSqlId(QStringLiteral("7hs1xq2mzk1ab")).isEmpty());
    EXPECT_TRUE(plan::checkSqlId({}).isEmpty());
    EXPECT_EQ(plan::checkSqlId(QStringLiteral("ab') OR ('1")),
              QStringLiteral("SQL_ID 값은 영문자와 숫자만 쓸 수 있습니다: ab') OR ('1 [cmdPLAN_Click]"));
    EXPECT_FALSE(plan::checkSqlId(QStringLiteral("ab c")).isEmpty());
    // The true flag narrows the check to digits, which suits a value compared unquoted with
    // HASH_VALUE, where letters would not form a number.
    EXPECT_TRUE(plan::checkSqlId(QStringLiteral("1234"), true).isEmpty());
    EXPECT_FALSE(plan::checkSqlId(QStringLiteral("12ab"), true).isEmpty());
    // The lists are placed unchanged between the parentheses of an IN condition, so digits, commas
    // and blanks are all they may contain. Each list is reported under its own label.
    EXPECT_TRUE(plan::checkNumberLists(QStringLiteral("1, 2"), QStringLiteral(" 0,1 ")).isEmpty());
    EXPECT_EQ(plan::checkNumberLists(QStringLiteral("1) OR (1=1"), {}),
              QStringLiteral("Plan Hash Value 값은 숫자, 쉼표, 공백만 쓸 수 있습니다: 1) OR (1=1 [cmdPLAN_Click]"));
    EXPECT_EQ(plan::checkNumberLists({}, QStringLiteral("0;")),
              QStringLiteral("Child Number 값은 숫자, 쉼표, 공백만 쓸 수 있습니다: 0; [cmdPLAN_Click]"));
    EXPECT_TRUE(plan::checkSchema(QStringLiteral("SCOTT")).isEmpty());
    // schemaSwitchSql wraps the name in double quotes, so a double quote inside it would end the
    // identifier early.
    EXPECT_FALSE(plan::checkSchema(QStringLiteral("SCOTT\" FOR x")).isEmpty());
}
