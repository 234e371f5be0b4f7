/*
 * Pins how calls to the repository's stored routines are put together as text. Capture settings
 * become an ordered list of named arguments, which are checked separately and then laid out as a
 * PL/SQL block, with a shorter list for Tibero. The capture arguments are quoted by the builder,
 * whereas the function calls at the end take ready SQL expressions. Which arguments appear depends
 * on run type, source and the filled-in options, so the tests compare names as well as values.
 */
#include "repository/RepRoutines.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

using namespace repo;

namespace {
QStringList names(const NamedArgs& a)
{
    QStringList l;
    for (const auto& p : a) l << p.first;
    return l;
}
// The marker "<absent>" separates an argument that was left out from one passed as an empty
// literal, which shows as two quotes.
QString value(const NamedArgs& a, const QString& n)
{
    for (const auto& p : a)
        if (p.first == n) return p.second;
    return QStringLiteral("<absent>");
}
}

TEST(RepRoutines, CaptureCallParameterOrderAndConditions)
{
    CaptureCallArgs a;
    a.prjNm = "P1";
    a.taskNm = "T1";
    a.execNm = "E1";
    a.owner = "QXM";
    NamedArgs r = captureCallArgs(a);
    // With the default settings the period is given by i_last_act_dt, and the filter, row limit,
    // execution update, SQL ID condition and link are left out entirely.
    EXPECT_EQ(names(r), QStringList({"i_run_type", "i_src_gb", "i_prj_nm", "i_task_nm", "i_task_gb", "i_exec_nm",
                                     "i_owner", "i_src_tabs", "i_do_id", "i_last_act_dt", "i_order_by",
                                     "i_odyDesc", "i_oby_per_exec", "i_two_run", "i_by_dbuser", "i_dup_prjinfo",
                                     "i_dup_iid", "i_use_grp_sqlid", "i_px_sql", "i_no_phv_zero", "i_get_explan",
                                     "i_dop", "i_debug_level"}));
    EXPECT_EQ(value(r, "i_last_act_dt"), "sysdate -7");

    // Everything on: the full AWR form the procedure has to accept.
    a.runType = RunType::CaptureAndUpdate;
    a.srcGb = "AWR";
    // Period values are SQL expressions and go out unquoted, while names such as the task become
    // string literals.
    a.beginDt = "TO_DATE('250101-0000','yymmdd-hh24mi')";
    a.endDt = "sysdate";
    a.taskWithInstId = true;
    // The suffix is split off: i_order_by receives 'buffer_gets' and i_oby_per_exec becomes true.
    a.orderBy = "buffer_gets_per_exec";
    a.filter1 = "and module = 'X'";
    a.maxRowsOn = true;
    // The table already names its owner, so it enters the subquery exactly as written.
    a.sqlIdTable = "QXM.QXM$SQLID";
    a.dbLink = "src_link";
    r = captureCallArgs(a);
    EXPECT_EQ(names(r), QStringList({"i_run_type", "i_src_gb", "i_prj_nm", "i_task_nm", "i_task_gb", "i_exec_nm",
                                     "i_owner", "i_src_tabs", "i_do_id", "i_filter1", "i_begin_dt", "i_end_dt",
                                     "i_order_by", "i_odyDesc", "i_oby_per_exec", "i_max_rows", "i_upd_execs",
                                     "i_sqlid_con", "i_two_run", "i_by_dbuser", "i_dup_prjinfo", "i_dup_iid",
                                     "i_use_grp_sqlid", "i_px_sql", "i_no_phv_zero", "i_dblink", "i_get_explan",
                                     "i_dop", "i_debug_level"}));
    EXPECT_EQ(value(r, "i_begin_dt"), "TO_DATE('250101-0000','yymmdd-hh24mi')");
    EXPECT_EQ(value(r, "i_task_nm"), "'T1[I]'");
    EXPECT_EQ(value(r, "i_order_by"), "'buffer_gets'");
    EXPECT_EQ(value(r, "i_oby_per_exec"), "true");
    // The test switches the limit on without setting a number, so 1000 is the default of maxRows.
    EXPECT_EQ(value(r, "i_max_rows"), "1000");
    EXPECT_EQ(value(r, "i_sqlid_con"), "'and sql_id in (select sql_id from QXM.QXM$SQLID)'");
    EXPECT_EQ(value(r, "i_dblink"), "'SRC_LINK'");
    EXPECT_TRUE(checkCaptureArgs(a).isEmpty());
}

