/*
 * Checks the text and decision functions behind the capture window without opening a window or a
 * database connection: sample scripts, help texts, repository statements, profile names, filter
 * rewriting and the manual capture script. Many tests run a table of inputs through one function
 * and compare the whole result, so CR LF line ends and trailing blanks count as part of the
 * contract. Statements are examined as SQL text plus bound parameters and are not executed. Script
 * builders return a text and an error, and the tests read one or the other. The shipped manual
 * template is also read from the source tree and its insert lists are compared with the repository
 * schema.
 */
#include "capture/frmCaptureLogic.h"

#include "repository/RepSchema.h"
#include "QtPrint.h"
#include "TestEnv.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace capture;

namespace {
using test::u;
// The line end that closes a script leaves one empty piece after the split, which is dropped so
// that last() is the last real line: "a\r\nb\r\n" gives two entries. Just one piece goes, so a
// blank line before the end is kept. A lone LF does not split.
QStringList linesOf(const QString& t)
{
    QStringList l = t.split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}
}

TEST(CaptureLogic, GetPlanSampleNamesTheOwnerAndComputesOneCall)
{
    const QString t = getPlanSample(QStringLiteral("QXM"));
    ASSERT_TRUE(t.endsWith(QStringLiteral("--ROLLBACK;\r\n")));
    const QStringList l = linesOf(t);
    // The list starts with an empty string because the script opens with a line end. The blank
    // after the semicolon in the delete line belongs to the expected text.
    EXPECT_EQ(l.mid(0, 6), (QStringList{"", QString(59, '-'), " -- Sample Usage. for QXMF$GETPLAN Pkg.", QString(59, '-'), "",
                                        "delete from QXM.plan_table$; "}));
    EXPECT_EQ(l[8], "--CREATE OR REPLACE FUNCTION QXM.QXMF$GETPLAN( ");
    // Exactly one call line is not commented out, and it is the EXPLAN_TABLE one over dbuser.
    QStringList live;
    // A call line that is commented out starts with dashes and so fails this prefix test.
    for (const QString& x : l)
        if (x.startsWith(QStringLiteral("    , QXM."))) live << x;
    // Fatal on purpose: live[0] is read next and would be out of range on an empty list.
    ASSERT_EQ(live.size(), 1);
    EXPECT_TRUE(live[0].startsWith("    , QXM.qxmf$getplan('EXPLAN_TABLE', dbuser, sql_id, null, nvl(sql_fulltext, (select sql_fulltext from QXM.qxm$sql t"));
    // count() compares whole lines here, so a line of five blanks counts but a longer line that
    // contains five blanks does not.
    EXPECT_EQ(l.count(QStringLiteral("     ")), 2);
    EXPECT_EQ(l.count(QString(41, '-') + ' '), 10);
    EXPECT_TRUE(l.contains("insert into QXM.qxm$sql_plan "));
    EXPECT_TRUE(l.contains("from QXM.plan_table$ "));
}

TEST(CaptureLogic, GetProfSampleCallsEndWithTheOwnerAsRepositoryUser)
{
    const QString t = getProfSample(QStringLiteral("QXM"));
    const QStringList l = linesOf(t);
    EXPECT_EQ(l[2], " -- Sample Usage. for QXMF$GETPROF Pkg.");
    EXPECT_EQ(l[5], "--ALTER SESSION SET CURRENT_SCHEMA = SYSTEM; ");
    QStringList calls;
    for (const QString& x : l)
        if (x.startsWith(QStringLiteral("    QXM.QXMF$GETPROF("))) calls << x;
    // Guards the fixed indexes 0 and 6 used below; the five calls between them are counted but
    // their text is not compared.
    ASSERT_EQ(calls.size(), 7);
    // The owner appears twice, as the prefix of the function and as its last argument. Losing
    // either one breaks this comparison.
    EXPECT_EQ(calls[0], "    QXM.QXMF$GETPROF('PLSQL_PROFILE_QXM', PRJ_NM, TASK_GB, SQL_ID, PLAN_HASH_VALUE, CAPTURE_ID, "
                        "SQL_FULLTEXT, DBUSER, 'N', DBUSER, 'SYS.PLAN_TABLE$', 'SYSTEM', 'QXM') USE_CATEGORY_NAME, ");
    EXPECT_EQ(calls[6], "    QXM.QXMF$GETPROF('PLSQL_PROFILE', 'V$SQL', 'V$SQL_PLAN', SQL_ID, PLAN_HASH_VALUE, '', '', 'DEFAULT', "
                        "'Y', PARSING_SCHEMA_NAME, '', '', 'QXM') USE_DEFAULT_CATEGORY");
    EXPECT_EQ(l.last(), QString(64, '-'));
    EXPECT_TRUE(l.contains(u("-- \"ORA-00942: 테이블 또는 뷰가 존재하지 않습니다\"  에러가 발생한다.")));
    // An empty owner is inserted unchanged.
    EXPECT_TRUE(getProfSample({}).contains(QStringLiteral("FROM .QXM$SQL ")));
}

