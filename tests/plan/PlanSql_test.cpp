/*
 * Pins the SQL text that mdSQL::f_GetPlanSQL and mdSQL::f_GetRunPlanSQL put together, working on
 * strings alone with no database connection. The mode picks the template; flags, names and
 * database facts then change parts of it. The checks look at line counts, first and last lines,
 * placeholders such as @dblink@ and telling fragments rather than at a full expected statement.
 * Blanks and CR LF inside the expected strings are part of what is checked.
 */
#include "plan/PlanSql.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

app::DbFacts oracle(const char* major)
{
    app::DbFacts f;
    f.majorVer = QLatin1String(major);
    f.dbType = QStringLiteral("ORACLE");
    return f;
}

// A text that ends in CR LF yields one piece more than it has lines: two such lines split into 3
// pieces, the last one empty.
QStringList linesOf(const QString& sql) { return sql.split(kCrLf); }

// CREATE_PLAN_TAB is left out because it yields a table definition, not a plan query: it takes the
// table name that these modes ignore.
const char* const kRowModes[] = {"REAL_LAST", "REAL_ALL", "LOG", "EXPLAN_PLAN_COST", "EXPLAN_PLAN_NO_COST"};

} // namespace

TEST(PlanSql, KindAndModeMatchExactly)
{
    // Kind and mode compare case-sensitively and in full, so "plan", "Real_Last" and the longer
    // "PLANS" give an empty string, as does an empty mode. That empty text is how an unknown pair
    // is reported.
    const struct { const char* kind; const char* mode; bool empty; } cases[] = {
        {"PLAN", "REAL_LAST", false}, {"plan", "REAL_LAST", true}, {"PLAN", "Real_Last", true},
        {"PLAN", "CREATE_PLAN_TAB", false}, {"PLAN", "", true}, {"PLANS", "LOG", true}};
    for (const auto& c : cases)
        EXPECT_EQ(mdSQL::f_GetPlanSQL(QLatin1String(c.kind), QLatin1String(c.mode), {}, true).isEmpty(), c.empty)
            << c.kind << " " << c.mode;
}

// The expected count is written as a sum of line groups, so a changed group shows up in one term.
// REAL_LAST adds up to 42 lines and REAL_ALL to 52; the ten extra lines sit in the fifth group, 21
// against 11.
TEST(PlanSql, TemplatesByStructure)
{
    // lines of each template (the trailing CR LF leaves one empty piece after the split)
    const struct { const char* mode; int lines; const char* first; const char* last; } cases[] = {
        {"REAL_LAST", 6 + 1 + 5 + 8 + 11 + 11, "select id, parent_id, planstr, qblock_name, ", "where chkno = 1 "},
        {"REAL_ALL", 6 + 1 + 5 + 8 + 21 + 11, "select id, parent_id, planstr, qblock_name, ", "where chkno = 1 "},
        {"LOG", 6 + 1 + 14, "select id, parent_id, planstr, qblock_name, ", ") "},
        {"EXPLAN_PLAN_COST", 5 + 1 + 4 + 8 + 7 + 1 + 4 + 1 + 7, " SELECT ID, PARENT_ID, PLANSTR, QBLOCK_NAME, ", ") "},
        {"EXPLAN_PLAN_NO_COST", 5 + 1 + 3 + 8 + 2 + 1 + 7, "SELECT ID, PARENT_ID, PLANSTR, QBLOCK_NAME, ", ") "},
    };
    for (const auto& c : cases) {
        const QString sql = mdSQL::f_GetPlanSQL(QStringLiteral("PLAN"), QLatin1String(c.mode), {}, true, oracle("19"));
        // ASSERT rather than EXPECT: an empty text would split into a single piece, and the index
        // l.size() - 2 below would then be -1.
        ASSERT_TRUE(sql.endsWith(kCrLf)) << c.mode;
        const QStringList l = linesOf(sql);
        EXPECT_EQ(l.size() - 1, c.lines) << c.mode;
        EXPECT_EQ(l.first(), QLatin1String(c.first)) << c.mode;
        EXPECT_EQ(l.at(l.size() - 2), QLatin1String(c.last)) << c.mode;
    }
}

TEST(PlanSql, ShowOwnerFlagNamesTheOwnerOnOneLine)
{
    for (const char* mode : kRowModes) {
        for (bool owner : {false, true}) {
            const QStringList l =
                linesOf(mdSQL::f_GetPlanSQL(QStringLiteral("PLAN"), QLatin1String(mode), {}, owner, oracle("19")));
            // Counts lines, not occurrences, so a line that names the column twice still counts
            // once.
            const auto n = std::count_if(l.begin(), l.end(), [](const QString& s) { return s.contains(QLatin1String("OBJECT_OWNER")); });
            EXPECT_EQ(n, owner ? 1 : 0) << mode << " owner " << owner;
        }
    }
}