TEST(RepRoutines, CaptureCallPresenceByRunType)
{
    // The capture arguments (i_do_id, filter, period, row limit) follow the capturing run types,
    // and i_upd_execs follows the updating ones; CaptureAndUpdate gets both sets. The source picks
    // the form of the period: i_last_act_dt for REAL, begin and end for AWR. A pure statistics
    // update has no period from either source.
    const struct { RunType type; const char* src; bool filter, limit; QStringList present, absent; } cases[] = {
        {RunType::CaptureSql, "REAL", true, true, {"i_do_id", "i_filter1", "i_last_act_dt", "i_max_rows"},
         {"i_upd_execs", "i_begin_dt"}},
        {RunType::UpdateStats, "REAL", true, true, {"i_upd_execs"},
         {"i_do_id", "i_filter1", "i_last_act_dt", "i_max_rows"}},
        {RunType::UpdateStats, "AWR", true, true, {"i_upd_execs"}, {"i_begin_dt", "i_end_dt"}},
        {RunType::CaptureAndUpdate, "AWR", true, true,
         {"i_do_id", "i_filter1", "i_begin_dt", "i_end_dt", "i_max_rows", "i_upd_execs"}, {"i_last_act_dt"}},
        {RunType::CaptureSql, "REAL", false, false, {"i_do_id"}, {"i_filter1", "i_max_rows"}},
    };
    for (const auto& c : cases) {
        CaptureCallArgs a;
        a.owner = "QXM";
        a.runType = c.type;
        a.srcGb = c.src;
        // A filter of blanks and line breaks counts as none, so the argument is dropped.
        a.filter1 = c.filter ? "and 1=1" : "  \r\n ";
        a.maxRowsOn = c.limit;
        const NamedArgs r = captureCallArgs(a);
        for (const QString& n : c.present) EXPECT_NE(value(r, n), "<absent>") << qPrintable(runTypeText(c.type)) << " " << qPrintable(n);
        for (const QString& n : c.absent) EXPECT_EQ(value(r, n), "<absent>") << qPrintable(runTypeText(c.type)) << " " << qPrintable(n);
    }
}