TEST(CaptureLogic, CaptureTypeAndLoggingHelp)
{
    // The result is an optional string that starts with a line end and has none at its end, so a
    // caller can append it directly to other text.
    EXPECT_EQ(*captureTypeHelp("CAPTURE_SQL"), "\r\n * CAPTURE_SQL :: ASIS/TOBE 'SQL INFO + SQL EXECUTION STATS' CAPTURE.");
    // Types joined by " + " yield one help line each, in the order given, with a single leading
    // line end for the whole block.
    EXPECT_EQ(*captureTypeHelp("CAPTURE_SQL + UPDATE_STATS"),
              "\r\n * CAPTURE_SQL :: ASIS/TOBE 'SQL INFO + SQL EXECUTION STATS' CAPTURE.\r\n"
              " * UPDATE_STATS :: UPDATE SQL EXECUTION STATS. (Only From REAL V$ VIEW).");
    // No value, rather than an empty string, marks a type without help. The window test for
    // capture types expects the output box to keep its text in this case.
    EXPECT_FALSE(captureTypeHelp("ON THE FLY").has_value());
    // The list is counted from zero while the levels are counted from one, so entry 3 is level 4.
    EXPECT_EQ(debugLevelHelp(debugLevels()[3], true),
              u("\r\n 4 : logging = level3 + no execution just logging.\r\n\r\n*  이 로깅레벨에서는 실제 수집 실행은 되지 않고, \r\n"
                "   수집 관련 SQL만 qxm$log 테이블에 로깅됩니다!!"));
    // Whatever follows the product name is ignored: ORACLE10 gives 0 like ORACLE, and TIBERO.V6
    // gives 1 like TIBERO. An unknown or empty type gives -1, so a caller has to choose its own
    // fallback.
    const struct { const char* v; int idx; } types[] = {{"ORACLE", 0}, {"ORACLE10", 0}, {"TIBERO", 1}, {"TIBERO.V6", 1}, {"MSSQL", -1}, {"", -1}};
    for (const auto& c : types) EXPECT_EQ(dbTypeIndexFor(c.v), c.idx) << c.v;
}

TEST(CaptureLogic, ParsingUserRewriteChangesWholeNamesOutsideLiterals)
{
    // The flag sets the direction: false turns dbuser into parsing_schema_name, true does the
    // reverse. Names match in any case and the replacement is lower case. Letters, digits and
    // underscores extend a name, so bf_dbuser and dbuser2 stay, while a dot or || ends one, so
    // both names in t.dbuser||dbuser change. In 'it''s dbuser' the doubled quote stays inside the
    // literal; taken as its end, it would expose the word behind it to the rewrite.
    const struct { const char* in; bool awr; const char* out; } cases[] = {
        {"and DBUser = 'X'", false, "and parsing_schema_name = 'X'"},
        {"and Parsing_Schema_Name in ('A')", true, "and dbuser in ('A')"},
        {"and bf_dbuser = 'dbuser' and dbuser2 = 1", false, "and bf_dbuser = 'dbuser' and dbuser2 = 1"},
        {"and x = 'it''s dbuser' or dbuser is null", false, "and x = 'it''s dbuser' or parsing_schema_name is null"},
        {"t.dbuser||dbuser", false, "t.parsing_schema_name||parsing_schema_name"},
        // literals of Oracle's other forms keep their text, a quote inside included
        {"and x = q'[it's dbuser]' and dbuser = 1", false, "and x = q'[it's dbuser]' and parsing_schema_name = 1"},
        {"and x in (N'dbuser', nq'{it's dbuser}') or dbuser is null", false,
         "and x in (N'dbuser', nq'{it's dbuser}') or parsing_schema_name is null"},
        {"and Q'!parsing_schema_name's!' = parsing_schema_name", true, "and Q'!parsing_schema_name's!' = dbuser"},
        {"", true, ""}};
    // The input is streamed so that a failure names the table row it came from.
    for (const auto& c : cases) EXPECT_EQ(rewriteParsingUser(c.in, c.awr), QString(c.out)) << c.in;
}