TEST(PlanSql, ExplainCostTimeItemFollowsTheVersion)
{
    const QString tm = QStringLiteral("   ||DECODE(TIME,NULL,NULL,' Tm='||TIME)") + kCrLf;
    app::DbFacts tibero = oracle("6");
    tibero.dbType = QStringLiteral("TIBERO");
    // Among the Oracle cases only version 9 drops the item. An empty or unreadable version such as
    // "x" is treated like a recent one, and Tibero 6 keeps the item although 6 is below 10.
    const struct { app::DbFacts f; bool has; } cases[] = {
        {oracle("9"), false}, {oracle("10"), true}, {oracle(""), true}, {oracle("x"), true}, {tibero, true}};
    for (const auto& c : cases) {
        const QString sql = mdSQL::f_GetPlanSQL(QStringLiteral("PLAN"), QStringLiteral("EXPLAN_PLAN_COST"), {}, true, c.f);
        EXPECT_EQ(sql.contains(tm), c.has) << qPrintable(c.f.majorVer);
        EXPECT_TRUE(sql.contains(QStringLiteral("   ||')'),'=.','=0.'),'(.','(0.') ")));
    }
}

TEST(PlanSql, SlotsAndLineGroups)
{
    // stmt and link are the numbers of placeholders still standing in the text. LOG holds two link
    // slots and no statement id, while the explain modes name the id twice.
    const struct { const char* mode; int stmt; int link; bool stats; bool profile; } cases[] = {
        {"REAL_LAST", 0, 1, true, true},         {"REAL_ALL", 0, 1, true, true},
        {"LOG", 0, 2, false, false},             {"EXPLAN_PLAN_COST", 2, 1, false, true},
        {"EXPLAN_PLAN_NO_COST", 2, 1, false, true}};
    for (const auto& c : cases) {
        const QString sql = mdSQL::f_GetPlanSQL(QStringLiteral("PLAN"), QLatin1String(c.mode), {}, false, oracle("19"));
        EXPECT_EQ(sql.count(QStringLiteral("@stmt_id@")), c.stmt) << c.mode;
        EXPECT_EQ(sql.count(QStringLiteral("@dblink@")), c.link) << c.mode;
        EXPECT_EQ(sql.contains(QLatin1String("(starts=")), c.stats) << c.mode;
        EXPECT_EQ(sql.contains(QLatin1String("(*sql_profile=")), c.profile) << c.mode;
    }
    // The two runtime modes differ in the starts figure: REAL_LAST reads c.last_starts, REAL_ALL
    // sums c.starts.
    const QString last = mdSQL::f_GetPlanSQL(QStringLiteral("PLAN"), QStringLiteral("REAL_LAST"), {}, false);
    EXPECT_TRUE(last.contains(QLatin1String("c.last_starts")));
    EXPECT_FALSE(last.contains(QLatin1String("SUM(c.starts)")));
    const QString all = mdSQL::f_GetPlanSQL(QStringLiteral("PLAN"), QStringLiteral("REAL_ALL"), {}, false);
    EXPECT_TRUE(all.contains(QLatin1String("SUM(c.starts)")));
    // REAL_ALL has one window per child cursor, whereas the explain query below uses an empty OVER
    // (), a single window over the whole result.
    EXPECT_TRUE(all.contains(QStringLiteral("OVER (partition by c.child_number)) >= 1 THEN ") + kCrLf));
    const QString cost = mdSQL::f_GetPlanSQL(QStringLiteral("PLAN"), QStringLiteral("EXPLAN_PLAN_COST"), {}, false);
    EXPECT_TRUE(cost.contains(QStringLiteral(" FROM SYS.PLAN_TABLE$@dblink@ C ") + kCrLf + QStringLiteral(" WHERE STATEMENT_ID = '@stmt_id@'") + kCrLf));
    EXPECT_TRUE(cost.contains(QStringLiteral("OVER ()) >= 1 THEN ") + kCrLf));
}

TEST(PlanSql, CreatePlanTableTakesTheName)
{
    const QString sql = mdSQL::f_GetPlanSQL(QStringLiteral("PLAN"), QStringLiteral("CREATE_PLAN_TAB"), QStringLiteral("PT"), true);
    EXPECT_TRUE(sql.startsWith(QStringLiteral("CREATE GLOBAL TEMPORARY TABLE PT ( \r\n    STATEMENT_ID       VARCHAR2(30), \r\n")));
    EXPECT_TRUE(sql.endsWith(QStringLiteral("    QBLOCK_NAME        VARCHAR2(30) \r\n)  ON COMMIT DELETE ROWS")));
    // The text has no CR LF after its last line, so 37 line ends make 38 lines.
    EXPECT_EQ(sql.count(kCrLf), 37);
    // The row modes must give the same SQL for PT and OTHER, which shows that the name has no
    // effect on them.
    for (const char* mode : kRowModes)
        EXPECT_EQ(mdSQL::f_GetPlanSQL(QStringLiteral("PLAN"), QLatin1String(mode), QStringLiteral("PT"), true),
                  mdSQL::f_GetPlanSQL(QStringLiteral("PLAN"), QLatin1String(mode), QStringLiteral("OTHER"), true))
            << mode;
}