TEST(RepRoutines, CaptureCallValueForms)
{
    CaptureCallArgs a;
    a.owner = "  Qxm ";
    a.prjNm = "O'NEIL";
    // Existing instance markers are removed in either case before one is appended, so "t1[i]x[I]"
    // becomes "t1x[I]" and a repeated call cannot pile them up.
    a.taskNm = "t1[i]x[I]";
    a.taskWithInstId = true;
    a.taskGb = "TO-BE";
    a.srcTabs = " v$sql ,\tv$sql_bind_capture,\r\nv$sql_plan ";
    // The expression travels inside a string literal, so each quote in it is doubled.
    a.doId = "substr(sql_text, instr(sql_text,'/*')+2, 10)";
    a.filter1 = "and module = 'M'";
    // Switching the filter off still passes i_filter1, as an empty literal; compare the blank
    // filter above, which removes the argument.
    a.useFilter1 = false;
    a.maxRowsOn = true;
    a.maxRows = 1.5;
    a.runType = RunType::CaptureAndUpdate;
    a.updExecs = 20000;
    // The text is split at commas, quotes and blanks are stripped and empty parts dropped, which
    // leaves abc and de. Their quotes appear doubled because the whole condition is itself a
    // literal.
    a.sqlIds = {" abc ,, 'd'e' \r\n, "};
    // A list of SQL IDs takes precedence over the table.
    a.sqlIdTable = "IGNORED";
    NamedArgs r = captureCallArgs(a);
    EXPECT_EQ(value(r, "i_prj_nm"), "'O''NEIL'");
    EXPECT_EQ(value(r, "i_task_nm"), "'t1x[I]'");
    EXPECT_EQ(value(r, "i_task_gb"), "'TOBE'");
    EXPECT_EQ(value(r, "i_owner"), "'Qxm'");
    EXPECT_EQ(value(r, "i_src_tabs"), "'v$sql,v$sql_bind_capture,v$sql_plan'");
    EXPECT_EQ(value(r, "i_do_id"), "'substr(sql_text, instr(sql_text,''/*'')+2, 10)'");
    EXPECT_EQ(value(r, "i_filter1"), "''");
    EXPECT_EQ(value(r, "i_max_rows"), "1.5");
    EXPECT_EQ(value(r, "i_upd_execs"), "20000");
    EXPECT_EQ(value(r, "i_sqlid_con"), "'and sql_id in (''abc'',''de'')'");

    // A bare table gets the owner in lower case; a list of blanks only passes nothing.
    a.sqlIds.clear();
    a.sqlIdTable = " QXM$SQLID \r\n";
    EXPECT_EQ(value(captureCallArgs(a), "i_sqlid_con"), "'and sql_id in (select sql_id from qxm.QXM$SQLID)'");
    // The table is still set at this point, so a list that turns out empty does not fall back to
    // it: the condition disappears.
    a.sqlIds = {" \r\n , "};
    EXPECT_EQ(value(captureCallArgs(a), "i_sqlid_con"), "<absent>");
}

TEST(RepRoutines, CaptureCallRefusesOddIdentifiers)
{
    CaptureCallArgs a;
    a.owner = "QXM";
    QString field;
    // An empty result means the arguments are accepted; otherwise it is a message, and field names
    // the setting at fault. The table name is written into a subquery, so it has to be a plain
    // identifier. Every bad value but the last is cleared before the next, so that field reports
    // the one under test.
    a.sqlIdTable = "QXM$SQLID) union select 1 from dual --";
    EXPECT_FALSE(checkCaptureArgs(a, &field).isEmpty());
    EXPECT_EQ(field, "sqlIdTable");
    a.sqlIdTable.clear();
    a.srcTabs = "v$sql,v$sql_bind_capture,x y";
    EXPECT_TRUE(checkCaptureArgs(a, &field).isEmpty()) << "blanks are dropped from the source tables";
    a.srcTabs = "v$sql,v$sql_bind_capture,x;y";
    EXPECT_FALSE(checkCaptureArgs(a, &field).isEmpty());
    EXPECT_EQ(field, "srcTabs");
    a.srcTabs.clear();
    a.dbLink = "a'b";
    EXPECT_FALSE(checkCaptureArgs(a, &field).isEmpty());
    EXPECT_EQ(field, "dbLink");
    a.dbLink.clear();
    a.owner = "bad owner";
    EXPECT_FALSE(checkCaptureArgs(a, &field).isEmpty());
    EXPECT_EQ(field, "owner");
}