TEST(CaptureLogic, CascadeQueriesBindTheirValues)
{
    // The quote in P'1 reaches the parameter undoubled, because a bound value is not part of the
    // SQL text.
    const repo::Statement p = tasksOfProject("QXM", "P'1");
    // The blank after the question mark matters beyond this test: the window tests recognise this
    // statement by that ending.
    EXPECT_EQ(p.sql, "SELECT DISTINCT TASK_NM, TASK_GB FROM QXM.QXM$PRJ_INFO T WHERE PRJ_NM = ? ");
    ASSERT_EQ(p.params.size(), 1);
    EXPECT_EQ(p.params[0].value.toString(), "P'1");
    const repo::Statement k = tasksOfKind("QXM", "P1", "TO-BE");
    EXPECT_EQ(k.sql, "SELECT DISTINCT TASK_NM, TASK_GB FROM QXM.QXM$PRJ_INFO T WHERE PRJ_NM = ? AND TASK_GB = ? ORDER BY 1, 2");
    // The label shown to the user has a hyphen and the stored value has none, so TO-BE must be
    // bound as TOBE or the query finds no rows.
    EXPECT_EQ(k.params[1].value.toString(), "TOBE");
    const repo::Statement e = executionsOfTask("QXM", "P1", "T1", "AS-IS");
    EXPECT_EQ(e.sql, "SELECT DISTINCT EXEC_NM FROM QXM.QXM$PRJ_INFO T WHERE PRJ_NM = ? AND TASK_NM = ? AND TASK_GB = ? ORDER BY 1");
    EXPECT_EQ(e.params[2].value.toString(), "ASIS");
    // Here the task kind is a literal in the text, so the probe counts ASIS rows whatever kind is
    // selected.
    EXPECT_EQ(firstExecutionProbe("QXM", "P1", "T1").sql,
              "SELECT COUNT(*) FROM QXM.QXM$PRJ_INFO T WHERE PRJ_NM = ? AND TASK_NM = ? AND TASK_GB = 'ASIS'");
    // The list entry is the instance number minus one: 1 gives 0 and 8 gives 7. Numbers outside 1
    // to 8 and text that is no number give -1, which a combo box takes as no selection.
    const struct { const char* n; int e; } inst[] = {{"1", 0}, {"8", 7}, {"9", -1}, {"0", -1}, {"x", -1}};
    for (const auto& c : inst) EXPECT_EQ(instanceEntry(c.n), c.e) << c.n;
}

TEST(CaptureLogic, AddPromptProposesTheDateForAFirstExecution)
{
    // An execution name of blanks counts as none, so the date part of the stamp is proposed with
    // the century in front: 250114-104000 becomes 20250114. A name that is already there is
    // proposed again unchanged, as E9 shows.
    EXPECT_EQ(addPrompt("EXEC", "T1", "  ", "250114-104000").proposed, "20250114");
    EXPECT_EQ(addPrompt("EXEC", "T1", "E9", "250114-104000").proposed, "E9");
    EXPECT_EQ(addPrompt("TASK", "T1", "", "250114-104000").title, "Add a \"ASIS TASK NAME\"");
    // A missing execution name leaves its line in the question with nothing after the colon; the
    // line is not dropped.
    EXPECT_EQ(addConfirmText("P1", "T1", ""),
              u("다음 내용으로 항목을 추가하시겠습니까?\r\n--------------------------------------------\r\n\r\nPROJECT 명 : P1\r\n"
                "작업(TASK) 명 : T1\r\n작업(TASK) 구분 : ASIS\r\n수행 (EXECUTION) 명 : \r\n"));
}