TEST(RunPlanSql, RepositoryPlanWithAndWithoutStatistics)
{
    const QString bare = mdSQL::f_GetRunPlanSQL(QStringLiteral("REAL_LAST"), true, false, QStringLiteral("QXMREP"),
                                                QStringLiteral("QXM$SQL_PLAN"));
    EXPECT_FALSE(bare.contains(QLatin1String("last_starts")));
    EXPECT_TRUE(bare.contains(QStringLiteral("    END)  \r\n        planStr, src_gb, plan_gb, other_xml,  \r\n")));
    // The owner comes out as passed, the table name in lower case.
    EXPECT_TRUE(bare.contains(QStringLiteral("\r\n    from QXMREP.qxm$sql_plan c \r\n    where 1 = 1 \r\n@prjinfo@ \r\n")));
    EXPECT_TRUE(bare.startsWith(QStringLiteral("select distinct id, parent_id, planstr, decode(PLAN_GB, 'RUNTIME', src_gb, 'EXPLAIN') plan_gb, qblock_name, \r\n")));
    EXPECT_TRUE(bare.endsWith(QStringLiteral("where chkno = 1 \r\norder by to_number(trim(id)) \r\n")));
    EXPECT_EQ(bare.count(kCrLf), 6 + 1 + 5 + 8 + 3 + 1 + 6);

    const QString stats = mdSQL::f_GetRunPlanSQL(QStringLiteral("REAL_LAST"), false, true, QStringLiteral("QXMREP"),
                                                 QStringLiteral("QXM$SQL_PLAN"));
    // The statistics add the group of 11 lines: 41 in total against 30 without them.
    EXPECT_EQ(stats.count(kCrLf), 6 + 1 + 5 + 8 + 11 + 3 + 1 + 6);
    // The memory line of this template has no blank after its second "null,null,"
    EXPECT_TRUE(stats.contains(QStringLiteral("      ||DECODE(policy,null,null,decode(last_memory_used, null, null, 0, null, ' policy='||policy))||DECODE(last_memory_used,null,null,0, null, ' mem='")));
    // The same fragment with a blank before the 0 belongs to f_GetPlanSQL, as the next check
    // proves, so neither template can quietly take over the other's spacing.
    EXPECT_FALSE(stats.contains(QStringLiteral("DECODE(last_memory_used,null,null, 0, null, ' mem='")));
    EXPECT_TRUE(mdSQL::f_GetPlanSQL(QStringLiteral("PLAN"), QStringLiteral("REAL_LAST"), {}, false)
                    .contains(QStringLiteral("DECODE(last_memory_used,null,null, 0, null, ' mem='")));
}

TEST(RunPlanSql, OnlineIgnoresFlagsAndMatchesExactly)
{
    const QString a = mdSQL::f_GetRunPlanSQL(QStringLiteral("REAL_LAST_ONLINE"), false, false);
    EXPECT_EQ(a, mdSQL::f_GetRunPlanSQL(QStringLiteral("REAL_LAST_ONLINE"), true, true, QStringLiteral("X"), QStringLiteral("Y")));
    EXPECT_EQ(a.count(QStringLiteral("@tuneinfo@")), 2);
    EXPECT_FALSE(a.contains(QLatin1String("@dblink@")));
    EXPECT_TRUE(a.startsWith(QStringLiteral(" \r\nselect planstr, id, pid  \r\n")));
    EXPECT_TRUE(a.endsWith(QStringLiteral("    order by  sql_id, plan_hash_value, to_number(trim(id)) nulls first \r\n) where chkno = 1\r\n")));
    EXPECT_TRUE(a.contains(QStringLiteral("    select chr(13)||'---- summary for all run ----- '||chr(13), null, null from dual \r\n")));
    EXPECT_EQ(a.count(kCrLf), 1 + 20 + 11 + 59);
    // An unsupported mode gives an empty text. REAL_ALL is one here, though f_GetPlanSQL has a
    // template for it.
    EXPECT_TRUE(mdSQL::f_GetRunPlanSQL(QStringLiteral("real_last"), true, true).isEmpty());
    EXPECT_TRUE(mdSQL::f_GetRunPlanSQL(QStringLiteral("REAL_ALL"), true, true).isEmpty());
}