TEST(RepRoutines, TiberoFormAndBlock)
{
    CaptureCallArgs a;
    a.prjNm = "P";
    a.taskNm = "T[i]";
    a.taskWithInstId = true;
    a.execNm = "E";
    // Tibero takes a shorter list, and i_max_rows is sent for a capture even with the limit off,
    // as 999999. The lower-case marker in "T[i]" is replaced by "[I]" and not doubled.
    NamedArgs r = captureCallArgsTibero(a);
    EXPECT_EQ(names(r), QStringList({"i_prj_nm", "i_task_nm", "i_exec_nm", "i_last_act_dt", "i_max_rows"}));
    EXPECT_EQ(value(r, "i_max_rows"), "999999");
    EXPECT_EQ(value(r, "i_task_nm"), "'T[I]'");
    a.maxRowsOn = true;
    EXPECT_EQ(value(captureCallArgsTibero(a), "i_max_rows"), "1000");
    // A statistics update needs neither period nor limit, so just the three names remain.
    a.runType = RunType::UpdateStats;
    EXPECT_EQ(names(captureCallArgsTibero(a)), QStringList({"i_prj_nm", "i_task_nm", "i_exec_nm"}));
    // Argument names are padded to 17 characters so that the arrows line up, and the last argument
    // has no comma. The closing slash line is what makes SQL*Plus run the block.
    EXPECT_EQ(captureCallBlock("QXM", {{"i_prj_nm", "'P'"}, {"i_max_rows", "10"}}),
              "BEGIN\r\nQXM.QXMP$CAPTURE(\r\n    i_prj_nm         => 'P',\r\n    i_max_rows       => 10\r\n);\r\nEND;\r\n/\r\n");
}

TEST(RepRoutines, FunctionCalls)
{
    EXPECT_EQ(explainHashExpr("QXM", "A", "SYS.PLAN_TABLE$"),
              "CAST(QXM.QXMF$GETPLAN('EXPLAN_HASH', A.DBUSER, NULL, A.SQL_ID, A.SQL_FULLTEXT, NULL, "
              "'SYS.PLAN_TABLE$', NULL, NULL, NULL, 'TRUE') AS VARCHAR2(1000))");
    // The call is positional, so unset arguments still hold their places as empty literals among
    // the eleven.
    EXPECT_EQ(getPlanCall("QXM", {}), "QXM.QXMF$GETPLAN('EXPLAN', '', '', '', '', 'TRUE', 'SYS.PLAN_TABLE$', '', 1, 10, 'TRUE')");
    GetProfArgs p;
    // These fields hold SQL expressions, not values: a literal brings its own quotes, while a
    // column name such as PRJ_NM stays bare.
    p.runType = "'PLSQL_PROFILE_QXM'";
    p.prjNm = "PRJ_NM";
    p.taskGb = "TASK_GB";
    p.sqlId = "SQL_ID";
    p.phv = "PLAN_HASH_VALUE";
    p.captureId = "CAPTURE_ID";
    p.sqlText = "SQL_FULLTEXT";
    p.category = "'DEFAULT'";
    p.repUser = "'QXM'";
    EXPECT_EQ(getProfCall("QXM", p),
              "QXM.QXMF$GETPROF('PLSQL_PROFILE_QXM', PRJ_NM, TASK_GB, SQL_ID, PLAN_HASH_VALUE, CAPTURE_ID, "
              "SQL_FULLTEXT, 'DEFAULT', 'N', '', '', '', 'QXM')");
    PlanHashArgs h;
    h.taskGb = "'TOBE'";
    h.captureId = "P.CAPTURE_ID";
    h.asisCaptureId = "S.CAPTURE_ID";
    h.repOwner = "'QXM'";
    h.flag = "'Y'";
    EXPECT_EQ(planHashCall("QXM", h),
              "QXM.QXMF$PLAN_HASH('', 'TOBE', '', '', '', P.CAPTURE_ID, S.CAPTURE_ID, 'QXM', 'Y', 'HASH')");
    EXPECT_EQ(sqlHashCall("QXM", "S.SQL_FULLTEXT"), "QXM.QXMF$SQL_HASH(S.SQL_FULLTEXT, 'FULL_HASH')");
    QString hash, plan;
    // The split happens at the first "::" alone, so the plan text may contain the same separator.
    splitHashPlan("abc::line1::x", &hash, &plan);
    EXPECT_EQ(hash, "abc");
    EXPECT_EQ(plan, "line1::x");
}