TEST(CaptureLogic, ProfileNamesAndControls)
{
    // The name starts with the source index plus one, so index 0 gives 1 and index 3 gives 4.
    // Project, kind without its hyphen, task and source type follow, joined by double colons.
    EXPECT_EQ(f_GetProfNm({0, "CAPTURE_SQL", "PRJ01", "AS-IS", "TASK01", "REAL"}), "1::PRJ01::ASIS::TASK01::REAL");
    EXPECT_EQ(f_GetProfNm({3, "ON THE FLY", "PRJ01", "AS-IS", "TASK01", "REAL"}), "4::PRJ01::ASIS::TASK01::REAL");
    // An empty project, or an empty capture type as in the next check, gives an empty name instead
    // of one with a gap in it.
    EXPECT_EQ(f_GetProfNm({0, "CAPTURE_SQL", "", "AS-IS", "TASK01", "REAL"}), "");
    EXPECT_EQ(f_GetProfNm({0, "", "P", "AS-IS", "T", "REAL"}), "");
    // Writing and restoring are decided separately: chkSO is restored but not written, dpActDt and
    // optSqlidList are written but not restored. For txtPWDS both must stay false, or the password
    // would land in the stored profile.
    const struct { const char* n; bool w, r; } ctl[] = {
        {"txtUIDS", true, true}, {"txtPWDS", false, false}, {"txtDoId", false, false}, {"chkSO", false, true},
        {"cbCapTP", true, true}, {"cbSrcTP", false, false}, {"cbPrjNmR", false, false}, {"optSqlidList", true, false},
        {"dpActDt", true, false}, {"cbExecNmR", true, true}, {"cbDBType", true, true}, {"txtOut", false, false}};
    for (const auto& c : ctl) {
        EXPECT_EQ(autoProfileWrites(c.n), c.w) << c.n;
        EXPECT_EQ(autoProfileRestores(c.n), c.r) << c.n;
    }
    // Blanks and endings are removed in any case: " MyProf.[FULL].PROF " is trimmed, then loses
    // .PROF and .[FULL], which leaves MyProf.
    const struct { const char* in; const char* out; } names[] = {
        {"MyProf.prof", "MyProf"}, {"MyProf.[full]", "MyProf"}, {" MyProf.[FULL].PROF ", "MyProf"}, {"", ""}};
    for (const auto& c : names) EXPECT_EQ(fullProfileName(c.in), QString(c.out)) << c.in;
    // The proposal for the input box falls back to Default, whereas fullProfileName returns an
    // empty name as it is.
    EXPECT_EQ(fullProfileProposal(""), "Default");
    EXPECT_EQ(fullProfileProposal("MyProf.[FULL]"), "MyProf");
}

TEST(CaptureLogic, NotInClauseFromTheListFile)
{
    // Blank lines and the headings SQL_ID and SQL ID, in any case, are skipped, and each remaining
    // line is trimmed and quoted. If nothing remains the clause is empty, since "not in ()" would
    // not be valid SQL. A line such as --x is an ordinary entry here, not a comment.
    const struct { const char* list; const char* clause; } cases[] = {
        {"SQL_ID\r\n 0abc \r\n\r\n1def\r\n", "     and sql_id not in ('0abc','1def')\r\n"},
        {"sql_id\r\nSQL ID\r\n  \r\n", ""},
        {"", ""},
        {"--x", "     and sql_id not in ('--x')\r\n"}};
    for (const auto& c : cases) EXPECT_EQ(notInClause(c.list), QString(c.clause)) << c.list;
    // The filter is followed by two line ends even when the exclusion list adds nothing.
    EXPECT_EQ(filterWithNotIn("and a = 1", ""), "and a = 1\r\n\r\n");
    EXPECT_EQ(defaultFileName(CondKind::Filter, "AWR"), "2.Capture/2.Filter Condition.AWR.Default.SQL");
    // An empty source type falls back to the REAL file.
    EXPECT_EQ(defaultFileName(CondKind::Filter, ""), "2.Capture/2.Filter Condition.REAL.Default.SQL");
    EXPECT_EQ(defaultLoadedStatus("FILTER"), u("파일에서 \"FILTER\" 내용을 가져왔습니다."));
}

TEST(CaptureLogic, ConditionStatementsCarryTheTextAsALongParameter)
{
    // Only the project restricts the read, and it is bound. Task and execution appear in lines
    // commented out with two dashes, so they are written as literals with their quotes doubled:
    // T'1 becomes 'T''1'.
    const repo::Statement r = readCondition("QXM", CondKind::Filter, "P'1", "T'1", "E1");
    EXPECT_EQ(r.sql, "select content1 \r\nfrom QXM.qxm$contents t \r\nwhere t.prj_nm = ?\r\n--  and t.task_nm = 'T''1'\r\n"
                     "--  and t.exec_nm = 'E1'\r\n  and t.gb1 = 'CONDITION'\r\n  and t.gb2 = 'CAPTURE'\r\n"
                     "  and t.gb3 = 'FILTER1'\r\n  and rownum <= 1\r\n");
    EXPECT_EQ(r.params[0].value.toString(), "P'1");
    // The body has 5003 characters, more than the 4000 bytes Oracle allows in an ordinary SQL
    // string by default, which is why it must travel as a LongText parameter and not inside the
    // statement.
    const QString body = QString(5000, 'x') + "'q'";
    const repo::Statement s = saveCondition("QXM", CondKind::DoId, "P1", "T1", "E1", body);
    EXPECT_TRUE(s.sql.contains("set content1 = ?,\r\n"));
    EXPECT_TRUE(s.sql.endsWith("values (?, 'CONDITION', 'CAPTURE', 'DO_ID', ?, 'do_id sql', to_char(sysdate, 'yymmdd-hh24miss'))\r\n"));
    // Parameters must follow the order of the question marks. The last two belong to the insert
    // branch, so index 1 is the text for "set content1" and index 2 is the project being inserted.
    ASSERT_EQ(s.params.size(), 4);
    EXPECT_EQ(s.params[1].type, db::ParamType::LongText);
    EXPECT_EQ(s.params[1].value.toString(), body);
    EXPECT_EQ(s.params[2].value.toString(), "P1");
    // Tabs and line ends count as blank too; the window refuses to save such a text.
    EXPECT_FALSE(hasConditionText(" \t\r\n "));
    EXPECT_TRUE(hasConditionText(" x "));
    EXPECT_EQ(readEmptyText(CondKind::DoId, ""), u("PRJ_NM = '에 대해서 저장된 DO_ID의 내용이 없습니다."));
    EXPECT_EQ(conditionHelp(CondKind::DoId, ""),
              u("\r\n-- * AS-IS :: SQL TEXT로 부터 Do_id나 SQL_ID를 추출을 위한 구문 입력.\r\n"
                "-- * TO-BE :: SQL TEXT로 부터 SQL Replay시 사용된 SQL_ID 추출을 위한 구문 입력.\r\n")
                  + QString(95, '-') + "\r\n\r\n");
}

TEST(CaptureLogic, SqlidListHelpByOwner)
{
    const QString tip = u("캡춰할 sql_id 목록을 담고 있는 테이블명 지정. ( 예> 특정 업무나 테이블관련된 sql_id 목록 )");
    // With a blank owner the scripts name the table without a schema prefix.
    const Script blank = sqlidListHelp("  ", tip, "QXM$SQLID");
    EXPECT_TRUE(blank.text.startsWith("--" + tip + "\r\n\r\nQXM$SQLID\r\n\r\n" + QString(45, '-')));
    EXPECT_TRUE(blank.text.contains("--delete from qxm$sqlid;\r\ninsert into qxm$sqlid (sql_id)\r\n"));
    // The owner is trimmed and put in lower case before it becomes the prefix, so " Qxm01 " gives
    // qxm01.
    const Script owned = sqlidListHelp(" Qxm01 ", tip, "QXM$SQLID");
    EXPECT_TRUE(owned.text.contains("--delete from qxm01.qxm$sqlid;\r\ninsert into qxm01.qxm$sqlid (sql_id)\r\n"));
    EXPECT_TRUE(owned.text.contains("object_owner = '[owner]' and object_name in ('[table_name]')"));
    EXPECT_TRUE(owned.text.endsWith("commit;\r\n"));
    // An owner is an identifier and cannot be bound, so one that contains a quote is refused with
    // an error.
    EXPECT_FALSE(sqlidListHelp("a'b", tip, "T").error.isEmpty());
}

TEST(CaptureLogic, HelperScripts)
{
    const Script q = lastLogQuery("QXM");
    const QStringList l = linesOf(q.text);
    EXPECT_EQ(l.size(), 15);
    EXPECT_EQ(l[8], "    from QXM.qxm$log t ");
    EXPECT_EQ(l.last(), ";");
    // The last line is a lone semicolon, which ends a statement in a script but is not sent to the
    // database. Removing that line turns the script into the statement the log viewer runs.
    EXPECT_TRUE(withoutLastLine(q.text).endsWith("order by snap_dt desc, log_dt, execode\r\n"));
    EXPECT_FALSE(lastLogQuery("Q X").error.isEmpty());

    EXPECT_EQ(sourceView("5.Get SQL_Plan function.SQL", "body"),
              QString(75, '-') + u("\r\n-- 파일명 : \"5.Get SQL_Plan function.SQL\"\r\n") + QString(75, '-') + "\r\n\r\nbody");
    // Without a file name its line disappears, but both rules stay.
    EXPECT_EQ(sourceView("", ""), QString(75, '-') + "\r\n\r\n" + QString(75, '-') + "\r\n\r\n");
    EXPECT_EQ(sourceFileFor(3), "");

    // The two arguments go to different sides: pw1 appears in the exp line, pw2 in the imp line
    // and in the expdp and impdp lines.
    const QStringList e = linesOf(expImpScript("pw1", "pw2"));
    EXPECT_EQ(e[0], QString(67, '-') + ' ');
    EXPECT_TRUE(e[5].startsWith("exp system/pw1 file='/tmp/db010.dmp' "));
    EXPECT_TRUE(e[5].endsWith("tables='(QXM$PRJ_INFO,QXM$SQL,QXM$SQL_BIND,QXM$SQL_PLAN)' "));
    EXPECT_TRUE(e[7].startsWith("imp system/pw2@ora10gr2 file='e:\\temp\\db030.2020.12.28.dmp'"));
    // The anchor leaves out lines where other text, such as comment dashes, comes before the
    // command. Five is the total for both tools together.
    EXPECT_EQ(e.filter(QRegularExpression("^(expdp|impdp) system/pw2@ora11gr2 ")).size(), 5);
    // Unlike dbTypeIndexFor, the template choice does look at the version. An unknown type gives
    // an empty name, on which the window opens nothing.
    EXPECT_EQ(jobTemplateFor("TIBERO.V6"), "4.SQL Capture Job.Template.Tibero.V6.SQL");
    EXPECT_EQ(jobTemplateFor("MSSQL"), "");
}

TEST(CaptureLogic, ManualCaptureFieldsInputAndReplacements)
{
    // These are label texts as the user sees them. Error messages quote them unchanged, with the
    // asterisk and colon.
    const FieldCaptions cap{u("* Project : "), u("작업 명 :"), u("수행 명 :"), u("* Repository Owner : ")};
    // Each of the first five rows lacks one item and expects the name of the control to correct.
    // The first row has a project text but the flag is false, so the project still counts as not
    // chosen. A field of blanks counts as missing, and a complete input gives an empty control
    // name.
    const struct { Workload w; const char* owner; bool chosen; const char* control; } checks[] = {
        {{"P", "T", "AS-IS", "E"}, "QXM", false, "cbPrjNmR"}, {{"P", " ", "AS-IS", "E"}, "QXM", true, "cbTaskNmR"},
        {{"P", "T", "", "E"}, "QXM", true, "cbTaskGBR"}, {{"P", "T", "AS-IS", ""}, "QXM", true, "cbExecNmR"},
        {{"P", "T", "AS-IS", "E"}, " ", true, "txtRepOwner"}, {{"P", "T", "AS-IS", "E"}, "QXM", true, ""}};
    for (const auto& c : checks) EXPECT_EQ(f_InitPartErr(c.w, c.owner, c.chosen, cap).control, QString(c.control)) << c.control;
    EXPECT_EQ(f_InitPartErr({"", "T", "AS-IS", "E"}, "QXM", true, cap).message, u("\"* Project : \"을 선택해야 합니다."));

    // Input of blanks has its own message. Otherwise the number of comma-separated pieces is
    // checked first, and only with exactly three is the blank piece named by its purpose.
    const struct { const char* in; const char* err; } inputs[] = {
        {"  ", "입력된 내용이 없습니다."}, {"A,B", "3개의 AS-IS 테이블명을 입력해야 합니다."},
        {"A,B,C,D", "3개의 AS-IS 테이블명을 입력해야 합니다."}, {"A, ,C", "SQL BIND 캡춰대상 테이블명이 적절히 입력되지 않았습니다."},
        {" ,B,C", "SQL (Text, Info, Stats) 캡춰대상 테이블명이 적절히 입력되지 않았습니다."}, {" v$sql , scott.b ,c ", ""}};
    for (const auto& c : inputs) EXPECT_EQ(parseSourceTables(c.in).error, u(c.err)) << c.in;
    EXPECT_EQ(parseSourceTables(" v$sql , scott.b ,c ").names, (QStringList{"V$SQL", "SCOTT.B", "C"}));

    // The placeholders are written in mixed case to show that values are filled in whatever the
    // case.
    const QString tpl = "[prjval]/[TASKVAL]/[TaskGb]/[EXECVAL]\n[user].[asis_sql_info] [user].[asis_sql_bind] [User].[asis_sql_plan] [USER] [snap_dt]";
    const Script s = manualCaptureScript(tpl, {" p'1 ", "t1", "as-is", "e1"}, parseSourceTables("V$SQL,B,C"), "QXM", "250114-104000");
    // The project " p'1 " is trimmed, put in upper case and its quote doubled, giving P''1. A
    // source table replaces the owner and its own placeholder together, so that V$SQL comes out
    // without the prefix QXM. The kind keeps its hyphen because the template removes it itself.
    EXPECT_EQ(s.text, "P''1/T1/AS-IS/E1\nV$SQL B QXM.[asis_sql_plan] QXM 250114-104000");
    // The table names are built by hand here, past parseSourceTables, to show that the script
    // builder checks them again on its own.
    EXPECT_FALSE(manualCaptureScript(tpl, {"P", "T", "AS-IS", "E"}, {{"A", "B;DROP", "C"}, {}}, "QXM", "x").error.isEmpty());
    EXPECT_FALSE(manualCaptureScript(tpl, {"P", "T", "AS-IS", "E"}, {{"A", "B", "C"}, {}}, "", "x").error.isEmpty());
}

// The shipped template fills only columns the repository's tables have.
TEST(CaptureLogic, ShippedManualTemplateInsertsKnownColumns)
{
    QFile f(test::sourceDir() + "/Config/1.Setup/90.SQL for Manaul Extract.SQL");
    // Fatal, because without the text none of the checks below would mean anything.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString t = QString::fromUtf8(f.readAll());
    for (const char* ph : {"[PRJVAL]", "[TASKVAL]", "[TASKGB]", "[EXECVAL]", "[user].[asis_sql_info]", "[user].[asis_sql_bind]",
                           "[user].[asis_sql_plan]", "[SNAP_DT]"})
        EXPECT_TRUE(t.contains(QLatin1String(ph))) << ph;
    // The builder fills in AS-IS with its hyphen, so the template has to strip it to store ASIS
    // like the other statements.
    EXPECT_TRUE(t.contains("replace('[TASKGB]','-','')"));
    // Group 1 is the table name with its dollar sign, group 2 everything up to the next closing
    // parenthesis. A column list that itself contained parentheses would be cut short.
    static const QRegularExpression ins(QStringLiteral("insert into \\[user\\]\\.(\\w+\\$\\w+)\\s*\\(([^)]*)\\)"),
                                        QRegularExpression::CaseInsensitiveOption);
    int inserts = 0;
    for (auto it = ins.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        // An empty column list means the schema does not know the table, and the test stops there
        // because there is nothing to compare with.
        const QStringList known = repo::columnsOf(m.captured(1).toUpper());
        ASSERT_FALSE(known.isEmpty()) << m.captured(1).toStdString();
        for (QString c : m.captured(2).split(',')) {
            // Column lists may span several lines, so line ends and indentation are trimmed before
            // the lookup.
            c = c.trimmed().toUpper();
            EXPECT_TRUE(known.contains(c)) << m.captured(1).toStdString() << "." << c.toStdString();
        }
        ++inserts;
    }
    // Without this count the test would pass when the pattern matched no insert at all.
    EXPECT_EQ(inserts, 3);
}

// The exclusion list, whatever its line ends, and a name with a quote, in one literal each.
TEST(CaptureLogic, NotInClauseReadsEveryLineEndAndQuotes)
{
    // CR LF is one line end, and a lone CR or LF is one as well, also when mixed in one file.
    // Quotes inside an entry are doubled, so a line holding a single quote becomes four quotes:
    // two for the literal and two for its content.
    const struct { const char* list; const char* clause; } cases[] = {
        {"abc\ndef\n", "     and sql_id not in ('abc','def')\r\n"},
        {"abc\rdef\r", "     and sql_id not in ('abc','def')\r\n"},
        {"abc\r\ndef\nghi\rjkl", "     and sql_id not in ('abc','def','ghi','jkl')\r\n"},
        {"SQL_ID\n\n\r\n a'b \n", "     and sql_id not in ('a''b')\r\n"},
        {"x''y\r\n'\r\n", "     and sql_id not in ('x''''y','''')\r\n"},
        {"a;b\n{c}\n", "     and sql_id not in ('a;b','{c}')\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(notInClause(c.list), QString(c.clause)) << c.list;
}

// A comment is no code: its quotes open no literal and its words are not rewritten.
TEST(CaptureLogic, ParsingUserRewriteSkipsComments)
{
    // If the apostrophe in "-- don't" opened a literal, the dbuser on the next line would be taken
    // for its content and stay unchanged. A line comment ends at CR, LF or CR LF, and an unclosed
    // block comment runs to the end of the text. Two dashes inside a literal, or a single minus
    // sign, start no comment.
    const struct { const char* in; bool awr; const char* out; } cases[] = {
        {"-- don't\r\nand dbuser = 'X'", false, "-- don't\r\nand parsing_schema_name = 'X'"},
        {"-- don't\nand dbuser = 'X'", false, "-- don't\nand parsing_schema_name = 'X'"},
        {"-- don't\rand dbuser = 'X'", false, "-- don't\rand parsing_schema_name = 'X'"},
        {"/* it's dbuser */ and dbuser = 1", false, "/* it's dbuser */ and parsing_schema_name = 1"},
        {"and parsing_schema_name = 1 -- parsing_schema_name", true, "and dbuser = 1 -- parsing_schema_name"},
        {"and x = '--' and dbuser = 1", false, "and x = '--' and parsing_schema_name = 1"},
        {"and dbuser = 1 /* open", false, "and parsing_schema_name = 1 /* open"},
        {"a-b and dbuser=1", false, "a-b and parsing_schema_name=1"},
    };
    for (const auto& c : cases) EXPECT_EQ(rewriteParsingUser(c.in, c.awr), QString(c.out)) << c.in;
}

// A quoted name is a name as typed: neither rewritten nor a literal's opening.
TEST(CaptureLogic, ParsingUserRewriteSkipsQuotedNames)
{
    // Double and single quotes shield each other: the apostrophe in "it's" opens no literal and
    // the double quote in 'say "hi' opens no name. A doubled double quote stays within the name,
    // and a name left open runs to the end of the text.
    const struct { const char* in; bool awr; const char* out; } cases[] = {
        {"and \"DBUSER\" = 'X'", false, "and \"DBUSER\" = 'X'"},
        {"and \"DBUSER\" = 'X' and dbuser = 'Y'", false, "and \"DBUSER\" = 'X' and parsing_schema_name = 'Y'"},
        {"and t.\"PARSING_SCHEMA_NAME\" = 1 and parsing_schema_name = 2", true,
         "and t.\"PARSING_SCHEMA_NAME\" = 1 and dbuser = 2"},
        {"and \"it's\" = dbuser", false, "and \"it's\" = parsing_schema_name"},
        {"and 'say \"hi' = dbuser", false, "and 'say \"hi' = parsing_schema_name"},
        {"and \"a\"\"dbuser\" = 1 or dbuser = 2", false, "and \"a\"\"dbuser\" = 1 or parsing_schema_name = 2"},
        {"and dbuser = 1 \"open", false, "and parsing_schema_name = 1 \"open"},
    };
    for (const auto& c : cases) EXPECT_EQ(rewriteParsingUser(c.in, c.awr), QString(c.out)) << c.in;
}

// An unpaired surrogate (a file read in the wrong encoding) stays in its own line's literal; the
// other lines are still one literal each.
TEST(CaptureLogic, NotInClauseSplitsTextThatIsNotValidUtf16)
{
    // Each half of a surrogate pair is used without its partner, which makes the text invalid
    // UTF-16. A regular expression match can fail on such text, and a split that depended on one
    // would then put several ids into a single literal.
    const QChar high(char16_t(0xD800)), low(char16_t(0xDC00));
    const struct { QString list; QString clause; } cases[] = {
        {QStringLiteral("abc\r\n") + high + QStringLiteral("x\r\ndef\r\n"),
         QStringLiteral("     and sql_id not in ('abc','") + high + QStringLiteral("x','def')\r\n")},
        {QStringLiteral("abc\n") + low + QStringLiteral("\rdef"),
         QStringLiteral("     and sql_id not in ('abc','") + low + QStringLiteral("','def')\r\n")},
        {QString(high) + QStringLiteral("\r\n\r\nabc"),
         QStringLiteral("     and sql_id not in ('") + high + QStringLiteral("','abc')\r\n")},
    };
    for (const auto& c : cases) EXPECT_EQ(notInClause(c.list), c.clause);
}

// Each placeholder is filled where the template has it; a value that looks like one stays as typed.
TEST(CaptureLogic, ManualScriptFillsTheTemplateOnly)
{
    // The quotes around the value placeholders belong to the template; a value only has its own
    // quotes doubled.
    const QString tpl = "'[PRJVAL]','[TASKVAL]','[TASKGB]','[EXECVAL]' [user].[asis_sql_info] [user] [SNAP_DT]";
    // Replacing one placeholder after another would fill a project named [TASKVAL] with the task
    // name in the next step. Values must therefore not be scanned again: the project [user] comes
    // out as [USER], merely in upper case, and not as QXM. Quotes are doubled without a look at
    // what is there, so T''1 ends up with four.
    const struct { Workload w; const char* owner; const char* out; } cases[] = {
        {{"[user]", "T", "AS-IS", "E"}, "QXM", "'[USER]','T','AS-IS','E' V$SQL QXM 250114-104000"},
        {{"[TASKVAL]", "[EXECVAL]", "AS-IS", "[SNAP_DT]"}, "QXM", "'[TASKVAL]','[EXECVAL]','AS-IS','[SNAP_DT]' V$SQL QXM 250114-104000"},
        {{"PRJ'X", "T''1", "AS-IS", "E"}, "QXM", "'PRJ''X','T''''1','AS-IS','E' V$SQL QXM 250114-104000"},
        {{"P", "T", "AS-IS", "[USER].[ASIS_SQL_INFO]"}, "QXM", "'P','T','AS-IS','[USER].[ASIS_SQL_INFO]' V$SQL QXM 250114-104000"},
    };
    for (const auto& c : cases) {
        const Script s = manualCaptureScript(tpl, c.w, parseSourceTables("V$SQL,B,C"), c.owner, "250114-104000");
        EXPECT_EQ(s.error, QString());
        EXPECT_EQ(s.text, QString::fromUtf8(c.out)) << c.out;
    }
}
