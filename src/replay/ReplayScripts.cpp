/*
 * Builds SQL text for an Oracle repository of captured and replayed SQL; nothing here connects to
 * a database or runs a statement. The functions keep no state between calls: each takes the owner,
 * names or run identifiers it needs and returns one string. Most of that text is a list of lines
 * that joined() ends with CRLF, after lit() has doubled the quotes in names and identifiers placed
 * inside SQL literals. The error texts work as a chain: errorTypeText() gives the two summary
 * queries, errorTypeGridSql() strips one for single-statement use, and errorLogScript() and
 * errorTypeScript() set ready texts under headings. Some scripts are templates with sample names
 * to be edited before use, and some contain a live COMMIT.
 */
#include "replay/ReplayScripts.h"
#include "app/Text.h"

#include <QStringList>

namespace replay {
namespace {

// Both the writer and the reader of line ends use this constant: joined() puts it after each line
// and errorTypeGridSql() splits on it. If one of them used another line end, the split would give
// a single line and the trailing terminator would stay in.
const QString CRLF = QStringLiteral("\r\n");

// Decodes the narrow literal as UTF-8, which matters because many script lines carry Korean text.
// The source therefore has to be compiled so that its narrow literals hold UTF-8 bytes.
QString S(const char* s) { return QString::fromUtf8(s); }

// Puts CRLF after the last line too, unlike QStringList::join(). The script builders depend on
// this when they append a ruler or another query directly behind a joined text. For example {"a",
// ""} gives "a", CRLF, CRLF, and an empty list gives an empty string.
QString joined(const QStringList& lines)
{
    QString t;
    for (const QString& l : lines) t += l + CRLF;
    return t;
}

// Doubles single quotes so that a value can stand inside an SQL literal: A'B becomes A''B. The
// surrounding quotes are not added here, so each caller writes them itself. The parameter is taken
// by value because replace() changes the string in place.
QString lit(QString v) { return v.replace(QLatin1Char('\''), QStringLiteral("''")); }

// Makes a ruler line that SQL reads as a comment, which holds for n of 2 or more. The trailing
// blank is not counted in n: hyphens(3) gives three hyphens and a blank, hyphens(3, false) just
// the hyphens.
QString hyphens(int n, bool blank = true) { return QString(n, u'-') + (blank ? QStringLiteral(" ") : QString()); }

// The name that means "no filter" in deleteTobeScript(). The match there is exact, including the
// brackets and the capitals. The other scripts do not look for it and would compare it as an
// ordinary name.
const QString ALL = QStringLiteral("[ALL]");

using app::trimBlanks;

} // namespace

// Checks the three lists from the widest to the narrowest and reports the first one with no
// selection, so a caller gets one message at a time. A negative index means nothing is selected.
// The number in the result, 0 to 2, tells which list failed: with project 3, task -1 and execution
// -1 the answer is number 1, the task.
SelectionCheck checkAsisSelection(int projectIndex, int taskIndex, int executionIndex)
{
    if (projectIndex < 0) return {0, QStringLiteral("AS-IS PROJECT 명을 선택해야 합니다.")};
    if (taskIndex < 0) return {1, QStringLiteral("AS-IS 작업 명을 선택해야 합니다.")};
    if (executionIndex < 0) return {2, QStringLiteral("AS-IS 수행 명을 선택해야 합니다.")};
    // A default-constructed result stands for "all three are selected", so the defaults of
    // SelectionCheck have to stay distinguishable from the failures 0, 1 and 2.
    return {};
}

// Returns the query that groups replay results by Oracle error code, for mode "ERROR1" or
// "ERROR2". The modes are compared exactly, and any other value gives an empty string. startCid
// appears only in lines that are commented out in the SQL, so as generated the query covers the
// whole QXM$SQL table; the user narrows it by uncommenting those lines.
QString errorTypeText(const QString& mode, const QString& o, const QString& startCid)
{
    const QString cid = lit(startCid);
    // Two groupings under one another: ERR1 counts by the first ORA- code in the message, ERR2 by
    // the second. P1 and P2 are the code positions, and 9 characters cover "ORA-" plus five
    // digits. For "ORA-00604: x ORA-00942: y" P1 is 1 and P2 is 14, giving ORA-00604 and
    // ORA-00942. Position 0 means no such code, and then the whole message is the group; an empty
    // message shows as (SUCCESS). The closing ORDER BY sorts both halves together, so their
    // columns must stay aligned.
    if (mode == QLatin1String("ERROR1")) return joined({
        S("SELECT 'ERR1' GB, "),
        S("    NVL(DECODE(P1, 0, MSG, SUBSTR(MSG, P1, DECODE(P1,0, 0, 9))), '(SUCCESS)') ERRNM, "),
        S("    COUNT(*) CNT, "),
        S("    ROUND(COUNT(*)*100/SUM(COUNT(*)) OVER (),1) \"PCT_RATIO(%)\", "),
        S("    SUM(COUNT(*)) OVER () TCNT, "),
        S("    DECODE(MAX(P1), 0, '', MAX(SUBSTR(MSG, P1, 1000))) ERR_DETAIL_P1_SAMPLE "),
        S("FROM ( "),
        S("    SELECT  "),
        S("        TOBE_EXEC_DESC MSG, "),
        S("        INSTR(TOBE_EXEC_DESC, 'ORA-', INSTR(TOBE_EXEC_DESC, 'ORA-'), 1) P1 "),
        S("    FROM ") + o + S(".QXM$SQL T"),
        S("    WHERE 1 = 1 "),
        S("--      AND T.TOBE_EXEC_DT >= '") + cid + S("'  "),
        S("--      AND T.TOBE_EXEC_RST = 'SUCCESS'  -- 'SUCCESS' -- 'ERROR'"),
        S("    ) "),
        S("GROUP BY DECODE(P1, 0, MSG, SUBSTR(MSG, P1, DECODE(P1,0, 0, 9)))"),
        S("UNION ALL "),
        S("SELECT 'ERR2' GB, "),
        S("    NVL(DECODE(P2, 0, MSG, SUBSTR(MSG, P2, DECODE(P2,0, 0, 9))), '(SUCCESS)') ERRNM, "),
        S("    COUNT(*) CNT, "),
        S("    ROUND(COUNT(*)*100/SUM(COUNT(*)) OVER (),1) \"PCT_RATIO(%)\", "),
        S("    SUM(COUNT(*)) OVER () TCNT, "),
        S("    DECODE(MAX(P2), 0, '', MAX(SUBSTR(MSG, P2, 1000))) ERR_DETAIL_P2_SAMPLE "),
        S("FROM ( "),
        S("    SELECT  "),
        S("        TOBE_EXEC_DESC MSG, "),
        S("        INSTR(TOBE_EXEC_DESC, 'ORA-', INSTR(TOBE_EXEC_DESC, 'ORA-'), 2) P2 "),
        S("    FROM ") + o + S(".QXM$SQL T"),
        S("    WHERE 1 = 1 "),
        S("--      AND T.TOBE_EXEC_DT >= '") + cid + S("'  "),
        S("--      AND T.TOBE_EXEC_RST = 'ERROR'  -- 'SUCCESS' -- 'ERROR'"),
        S("    ) "),
        S("GROUP BY DECODE(P2, 0, MSG, SUBSTR(MSG, P2, DECODE(P2,0, 0, 9)))"),
        S("ORDER BY GB, CNT DESC "),
        S("; "),
        S(" "),
    });
    // Counts pairs of first and second code in one row, where ERROR1 lists them separately.
    // Without a second code P2 is 0, the SUBSTR length becomes 0 and ERRNM2 is null, so
    // "ORA-00942: y" is grouped as ORA-00942 with an empty partner. The string of nines in ORDER
    // BY puts the (SUCCESS) group on top under DESC.
    if (mode == QLatin1String("ERROR2")) return joined({
        S("SELECT  "),
        S("    NVL(DECODE(P1, 0, MSG, SUBSTR(MSG, P1, DECODE(P1,0, 0, 9))), '(SUCCESS)') ERRNM1, "),
        S("    SUBSTR(MSG, P2, DECODE(P2,0, 0, 9)) ERRNM2, "),
        S("    COUNT(*), "),
        S("    DECODE(MAX(P1), 0, '', MAX(SUBSTR(MSG, P1, 1000))) ERR_DETAIL_P1_SAMPLE, "),
        S("    DECODE(MAX(P2), 0, '', MAX(SUBSTR(MSG, P2, 1000))) ERR_DETAIL_P2_SAMPLE "),
        S("FROM ( "),
        S("    SELECT  "),
        S("        TOBE_EXEC_DESC MSG, "),
        S("        INSTR(TOBE_EXEC_DESC, 'ORA-', INSTR(TOBE_EXEC_DESC, 'ORA-'), 1) P1, "),
        S("        INSTR(TOBE_EXEC_DESC, 'ORA-', INSTR(TOBE_EXEC_DESC, 'ORA-'), 2) P2 "),
        S("    FROM ") + o + S(".QXM$SQL T"),
        S("    WHERE 1 = 1 "),
        S("--      AND T.TOBE_EXEC_DT >= '") + cid + S("'  "),
        S("--      AND T.TOBE_EXEC_RST = 'ERROR'  -- 'SUCCESS' -- 'ERROR'"),
        S(") "),
        S("--WHERE SUBSTR(MSG, P1, DECODE(P1,0, 0,9))  LIKE 'ORA-%' "),
        S("--GROUP BY SUBSTR(MSG, P1, DECODE(P1,0, 0, 9))  "),
        S("GROUP BY NVL(DECODE(P1, 0, MSG, SUBSTR(MSG, P1, DECODE(P1,0, 0, 9))), '(SUCCESS)'), SUBSTR(MSG, P2, DECODE(P2,0, 0, 9)) "),
        S("ORDER BY DECODE(ERRNM1, '(SUCCESS)','999999999999999', COUNT(*)) DESC"),
        S("; "),
        S(" "),
    });
    // An unknown mode is no error here. The empty string passes through errorTypeGridSql()
    // unchanged, so a caller can test the result for emptiness.
    return {};
}

// Turns a script text from errorTypeText() into a bare statement by dropping lines from its end.
QString errorTypeGridSql(const QString& text)
{
    // The grid runs one statement; the text's closing "; " and " " lines are for an SQL tool.
    QStringList lines = text.split(CRLF);
    // Walks backwards until it meets a line with content. The ERROR1 text splits into ..., "ORDER
    // BY GB, CNT DESC ", "; ", " " and "", the last one coming from the final CRLF, so three lines
    // go. A semicolon at the end of a line with other text stays, because just a line consisting
    // of it is removed. The isEmpty() test comes first since last() must not be called on an empty
    // list.
    while (!lines.isEmpty() && (lines.last().trimmed().isEmpty() || lines.last().trimmed() == QLatin1String(";")))
        lines.removeLast();
    // join() puts CRLF between the lines only, so the statement ends without a line break.
    return lines.join(CRLF);
}

// Lists the failed, or in warm-up mode the warmed-up, SQLs of a run next to their figures before
// and after. The text ends with a CRLF and has no semicolon, which lets it be run as one
// statement; errorLogScript() adds the terminator. The inner query joins a captured SQL with its
// run row and its plan lines, and the outer one reduces this to a single row per execution.
QString errorLogStatement(const ErrorLogInput& in)
{
    // The owner is used as an identifier in front of table names, so it is not passed through
    // lit(). The two run identifiers end up inside quotes and are.
    const QString o = in.owner, cid = lit(in.startCid), sid = lit(in.startId);
    // CHKNO is what undoes the multiplication by plan lines. It numbers the rows within one
    // T3.EXEC_ID by plan line ID, and the outer query keeps number 1. Rows without a plan have no
    // T3.EXEC_ID, so NVL gives each its own ROWNUM and they all survive. Elapsed times are divided
    // by 1000 for the MS columns, 12345 becoming 12.345. The ratios divide by DECODE(x,0,1,x) to
    // avoid a division by zero: 30 after against 12 before gives 250.
    QStringList l{
        S("SELECT"),
        S("    AF_EXEC_ID, EXEC_TYPE, REPLAY_DESC, TOBE_EXEC_RST, TOBE_EXEC_DT, TOBE_EXEC_DESC, CLIENT_ID, RUN_DESC, RUN_PLAN_GB, RUN_SRC_GB, DO_ID, "),
        S("    TOBE_TASK_NM, TOBE_EXEC_NM, "),
        S("    TASK_NM, EXEC_NM, SNAP_DT, INSTID, SQL_ID, BF_PHV, CNO, AF_SQL_ID, AF_PHV, AF_PLAN_GB, CMD, "),
        S("    BF_DBUSER, AF_DBUSER, SQL_LEN, BF_EXECS, AF_EXECS, TM_STOP, BF_ELAPTM_MS_EXEC, AF_ELAPTM_MS_EXEC, "),
        S("    AF_PLAN_ELAPTM_MS_EXEC, ROUND((AF_PLAN_ELAPTM_MS_EXEC*100)/DECODE(BF_ELAPTM_MS_EXEC,0,1,BF_ELAPTM_MS_EXEC),1) \"ELAPTM_PLAN_RATIO(%)\", "),
        S("    BF_BUFFGET_EXEC, AF_BUFFGET_EXEC, AF_PLAN_BUFFGET_EXEC, ROUND((AF_PLAN_BUFFGET_EXEC*100)/DECODE(BF_BUFFGET_EXEC,0,1,BF_BUFFGET_EXEC),1) \"BUFF_GET_PLAN_RATIO(%)\", "),
        S("    BF_DISK_EXEC, AF_DISK_EXEC, AF_PLAN_DISK_EXEC, BF_ROWS_EXEC, AF_ROWS_EXEC, BIND_DATA, BF_SQL_TEXT, AF_SQL_TEXT, "),
        S("--    SQL_FULLTEXT, "),
        S("    CHKNO"),
        S("FROM "),
        S("(SELECT  /*+ LEADING(T T2 T3) */   "),
        S("--    T.PRJ_NM, T.TASK_NM, T.TASK_GB, T.EXEC_NM, T.SRC_GB, T.SNAP_DT, T.DBNAME, T.INSTNAME,    "),
        S("    NVL(T2.EXEC_ID, T.EXEC_ID)  AF_EXEC_ID, T.DO_ID, "),
        S("    T.TOBE_EXEC_RST, T.TOBE_EXEC_DT, T.TOBE_EXEC_DESC, T.TMP_VC1 REPLAY_DESC, T.TOBE_TASK_NM, T.TOBE_EXEC_NM, NVL(T2.CLIENT_ID, T.CLIENT_ID) CLIENT_ID,  "),
        S("    T.TASK_NM, T.EXEC_NM, T.EXEC_TYPE, T.SNAP_DT, T.INSTID, T.TMP_VC1 RUN_DESC, T.TMP_VC2 RUN_PLAN_GB, T3.TMP_VC1 RUN_SRC_GB, "),
        S("    T.SQL_ID, T.PLAN_HASH_VALUE BF_PHV, T.CNO, T2.SQL_ID AF_SQL_ID, T2.PLAN_HASH_VALUE AF_PHV, T3.PLAN_GB AF_PLAN_GB, T.CMD, "),
        S("    T.DBUSER BF_DBUSER, T2.DBUSER AF_DBUSER, LENGTH(T.SQL_FULLTEXT) SQL_LEN, T.SQL_FULLTEXT,  "),
        S("    T.EXECUTIONS BF_EXECS, T2.EXECUTIONS AF_EXECS, T2.TM_STOP, "),
        S("    ROUND(T.ELAPTM_PER_EXEC/1000,3) BF_ELAPTM_MS_EXEC, ROUND(T2.ELAPTM_PER_EXEC/1000,3) AF_ELAPTM_MS_EXEC, "),
        S("    ROUND(MAX(LAST_ELAPSED_TIME) OVER (PARTITION BY T3.EXEC_ID)/1000,3) AF_PLAN_ELAPTM_MS_EXEC, "),
        S("    T.BUFGETS_PER_EXEC BF_BUFFGET_EXEC, T2.BUFGETS_PER_EXEC AF_BUFFGET_EXEC, "),
        S("    MAX(LAST_CR_BUFFER_GETS) OVER (PARTITION BY T3.EXEC_ID)+NVL(MAX(LAST_CU_BUFFER_GETS) OVER (PARTITION BY T3.EXEC_ID),0) AF_PLAN_BUFFGET_EXEC, "),
        S("    T.DISKS_PER_EXEC BF_DISK_EXEC, T2.DISKS_PER_EXEC AF_DISK_EXEC, "),
        S("    MAX(LAST_DISK_READS) OVER (PARTITION BY T3.EXEC_ID) AF_PLAN_DISK_EXEC, "),
        S("    T.ROWS_PER_EXEC BF_ROWS_EXEC, T2.ROWS_PER_EXEC AF_ROWS_EXEC, "),
        S("    RAWTOHEX(T.BIND_DATA) BIND_DATA,   "),
        S("    SUBSTR(T.SQL_TEXT,1,200) BF_SQL_TEXT, SUBSTR(T2.SQL_TEXT,1,200) AF_SQL_TEXT, "),
        S("    ROW_NUMBER() OVER (PARTITION BY NVL(T3.EXEC_ID, ROWNUM) ORDER BY T3.ID) CHKNO "),
    };
    // Adds a plan column that is itself commented out, for the user to enable. It starts with its
    // own comma because CHKNO above is the last live column and has none; with the comma there,
    // the SELECT list is valid both with and without this line.
    if (in.sameService)
        l << S("--    ,") + o + S(".QXMF$GETPLAN('PLAN_TABLE', T.AF_DBUSER, 'ERRCHK_'||T.SQL_ID||'.'||T.PLAN_HASH_VALUE||'/'||T.CNO||'.'||T.DBUSER, NULL, T.SQL_FULLTEXT, NULL, 'SYS.PLAN_TABLE$', NULL, NULL, NULL, 'TRUE') PLAN_TABLE  ");
    // The (+) marks make T2 and T3 optional, so an SQL that failed before it left a run row or a
    // plan is still listed. A condition on T2 or T3 added without (+) would drop exactly those
    // rows.
    l << QStringList{
        S("FROM ") + o + S(".QXM$SQL T, ") + o + S(".QXM$SQL_RUN T2, ") + o + S(".QXM$SQL_PLAN T3    "),
        S("WHERE 1 = 1   "),
        S("  AND T.SQL_ID = T2.BF_SQL_ID(+) "),
        S("  AND T.PLAN_HASH_VALUE = T2.BF_PLAN_HASH_VALUE(+) "),
        S("  AND T.DBUSER = T2.BF_DBUSER(+)"),
        S("  AND T.SQL_ID = T3.BF_SQL_ID(+) "),
        S("  AND T.PLAN_HASH_VALUE = T3.BF_PLAN_HASH_VALUE(+) "),
        S("  AND T.EXEC_ID = T2.EXEC_ID(+) AND T.EXEC_ID = T3.EXEC_ID(+) -- EXECUTION_ID"),
    };
    // Warm-up rows are recognised by an empty result together with the description prefix, so they
    // cannot be found by the 'ERROR' test. The square brackets are ordinary characters in Oracle's
    // LIKE; just the % is a wildcard.
    if (in.warmUp)
        l << S("  AND T.TOBE_EXEC_RST IS NULL -- 'WARMING_UP MODE'") << S("  AND T.TOBE_EXEC_DESC LIKE '[WarmUp Mode]%' ");
    else
        l << S("  AND T.TOBE_EXEC_RST = 'ERROR'  -- 'SUCCESS' -- 'ERROR'");
    // startCid limits the captured side by TOBE_EXEC_DT and startId the run side by SNAP_DT, the
    // latter with (+) so that SQLs without a run row stay. The TM_STOP condition has three cases:
    // '0/0/NA' passes only for plan lines with ID 0 or 1, any other value passes through the
    // second half, and so does null, because NVL turns it into '1/1' there.
    l << QStringList{
        S("--  AND T.TOBE_EXEC_DESC IS NOT NULL "),
        S("  AND T.TOBE_EXEC_DT >= '") + cid + S("'  "),
        S("  AND T2.SNAP_DT(+) >= '") + sid + S("'  "),
        S("  AND ((NVL(T2.TM_STOP,'0/0/NA') = '0/0/NA' AND T3.ID <= 1) OR NVL(T2.TM_STOP, '1/1') <> '0/0/NA')"),
        S("--  AND T2.TM_STOP(+) <> '0/0/NA' "),
        S("ORDER BY T.TOBE_EXEC_DESC )"),
        S("WHERE CHKNO = 1 "),
    };
    return joined(l);
}

// Puts the detail statement and two summary queries into one script for an SQL tool. err1 goes
// under the UNION ALL heading and err2 under the GOUP BY heading, which fits the "ERROR1" and
// "ERROR2" texts of errorTypeText() in that order; swapping them would mislabel both.
QString errorLogScript(const ErrorLogInput& in, const QString& err1, const QString& err2)
{
    // Two forms of the same ruler: the one around the headings has a trailing blank, the closing
    // one has none.
    const QString dash = hyphens(108), bare = hyphens(108, false);
    QString t = errorLogStatement(in);
    // The statement already ends with CRLF, so the semicolon starts a line of its own. This keeps
    // it effective even if the last line of the statement should come to end in an SQL comment.
    t += S("; ") + CRLF + S(" ") + CRLF + S(" ") + CRLF;
    t += dash + CRLF + S("-- UNION ALL ") + CRLF + dash + CRLF;
    t += err1 + S(";");
    t += dash + CRLF + S("-- GOUP BY ") + CRLF + dash + CRLF;
    // No CRLF is put between err2 and the ruler, so err2 has to bring its own, as the texts from
    // joined() do. The script ends at the semicolon, without a line break.
    t += err2 + bare + CRLF + S(";");
    return t;
}

// The two summary queries alone, with the same headings as in errorLogScript() but without the
// extra semicolons. The queries' own terminators come in with err1 and err2, so texts already
// stripped by errorTypeGridSql() would leave the script without any and without the line breaks
// before the rulers.
QString errorTypeScript(const QString& err1, const QString& err2)
{
    const QString dash = hyphens(108), bare = hyphens(108, false);
    return S(" ") + CRLF + dash + CRLF + S("-- UNION ALL ") + CRLF + dash + CRLF + err1
        + dash + CRLF + S("-- GOUP BY ") + CRLF + dash + CRLF + err2 + bare + CRLF;
}

// Counts the replayed SQLs of one captured execution and splits them into succeeded and failed.
// Anything other than 'SUCCESS' counts as failed: 7 SUCCESS, 2 ERROR and 1 other value give 10, 7
// and 3. The IS NOT NULL filter is needed for that, since DECODE would also count SQLs not
// replayed yet as failures.
QString replayCountScript(const QString& o, const AsisSelection& s)
{
    // The names are compared as plain literals. An empty name matches no row, because Oracle
    // treats '' as null.
    const QString rule = hyphens(86, false), prj = lit(s.project), task = lit(s.task), exec = lit(s.execution);
    return joined({
        S(""),
        rule,
        S("-- ** REPLAY ** "),
        S("--   전체 SQL수  "),
        S("--   성공한 SQL 수"),
        S("--   실패한 SQL 수 "),
        rule,
        S(""),
        S("SELECT EXEC_NM, "),
        S("    COUNT(*),  -- 전체 SQL수 "),
        S("    SUM(DECODE(TOBE_EXEC_RST, 'SUCCESS',1,0)) SUCCESS_CNT, -- 성공 SQL 수 "),
        S("    SUM(DECODE(TOBE_EXEC_RST, 'SUCCESS',0,1)) FAIL_CNT -- 실패 SQL 수 "),
        S(" FROM ") + o + S(".QXM$SQL "),
        S(" WHERE 1 = 1 "),
        S("   AND PRJ_NM = '") + prj + S("'"),
        S("   AND TASK_NM = '") + task + S("'"),
        S("   AND EXEC_NM = '") + exec + S("'"),
        S("   AND TOBE_EXEC_RST IS NOT NULL "),
        S(" GROUP BY EXEC_NM"),
        S(";"),
        S(""),
    });
}

// Gives two queries about replayed SQLs whose plan changed. The first lists them with both plans
// and is limited to the project, its task filter being a commented sample. The second counts them
// per execution and is limited to project, task and execution. Their inner joins repeat each
// other, so a change to how runs are matched belongs in both.
QString replayPlanScript(const QString& o, const AsisSelection& s)
{
    const QString rule = hyphens(86, false), prj = lit(s.project), task = lit(s.task), exec = lit(s.execution);
    // With 'HASH_PLAN' the first query expects hash and plan in one value, split at '::'. For
    // '123::FULL' INSTR gives 4, so the hash is the 3 characters before it and the plan starts at
    // 4+2=6. The second query asks for 'HASH' and compares the value unsplit. In both, RN = 1
    // picks the newest run row by SNAP_DT, so repeated runs do not multiply an SQL. SQLs without a
    // run row drop out at the PLAN_HASH_VALUE comparison, which is not true for null.
    return joined({
        S(""),
        rule,
        S("-- REPLAY 성공한 SQL Plan 및 성능 비교 --"),
        rule,
        QString(1, u' '),
        S("SELECT * "),
        S("FROM ( "),
        S("    SELECT "),
        S("        T.PRJ_NM, T.TASK_NM, T.EXEC_NM, T.TASK_GB, "),
        S("        T.BF_SQL_ID, T.SQL_LEN, T.CMD, T.DO_ID, "),
        S("        T.BF_EXECS, "),
        S("--        T.SQL_TEXT, "),
        S("        T.MODULE, T.ACTION, "),
        S("        BF_BUFF_GET, AF_BUFF_GET, AF_BUFF_GET_PLAN, "),
        S("        CAST(TO_CHAR(SUBSTR(BF_PLAN_HASH, 1, INSTR(BF_PLAN_HASH, '::')-1)) AS VARCHAR2(1000)) BF_PLAN_HASH,   "),
        S("        CAST(TO_CHAR(SUBSTR(AF_PLAN_HASH, 1, INSTR(AF_PLAN_HASH, '::')-1)) AS VARCHAR2(1000)) AF_PLAN_HASH,   "),
        S("        SUBSTR(BF_PLAN_HASH, INSTR(BF_PLAN_HASH, '::')+2, LENGTH(BF_PLAN_HASH)) BF_PLAN,   "),
        S("        SUBSTR(AF_PLAN_HASH, INSTR(AF_PLAN_HASH, '::')+2, LENGTH(AF_PLAN_HASH)) AF_PLAN "),
        S("    FROM ( "),
        QString(1, u' '),
        S("        SELECT /*+ NO_MERGE "),
        S("                -- PARALLEL(4) "),
        S("                    */ "),
        S("            ASIS_T.PRJ_NM, ASIS_T.TASK_NM, ASIS_T.EXEC_NM, ASIS_T.TASK_GB, "),
        S("            ASIS_T.SQL_ID BF_SQL_ID, "),
        QString(12, u' '),
        S("            ") + o + S(".QXMF$PLAN_HASH('', ASIS_T.TASK_GB, '', '', '', ASIS_T.CAPTURE_ID, '', '") + o + S("', 'N', 'HASH_PLAN') BF_PLAN_HASH, "),
        S("            ") + o + S(".QXMF$PLAN_HASH('', TOBE_T.TASK_GB, '', '', '', TOBE_T.CAPTURE_ID, ASIS_T.CAPTURE_ID, '") + o + S("', 'N', 'HASH_PLAN') AF_PLAN_HASH, "),
        QString(12, u' '),
        S("            ASIS_T.SQL_ID, ASIS_T.SQL_LEN, ASIS_T.SQL_TEXT, "),
        S("            ASIS_T.MODULE, ASIS_T.ACTION, -- ASIS_T.BIND_DATA, "),
        S("            ASIS_T.CMD, ASIS_T.DO_ID,   "),
        S("            ASIS_T.EXECUTIONS BF_EXECS, TOBE_T.EXECUTIONS AF_EXECS, "),
        S("            ROUND(ASIS_T.ELAPTM_PER_EXEC,1) BF_ELAP_TM, ROUND(TOBE_T.ELAPTM_PER_EXEC,1) AF_ELAP_TM, ROUND(TOBE_T.ELAPTM_PER_EXEC/DECODE(ASIS_T.ELAPTM_PER_EXEC,0,1,ASIS_T.ELAPTM_PER_EXEC),0) ELAP_TM_RATIO, "),
        S("            ROUND(ASIS_T.CPUTM_PER_EXEC,1) BF_CPU_TM, ROUND(TOBE_T.CPUTM_PER_EXEC,1) AF_CPU_TM, ROUND(TOBE_T.CPUTM_PER_EXEC/DECODE(ASIS_T.CPUTM_PER_EXEC,0,1,ASIS_T.CPUTM_PER_EXEC),0) CPU_TM_RATIO, "),
        S("            ROUND(ASIS_T.WAIT_TM_PER_EXEC,1) BF_WAIT_TM, ROUND(TOBE_T.WAIT_TM_PER_EXEC,1) AF_WAIT_TM, "),
        S("            ASIS_T.BUFGETS_PER_EXEC BF_BUFF_GET, TOBE_T.BUFGETS_PER_EXEC AF_BUFF_GET, ROUND(TOBE_T.BUFGETS_PER_EXEC/DECODE(ASIS_T.BUFGETS_PER_EXEC,0,1,ASIS_T.BUFGETS_PER_EXEC),0) BUFF_GET_RATIO, "),
        S("            ASIS_T.DISKS_PER_EXEC BF_DISK_RD, TOBE_T.DISKS_PER_EXEC AF_DISK_RD, "),
        S("            ASIS_T.ROWS_PER_EXEC BF_ROWS, TOBE_T.ROWS_PER_EXEC AF_ROWS, "),
        QString(8, u' '),
        S("            (SELECT TO_CHAR(MAX(LAST_CR_BUFFER_GETS)+NVL(MAX(LAST_CU_BUFFER_GETS),0)) "),
        S("             FROM ") + o + S(".QXM$SQL_PLAN SP "),
        S("             WHERE 1 = 1 "),
        S("               AND SP.EXEC_ID = NVL(TOBE_T.EXEC_ID, ASIS_T.EXEC_ID) AND SP.LAST_CR_BUFFER_GETS IS NOT NULL AND SP.TASK_GB = 'TOBE' AND SP.ID <= 1 "),
        S("               ) AF_BUFF_GET_PLAN "),
        QString(16, u' '),
        S("        FROM ") + o + S(".QXM$SQL ASIS_T, "),
        S("             (SELECT TOBE_T.*, ROW_NUMBER() OVER (PARTITION BY PRJ_NM, TASK_NM, EXEC_NM, BF_SQL_ID, BF_PLAN_HASH_VALUE, BF_DBUSER ORDER BY SNAP_DT DESC) RN "),
        S("              FROM ") + o + S(".QXM$SQL_RUN TOBE_T "),
        S("              WHERE 1 = 1 "),
        S("               ) TOBE_T "),
        S("        WHERE 1 = 1 "),
        S("          AND ASIS_T.PRJ_NM = '") + prj + S("'"),
        S("--          AND ASIS_T.TASK_NM IN ('TASK1', 'TASK2') "),
        S("          AND ASIS_T.TOBE_EXEC_RST IS NOT NULL "),
        S("          AND ASIS_T.EXEC_ID = TOBE_T.EXEC_ID(+) -- execution_id "),
        S("          AND TOBE_T.RN(+) = 1 "),
        S("          AND ((ASIS_T.TOBE_EXEC_RST = 'SUCCESS' "),
        S("          -- QXMF$PLAN_HASH에 보정적용 @23.01.19 for 자동생성 TEMP 테이블인 경우, 테이블명만 다르지 PLAN은 같은 경우가 있는데, 이때 BF_PLAN_HASH와 AF_PLAN_HASH로는 구분이 안되고, PLAN_HASH_VALUE에서 정확히 구분된다.  ( 자동생성 TEMP 테이블 예: SYS_TEMP_0FD9DA5FE_865259F1 )  "),
        S("          AND ASIS_T.PLAN_HASH_VALUE <> TOBE_T.PLAN_HASH_VALUE   "),
        QString(10, u' '),
        S("          ) ) "),
        QString(1, u' '),
        S("     ) T "),
        S("     WHERE 1 = 1 "),
        QString(2, u' '),
        S(" ) T "),
        S(" WHERE 1 = 1 "),
        S("   AND T.BF_PLAN_HASH <> T.AF_PLAN_HASH -- PLAN이 다른 경우 "),
        S("   AND BF_BUFF_GET < AF_BUFF_GET_PLAN "),
        S("--   AND BF_EXECS > 0   "),
        S("; "),
        QString(1, u' '),
        S("----  !!! 조건 적절히 수정하여 우선순위 높은 것 위주로 튜닝 진행 !!!! -------- "),
        S("--   AND T.BF_BUFF_GET < T.AF_BUFF_GET_PLAN*(T.AF_BUFF_GET_PLAN/DECODE(T.AF_BUFF_GET_PLAN,0,1,T.AF_BUFF_GET_PLAN)) "),
        S("--   AND T.BF_BUFF_GET < T2.AF_BUFF_GET*(T.AF_BUFF_GET/DECODE(T2.AF_BUFF_GET,0,1,T2.AF_BUFF_GET))"),
        S(""),
        rule,
        S("-- REPLAY 성공한 SQL중 -- "),
        S("-- "),
        S("--PLAN 동일한 경우: "),
        S("--  . SQL수 "),
        S("--  . BGETS가 저하된 SQL수 "),
        S("--  . BGETS가 개선돤 SQL수 "),
        S("--PLAN 다른 경우: "),
        S("-- . SQL수 "),
        S("--  . BGETS가 저하된 SQL수 "),
        S("--  . BGETS가 개선돤 SQL수 "),
        S("-- "),
        rule,
        S("SELECT "),
        S("    T.PRJ_NM, T.TASK_NM, T.EXEC_NM, T.TASK_GB, "),
        S("    COUNT(*) TCNT, "),
        QString(4, u' '),
        S("    --  SQL통계(QXM$SQL)상의 BUFF_GET 기준 "),
        S("    SUM(CASE WHEN BF_BUFF_GET >= AF_BUFF_GET THEN 1 ELSE 0 END) GOOD_CNT1,  -- BGets가 개선된 경우 "),
        S("    SUM(CASE WHEN BF_BUFF_GET < AF_BUFF_GET THEN 1 ELSE 0 END) BAD_CNT1,    -- BGets가 저하된 경우 "),
        QString(4, u' '),
        S("    -- PLAN(QXM$SQL_PLAN)상의 BUFF_GET 기준 "),
        S("    SUM(CASE WHEN BF_BUFF_GET >= AF_BUFF_GET_PLAN THEN 1 ELSE 0 END) GOOD_CNT2,  -- BGets가 개선된 경우 "),
        S("    SUM(CASE WHEN BF_BUFF_GET < AF_BUFF_GET_PLAN THEN 1 ELSE 0 END) BAD_CNT2     -- BGets가 저하된 경우 "),
        S("FROM ( "),
        S("    SELECT /*+ NO_MERGE "),
        S("            -- PARALLEL(4) "),
        S("                */ "),
        S("        ASIS_T.PRJ_NM, ASIS_T.TASK_NM, ASIS_T.EXEC_NM, ASIS_T.TASK_GB, "),
        S("        ASIS_T.SQL_ID BF_SQL_ID, "),
        QString(8, u' '),
        S("        ") + o + S(".QXMF$PLAN_HASH('', ASIS_T.TASK_GB, '', '', '', ASIS_T.CAPTURE_ID, '', '") + o + S("', 'N', 'HASH') BF_PLAN_HASH, "),
        S("        ") + o + S(".QXMF$PLAN_HASH('', TOBE_T.TASK_GB, '', '', '', TOBE_T.CAPTURE_ID, ASIS_T.CAPTURE_ID, '") + o + S("', 'N', 'HASH') AF_PLAN_HASH, "),
        QString(8, u' '),
        S("        ASIS_T.BUFGETS_PER_EXEC BF_BUFF_GET, "),
        S("        TOBE_T.BUFGETS_PER_EXEC AF_BUFF_GET, "),
        QString(8, u' '),
        S("        (SELECT TO_CHAR(MAX(LAST_CR_BUFFER_GETS)+NVL(MAX(LAST_CU_BUFFER_GETS),0)) "),
        S("         FROM ") + o + S(".QXM$SQL_PLAN SP "),
        S("         WHERE 1 = 1 "),
        S("           AND SP.EXEC_ID = NVL(TOBE_T.EXEC_ID, ASIS_T.EXEC_ID) AND SP.LAST_CR_BUFFER_GETS IS NOT NULL AND SP.TASK_GB = 'TOBE' AND SP.ID <= 1 "),
        S("           ) AF_BUFF_GET_PLAN "),
        QString(12, u' '),
        S("    FROM ") + o + S(".QXM$SQL ASIS_T, "),
        S("         (SELECT TOBE_T.*, ROW_NUMBER() OVER (PARTITION BY PRJ_NM, TASK_NM, EXEC_NM, BF_SQL_ID, BF_PLAN_HASH_VALUE, BF_DBUSER ORDER BY SNAP_DT DESC) RN "),
        S("          FROM ") + o + S(".QXM$SQL_RUN TOBE_T "),
        S("          WHERE 1 = 1 "),
        S("           ) TOBE_T "),
        S("    WHERE 1 = 1 "),
        S("      AND ASIS_T.PRJ_NM = '") + prj + S("'"),
        S("      AND ASIS_T.TASK_NM = '") + task + S("'"),
        S("      AND ASIS_T.EXEC_NM = '") + exec + S("'"),
        S("      AND ASIS_T.TOBE_EXEC_RST IS NOT NULL "),
        S("      AND ASIS_T.EXEC_ID = TOBE_T.EXEC_ID(+) -- execution_id "),
        S("      AND TOBE_T.RN(+) = 1 "),
        QString(2, u' '),
        S("--      AND ASIS_T.TOBE_EXEC_RST = 'SUCCESS' -- PLAN이 동일한 경우 구할 때 사용 "),
        S("          AND ASIS_T.TOBE_EXEC_RST = 'SUCCESS' "),
        S("          -- QXMF$PLAN_HASH에 보정적용 @23.01.19 for 자동생성 TEMP 테이블인 경우, 테이블명만 다르지 PLAN은 같은 경우가 있는데, 이때 BF_PLAN_HASH와 AF_PLAN_HASH로는 구분이 안되고, PLAN_HASH_VALUE에서 정확히 구분된다.  ( 자동생성 TEMP 테이블 예: SYS_TEMP_0FD9DA5FE_865259F1 )  "),
        S("          AND ASIS_T.PLAN_HASH_VALUE <> TOBE_T.PLAN_HASH_VALUE   "),
        QString(1, u' '),
        S(" ) T "),
        S(" WHERE 1 = 1 "),
        QString(2, u' '),
        S("--   AND TO_CHAR(T.BF_PLAN_HASH) = TO_CHAR(T.AF_PLAN_HASH)  -- PLAN이 동일한 경우 구할 때 사용 "),
        S("   AND TO_CHAR(T.BF_PLAN_HASH) <> TO_CHAR(T.AF_PLAN_HASH) -- PLAN이 다른 경우 구할 때 사용 "),
        S("   AND BF_BUFF_GET < AF_BUFF_GET_PLAN "),
        S("--   AND BF_EXECS > 0   "),
        QString(1, u' '),
        S("GROUP BY T.PRJ_NM, T.TASK_NM, T.EXEC_NM, T.TASK_GB "),
        S(";"),
    });
}

// Builds the script that takes back a replay in three steps: clear the result columns on the
// captured rows, delete the run rows, delete the plan rows. The captured rows are found by the
// AS-IS names, while the run and plan rows use the AS-IS project with the TO-BE task and
// execution. COMMIT and ROLLBACK are both commented out, so the user decides after looking at the
// row counts.
QString deleteTobeScript(const DeleteInput& in)
{
    const QString& o = in.owner;
    // Adds one equality filter, or none when the name is "[ALL]". cond(l, "TASK_NM", "A'B") gives
    // AND TASK_NM = 'A''B'. An empty name still adds its filter, and = '' matches no row in
    // Oracle, so empty and "[ALL]" have opposite effects.
    auto cond = [](QStringList& l, const char* col, const QString& v) {
        if (v != ALL) l << S("  AND ") + S(col) + S(" = '") + lit(v) + S("' ");
    };
    // Oracle stores '' as null, so these assignments really empty the columns, and the IS NOT NULL
    // test further down will skip rows already cleared. WHERE 1 = 1 lets each later condition
    // begin with AND, however many of them cond() leaves out.
    QStringList l{
        S(""),
        S("--- Delete TOBE DATA for PRJ_NM = '") + lit(in.asis.project) + S("', TASK_NM = '") + lit(in.asis.task)
            + S("', EXEC_NM = '") + lit(in.asis.execution) + S("' ---"),
        S(""),
        S("UPDATE ") + o + S(".QXM$SQL "),
        S("SET TOBE_TASK_NM ='', "),
        S("    TOBE_EXEC_NM ='', "),
        S("    TOBE_EXEC_DT ='', "),
        S("    TOBE_EXEC_RST ='', "),
        S("    TOBE_EXEC_DESC ='', "),
        S("    LG_NO ='', "),
        S("    TM_STOP ='', "),
        S("    CLIENT_ID ='', "),
        S("    EXEC_ID ='' "),
        S("WHERE 1 = 1  "),
    };
    // With "[ALL]" in all three names the UPDATE has no name filter left. The fixed conditions
    // that follow still hold it to 'ASIS' rows that carry a result or a description.
    cond(l, "PRJ_NM", in.asis.project);
    cond(l, "TASK_NM", in.asis.task);
    cond(l, "EXEC_NM", in.asis.execution);
    l << S("  AND TASK_GB = 'ASIS' ") << S("--  AND DBUSER = 'USERNAME' ")
      << S("  AND (TOBE_EXEC_RST IS NOT NULL OR TOBE_EXEC_DESC IS NOT NULL )");
    // A copy, because in is const and replace() works in place. The text is a piece of SQL and not
    // a value, so it does not go through lit(), which would break the literals written inside it.
    QString add = in.addCondition;
    // Indents the continuation lines under the first one: "AND A = 1", CRLF, "AND B = 2" gets five
    // blanks before the second AND. Just CRLF is matched, so text with bare LF line ends keeps its
    // lines unindented.
    add.replace(CRLF, CRLF + QString(5, u' '));
    // The line is added for an empty condition too. Being part of the UPDATE alone, the extra
    // condition does not narrow the two DELETE statements below.
    l << S("  ") + trimBlanks(add);
    // The semicolon gets its own line, so an added condition that ends in an SQL comment cannot
    // swallow it.
    l << S("; ") << S(" ") << S("DELETE ") + o + S(".QXM$SQL_RUN ") << S("WHERE 1 = 1  ");
    // The project comes from the AS-IS side and the other two names from the TO-BE side. If all
    // three are "[ALL]", this DELETE has no filter but 1 = 1 and covers the whole table.
    cond(l, "PRJ_NM", in.asis.project);
    cond(l, "TASK_NM", in.tobeTask);
    cond(l, "EXEC_NM", in.tobeExecution);
    // The plan table is also restricted to TASK_GB = 'TOBE', which keeps the plans of the captured
    // side even when all names are "[ALL]". That condition takes the place of 1 = 1 as the start
    // for the AND lines.
    l << S("--  AND DBUSER = 'USERNAME' ") << S("; ") << S("DELETE ") + o + S(".QXM$SQL_PLAN ")
      << S("WHERE TASK_GB = 'TOBE' ");
    cond(l, "PRJ_NM", in.asis.project);
    cond(l, "TASK_NM", in.tobeTask);
    cond(l, "EXEC_NM", in.tobeExecution);
    l << S("--  AND DBUSER = 'USERNAME' ") << S(" ") << S("; ") << S(" ") << S("-- COMMIT; ") << S("-- ROLLBACK;");
    return joined(l);
}

// Clears the replay marks of one captured execution so that its SQLs count as not replayed. Unlike
// deleteTobeScript() it leaves the run and plan rows in place, does not know "[ALL]" and contains
// a live commit. The column lists differ as well: this one clears EXEC_TYPE, the other clears
// TM_STOP, so a new result column has to be considered in both.
QString resetReplayFlagScript(const QString& o, const AsisSelection& s)
{
    const QString prj = lit(s.project), task = lit(s.task), exec = lit(s.execution);
    return joined({
        S("update ") + o + S(".qxm$sql "),
        S("set "),
        S("   TOBE_TASK_NM = '', "),
        S("   TOBE_EXEC_NM='', "),
        S("   TOBE_EXEC_DT='', "),
        S("   TOBE_EXEC_RST='', "),
        S("   TOBE_EXEC_DESC='', "),
        S("   EXEC_ID='', "),
        S("   EXEC_TYPE='', "),
        S("   LG_NO='',CLIENT_ID='' "),
        S("where 1 = 1 "),
        S("  and prj_nm = '") + prj + S("'"),
        S("  and task_nm = '") + task + S("'"),
        S("  and exec_nm = '") + exec + S("'"),
        S("  and task_gb = 'ASIS'"),
        S(" and (tobe_exec_rst is not null "),
        S(" or tobe_exec_desc is not null)"),
        S(";"),
        S(""),
        S("commit;"),
        S(""),
    });
}

// A fixed template that subtracts the statistics of a first run from those of a second and stores
// the difference as a third execution, whose name ends in _F. The project, task and execution
// names are samples to be edited, and the same names recur throughout the text. The tables have no
// owner prefix, so they resolve in the schema of the session that runs the script.
QString deltaStatScript()
{
    // Per-execution figures divide one delta by another: 500 gets in 1 execution, then 620 in 3,
    // give (620-500)/(3-1) = 60. Equal execution counts divide by 1 instead of 0. TNO = 1 takes
    // the newest snapshot of an SQL and plan, and the join needs both runs to have that pair. The
    // INSERTs name no columns, so the SELECT lists must follow the table's column order. Plan rows
    // are copied from the second run. The DELETEs for earlier _F rows are commented out, while the
    // COMMITs are live.
    return joined({
        S("--") + QString(65, u'*') + S(" "),
        S("-- 목적 : Hard parsing에 따른 SQL 수행 통계의 overhaed 제거 "),
        S("--") + QString(65, u'*') + S(" "),
        QString(1, u' '),
        S("* 스크립트 설명 "),
        QString(1, u' '),
        S("hard parsing으로 인한 SQL 수행 통계상의 값을 보정하기위하여, "),
        S("두 개의 exec_nm으로 나눠서 수행하여, "),
        S("2차 수행에서 hard parsing 수행 통계가 포함된 1차 수행의 SQL 수행 통계 값을 뺀  "),
        S("또 다른 결과 (exec_nm='241002_F')를 만든다. "),
        QString(1, u' '),
        S("1차 1회 수행 : C "),
        S("2차 1~2회 수행 : exec_nm='241002_2' "),
        S("2차 수행 통계 - 1차 수행 통계 : exec_nm='241002_F' "),
        QString(1, u' '),
        hyphens(103),
        S("-- 사전 작업 #1 : exec_nm='241002', '241002_2' 건수 체크 "),
        hyphens(103),
        QString(1, u' '),
        S("SELECT COUNT(*) "),
        S("FROM QXM$SQL_RUN "),
        S("WHERE 1 = 1 "),
        S("  AND PRJ_NM = 'PRJ_NM' AND TASK_NM = 'TASK_NM' AND TASK_GB = 'TOBE'  "),
        S("  AND EXEC_NM = '241002' "),
        S("UNION ALL "),
        S("SELECT COUNT(*) "),
        S("FROM QXM$SQL_RUN "),
        S("WHERE 1 = 1 "),
        S("  AND PRJ_NM = 'PRJ_NM' AND TASK_NM = 'TASK_NM' AND TASK_GB = 'TOBE'  "),
        S("  AND EXEC_NM = '241002_2' "),
        S("; "),
        QString(1, u' '),
        hyphens(103),
        S("-- 수행 통계 DELTA 값 생성 : exec_nm='241002_F' = '241002_2' - '241002' "),
        hyphens(103),
        S("-- FOR QXM$SQL_RUN "),
        hyphens(32),
        QString(1, u' '),
        S("---- 기존 수행 결과 삭제 "),
        S("--DELETE FROM QXM$SQL_RUN "),
        S("--WHERE 1 = 1 "),
        S("--  AND PRJ_NM = 'PRJ_NM' AND TASK_NM = 'TASK_NM' AND TASK_GB = 'TOBE'  "),
        S("--  AND EXEC_NM = '241002_F' "),
        S("--; "),
        QString(1, u' '),
        QString(1, u' '),
        S("-- 수행 통계 DELTA 값 생성 "),
        S("INSERT INTO QXM$SQL_RUN "),
        S("SELECT "),
        S("    T2.PRJ_NM, T2.TASK_NM, T2.TASK_GB,  "),
        S("    '241002_F' EXEC_NM,  "),
        S("    T2.SRC_GB, T2.BASE_DT,  "),
        S("    T2.SNAP_DT, T2.LAST_UPD, T2.BF_TASK_NM, T2.BF_EXEC_NM, T2.DBID, T2.DBNAME,  "),
        S("    T2.INSTID, T2.INSTNAME, T2.SQL_ID, T2.PLAN_HASH_VALUE, T2.CNO, T2.CNO_CNT,  "),
        S("    T2.EXACT_SIGN, T2.FORCE_SIGN, T2.DO_ID, T2.BF_SQL_ID, T2.BF_PLAN_HASH_VALUE,  "),
        S("    T2.SQL_ID_GRP, T2.GRP_CNT, T2.GRP_NO, T2.CMD, T2.MODULE, T2.ACTION,  "),
        S("    T2.DBUSER, T2.BF_DBUSER, T2.SQL_TEXT, T2.SQL_FULLTEXT, T2.SQL_LEN, T2.BIND_DATA, T2.GRP_EXECS, "),
        QString(5, u' '),
        QString(5, u' '),
        S("    T2.EXECUTIONS - T1.EXECUTIONS EXECUTIONS,  "),
        S("    ROUND((T2.BUFFER_GETS - T1.BUFFER_GETS)/DECODE((T2.EXECUTIONS - T1.EXECUTIONS),0,1,(T2.EXECUTIONS - T1.EXECUTIONS)),3) BUFGETS_PER_EXEC, "),
        S("    ROUND((T2.DISK_READS - T1.DISK_READS)/DECODE((T2.EXECUTIONS - T1.EXECUTIONS),0,1,(T2.EXECUTIONS - T1.EXECUTIONS)),3) DISKS_PER_EXEC, "),
        S("    ROUND((T2.ELAPSED_TIME - T1.ELAPSED_TIME)/DECODE((T2.EXECUTIONS - T1.EXECUTIONS),0,1,(T2.EXECUTIONS - T1.EXECUTIONS)),3) ELAPTM_PER_EXEC, "),
        S("    ROUND((T2.CPU_TIME - T1.CPU_TIME)/DECODE((T2.EXECUTIONS - T1.EXECUTIONS),0,1,(T2.EXECUTIONS - T1.EXECUTIONS)),3) CPUTM_PER_EXEC, "),
        QString(5, u' '),
        S("    ROUND(((T2.CLUSTER_WAIT_TIME - T1.CLUSTER_WAIT_TIME) + (T2.USER_IO_WAIT_TIME - T1.USER_IO_WAIT_TIME) + (T2.CONCURRENCY_WAIT_TIME - T1.CONCURRENCY_WAIT_TIME)  "),
        S("    + (T2.APPLICATION_WAIT_TIME - T1.APPLICATION_WAIT_TIME) + (T2.PLSQL_EXEC_TIME - T1.PLSQL_EXEC_TIME) + (T2.JAVA_EXEC_TIME - T1.JAVA_EXEC_TIME)) "),
        S("    / DECODE((T2.EXECUTIONS - T1.EXECUTIONS),0,1,(T2.EXECUTIONS - T1.EXECUTIONS)), 3) WAIT_TM_PER_EXEC, "),
        QString(5, u' '),
        S("    ROUND((T2.ROWS_PROCESSED - T1.ROWS_PROCESSED)/DECODE((T2.EXECUTIONS - T1.EXECUTIONS),0,1,(T2.EXECUTIONS - T1.EXECUTIONS)),3) ROWS_PER_EXEC, "),
        S("    ROUND((T2.CLUSTER_WAIT_TIME - T1.CLUSTER_WAIT_TIME)/DECODE((T2.EXECUTIONS - T1.EXECUTIONS),0,1,(T2.EXECUTIONS - T1.EXECUTIONS)),3) CLWAIT_PER_EXEC, "),
        S("    ROUND((T2.USER_IO_WAIT_TIME - T1.USER_IO_WAIT_TIME)/DECODE((T2.EXECUTIONS - T1.EXECUTIONS),0,1,(T2.EXECUTIONS - T1.EXECUTIONS)),3) IOWAIT_PER_EXEC, "),
        S("    ROUND((T2.CONCURRENCY_WAIT_TIME - T1.CONCURRENCY_WAIT_TIME)/DECODE((T2.EXECUTIONS - T1.EXECUTIONS),0,1,(T2.EXECUTIONS - T1.EXECUTIONS)),3) CCWAIT_PER_EXEC, "),
        S("    ROUND((T2.APPLICATION_WAIT_TIME - T1.APPLICATION_WAIT_TIME)/DECODE((T2.EXECUTIONS - T1.EXECUTIONS),0,1,(T2.EXECUTIONS - T1.EXECUTIONS)),3) APWAIT_PER_EXEC, "),
        S("    ROUND((T2.PLSQL_EXEC_TIME - T1.PLSQL_EXEC_TIME)/DECODE((T2.EXECUTIONS - T1.EXECUTIONS),0,1,(T2.EXECUTIONS - T1.EXECUTIONS)),3) PLTM_PER_EXEC, "),
        S("    ROUND((T2.JAVA_EXEC_TIME - T1.JAVA_EXEC_TIME)/DECODE((T2.EXECUTIONS - T1.EXECUTIONS),0,1,(T2.EXECUTIONS - T1.EXECUTIONS)),3) JAVATM_PER_EXEC, "),
        S("    T2.ROWS_PROCESSED - T1.ROWS_PROCESSED ROWS_PROCESSED, "),
        QString(5, u' '),
        S("--    ROUND(DECODE((T2.BUFFER_GETS - T1.BUFFER_GETS),0,1,((T2.BUFFER_GETS - T1.BUFFER_GETS)-((T2.DISK_READS - T1.DISK_READS)-(T2.DIRECT_READS - T1.DIRECT_READS)))/(T2.BUFFER_GETS - T1.BUFFER_GETS)),1)  BUF_HIT_RATIO, "),
        S("    ROUND(DECODE((T2.BUFFER_GETS - T1.BUFFER_GETS),0,1,((T2.BUFFER_GETS - T1.BUFFER_GETS)-((T2.DISK_READS - T1.DISK_READS)))/(T2.BUFFER_GETS - T1.BUFFER_GETS)),1)  BUF_HIT_RATIO, "),
        QString(5, u' '),
        S("    T2.CPU_TIME - T1.CPU_TIME CPU_TIME,  "),
        S("    T2.ELAPSED_TIME - T1.ELAPSED_TIME ELAPSED_TIME,  "),
        S("    T2.CLUSTER_WAIT_TIME - T1.CLUSTER_WAIT_TIME CLUSTER_WAIT_TIME,  "),
        S("    T2.USER_IO_WAIT_TIME - T1.USER_IO_WAIT_TIME USER_IO_WAIT_TIME,  "),
        S("    T2.CONCURRENCY_WAIT_TIME - T1.CONCURRENCY_WAIT_TIME CONCURRENCY_WAIT_TIME,  "),
        S("    T2.APPLICATION_WAIT_TIME - T1.APPLICATION_WAIT_TIME APPLICATION_WAIT_TIME,  "),
        S("    T2.PLSQL_EXEC_TIME - T1.PLSQL_EXEC_TIME PLSQL_EXEC_TIME,  "),
        S("    T2.JAVA_EXEC_TIME - T1.JAVA_EXEC_TIME JAVA_EXEC_TIME,  "),
        S("    T2.BUFFER_GETS - T1.BUFFER_GETS BUFFER_GETS,  "),
        S("    T2.DISK_READS - T1.DISK_READS DISK_READS,  "),
        S("    T2.PHY_RD_REQ - T1.PHY_RD_REQ PHY_RD_REQ,  "),
        S("    T2.PHY_RD_BYTES - T1.PHY_RD_BYTES PHY_RD_BYTES,  "),
        S("    T2.PHY_WR_REQ - T1.PHY_WR_REQ PHY_WR_REQ,  "),
        S("    T2.PHY_WR_BYTES - T1.PHY_WR_BYTES PHY_WR_BYTES,  "),
        S("    T2.PARSE_CALLS - T1.PARSE_CALLS PARSE_CALLS,  "),
        S("    T2.FETCHES - T1.FETCHES FETCHES,  "),
        QString(5, u' '),
        S("    T1.REMOTE, "),
        QString(5, u' '),
        S("    T2.PX_SERVERS_EXECUTIONS - T1.PX_SERVERS_EXECUTIONS PX_SERVERS_EXECUTIONS,  "),
        QString(5, u' '),
        S("    T2.DIRECT_WRITES - T1.DIRECT_WRITES DIRECT_WRITES,  "),
        S("    T2.OPTIMIZER_MODE, T2.OPTIMIZER_COST, T2.SQL_PROFILE, "),
        S("    T2.PROGRAM_NAME, T2.PROGRAM_ID, T2.PROGRAM_LINE#, "),
        S("    T2.FIRST_LOAD_TIME, T2.LAST_LOAD_TIME, T2.LAST_ACTIVE_TIME, "),
        S("    T2.IS_OBSOLETE, T2.TYPECHECK_MEM, "),
        QString(5, u' '),
        S("    T2.IO_CELL_OFFLOAD_ELIGIBLE_BYTES - T1.IO_CELL_OFFLOAD_ELIGIBLE_BYTES IO_CELL_OFFLOAD_ELIGIBLE_BYTES,  "),
        S("    T2.IO_INTERCONNECT_BYTES - T1.IO_INTERCONNECT_BYTES IO_INTERCONNECT_BYTES,  "),
        S("    T2.OPTIMIZED_PHY_READ_REQUESTS - T1.OPTIMIZED_PHY_READ_REQUESTS OPTIMIZED_PHY_READ_REQUESTS,  "),
        S("    T2.LOCKED_TOTAL - T1.LOCKED_TOTAL LOCKED_TOTAL,  "),
        S("    T2.PINNED_TOTAL - T1.PINNED_TOTAL PINNED_TOTAL,  "),
        S("    T2.IO_CELL_UNCOMPRESSED_BYTES - T1.IO_CELL_UNCOMPRESSED_BYTES IO_CELL_UNCOMPRESSED_BYTES,  "),
        S("    T2.IO_CELL_OFFLOAD_RETURNED_BYTES - T1.IO_CELL_OFFLOAD_RETURNED_BYTES IO_CELL_OFFLOAD_RETURNED_BYTES,  "),
        QString(5, u' '),
        S("    T2.TM_STOP, T2.LG_NO, T2.CLIENT_ID, T2.CAPTURE_ID, T2.EXEC_ID, "),
        S("    T2.EXEC_TYPE, T2.EXEC_DESC, T2.TMP_NUM1, T2.TMP_NUM2, T2.TMP_NUM3, "),
        S("    T2.TMP_VC1, T2.TMP_VC2, T2.TMP_VC3 "),
        S("FROM  "),
        S("    (SELECT  "),
        S("    ROW_NUMBER() OVER (PARTITION BY PRJ_NM, TASK_NM, TASK_GB, EXEC_NM, BF_SQL_ID, BF_PLAN_HASH_VALUE ORDER BY SNAP_DT DESC) TNO, "),
        S("    T.* "),
        S("    FROM QXM$SQL_RUN T  "),
        S("    WHERE 1 = 1 "),
        S("      AND PRJ_NM = 'PRJ_NM' AND TASK_NM = 'TASK_NM' AND TASK_GB = 'TOBE'  "),
        S("      AND EXEC_NM = '241002' "),
        S("--      AND BF_SQL_ID = 'dsss4sgj3um13' "),
        S("    ) T1,  "),
        S("    (SELECT  "),
        S("    ROW_NUMBER() OVER (PARTITION BY PRJ_NM, TASK_NM, TASK_GB, EXEC_NM, BF_SQL_ID, BF_PLAN_HASH_VALUE ORDER BY SNAP_DT DESC) TNO, "),
        S("    T.* "),
        S("    FROM QXM$SQL_RUN T  "),
        S("    WHERE 1 = 1 "),
        S("      AND PRJ_NM = 'PRJ_NM' AND TASK_NM = 'TASK_NM' AND TASK_GB = 'TOBE'  "),
        S("      AND EXEC_NM = '241002_2' "),
        S("--      AND BF_SQL_ID = 'dsss4sgj3um13' "),
        S("    ) T2 "),
        S("WHERE 1 = 1  "),
        S("  AND T1.TNO = 1 AND T2.TNO = 1 "),
        S("  AND T1.PRJ_NM = T2.PRJ_NM "),
        S("  AND T1.TASK_NM = T2.TASK_NM "),
        S("  AND T1.TASK_GB = T2.TASK_GB "),
        S("  AND T1.BF_SQL_ID = T2.BF_SQL_ID "),
        S("  AND T1.BF_PLAN_HASH_VALUE = T2.BF_PLAN_HASH_VALUE "),
        S("--  AND ROWNUM <= 1 "),
        S("  ; "),
        QString(1, u' '),
        S("--ROLLBACK; "),
        QString(1, u' '),
        S("COMMIT; "),
        QString(1, u' '),
        hyphens(75),
        S("-- FOR QXM$SQL_PLAN : exec_nm='241002_F'에 대한 PLAN 데이터 생성 "),
        hyphens(75),
        QString(1, u' '),
        S("---- 기존 생성 값 삭제 "),
        S("--DELETE FROM QXM$SQL_PLAN "),
        S("--WHERE 1 = 1 "),
        S("--  AND PRJ_NM = 'PRJ_NM' AND TASK_NM = 'TASK_NM' AND TASK_GB = 'TOBE'  "),
        S("--  AND EXEC_NM = '241002_F' "),
        S("--; "),
        QString(1, u' '),
        S("INSERT INTO QXM$SQL_PLAN "),
        S("SELECT  "),
        S("    T.PRJ_NM, T.TASK_NM, T.TASK_GB,  "),
        S("    '241002_F' EXEC_NM,  "),
        S("    T.SRC_GB, T.PLAN_GB, T.SNAP_DT, T.TIMESTAMP, T.DBID, T.INSTID, T.INSTNAME,  "),
        S("    T.SQL_ID, T.PLAN_HASH_VALUE, T.CHILD_NUMBER, T.CNO_CNT, T.BF_SQL_ID, T.BF_PLAN_HASH_VALUE,  "),
        S("    T.DBUSER, T.RETM_MS, T.BGETS, T.DSK_RD, T.OUT_ROWS, T.ID, T.PARENT_ID, T.OPERATION, T.OPTIONS,  "),
        S("    T.OBJECT_NODE, T.OBJECT_OWNER, T.OBJECT_NAME, T.OBJECT_ALIAS, T.OBJECT_TYPE, T.OBJECT#, T.TABLE_NAME,  "),
        S("    T.OPTIMIZER, T.SEARCH_COLUMNS, T.DEPTH, T.POSITION, T.COST, T.CARDINALITY, T.BYTES,  "),
        S("    T.OTHER_TAG, T.PARTITION_START, T.PARTITION_STOP, T.PARTITION_ID, T.OTHER, T.DISTRIBUTION,  "),
        S("    T.CPU_COST, T.IO_COST, T.TEMP_SPACE, T.ALL_PRED, T.ACCESS_PREDICATES, T.FILTER_PREDICATES, T.PROJECTION,  "),
        S("    T.TIME, T.QBLOCK_NAME, T.REMARKS, T.OTHER_XML, T.EXECUTIONS, T.LAST_STARTS, T.STARTS, T.LAST_OUTPUT_ROWS,  "),
        S("    T.OUTPUT_ROWS, T.LAST_CR_BUFFER_GETS, T.CR_BUFFER_GETS, T.LAST_CU_BUFFER_GETS, T.CU_BUFFER_GETS, T.LAST_DISK_READS,  "),
        S("    T.DISK_READS, T.LAST_DISK_WRITES, T.DISK_WRITES, T.LAST_ELAPSED_TIME, T.ELAPSED_TIME, T.POLICY,  "),
        S("    T.ESTIMATED_OPTIMAL_SIZE, T.ESTIMATED_ONEPASS_SIZE, T.LAST_MEMORY_USED, T.LAST_EXECUTION,  "),
        S("    T.LAST_DEGREE, T.TOTAL_EXECUTIONS, T.OPTIMAL_EXECUTIONS, T.ONEPASS_EXECUTIONS, T.MULTIPASSES_EXECUTIONS,  "),
        S("    T.ACTIVE_TIME, T.MAX_TEMPSEG_SIZE, T.LAST_TEMPSEG_SIZE,  "),
        S("    T.CAPTURE_ID, T.EXEC_ID,  "),
        S("    T.TMP_NUM1, T.TMP_NUM2, T.TMP_NUM3, T.TMP_VC1, T.TMP_VC2, T.TMP_VC3 "),
        S("FROM QXM$SQL_PLAN T "),
        S("WHERE 1 = 1 "),
        S("  AND PRJ_NM = 'PRJ_NM' AND TASK_NM = 'TASK_NM' AND TASK_GB = 'TOBE'  "),
        S("  AND EXEC_NM = '241002_2' "),
        S("; "),
        QString(1, u' '),
        S("--ROLLBACK; "),
        QString(1, u' '),
        S("COMMIT; "),
        QString(1, u' '),
        QString(1, u' '),
        hyphens(103),
        S("-- CHECK : 결과 체크 "),
        hyphens(103),
        QString(1, u' '),
        S("SELECT COUNT(*) "),
        S("FROM  QXM$SQL_RUN  "),
        S("WHERE EXEC_NM = '241002_F' "),
        S("UNION ALL "),
        S("SELECT COUNT(*) "),
        S("FROM  QXM$SQL_PLAN "),
        S("WHERE 1 = 1 "),
        S("  AND TASK_GB = 'TOBE' "),
        S("  AND EXEC_NM = '241002_F' "),
        S("; "),
        QString(1, u' '),
        hyphens(103, false),
    });
}

// A fixed query that estimates the fetch array size of the JDBC clients from V$SQL, for choosing
// the initial and next fetch sizes of a replay. The bracketed schema name is a placeholder the
// user has to replace.
QString fetchArraySizeScript()
{
    // ROWS_PER_FETCH is the figure to read: 1000 rows in 11 fetches give 90.9, just under an array
    // size of 100, because the last fetch is not full. Small results say little, as their rows fit
    // into one fetch. ORDER BY goes by position, 5 being FETCHE_PER_EXEC and 7 ROWS_PER_FETCH, so
    // a column inserted before them changes the sort.
    return joined({
        hyphens(83),
        S("-- AS-IS 환경에서 사용되는 DB fetch array size를 체크하여, "),
        S("-- Replay 수행 설정(Options -> Initial/Next Fetch Array Size @Replay 메뉴)을 합니다."),
        hyphens(83),
        QString(1, u' '),
        S("SELECT MODULE, ROWS_PROCESSED, FETCHES,  "),
        S("    ROUND(ROWS_PROCESSED/DECODE(EXECUTIONS,0,1,EXECUTIONS),1) ROWS_PER_EXEC,  "),
        S("    ROUND(FETCHES/DECODE(EXECUTIONS,0,1,EXECUTIONS),1) FETCHE_PER_EXEC,  "),
        S("    EXECUTIONS, "),
        S("    ROUND(ROWS_PROCESSED/DECODE(FETCHES,0,1,FETCHES),1) ROWS_PER_FETCH, "),
        S("    COMMAND_TYPE, "),
        S("    T.* "),
        S("FROM V$SQL T "),
        S("WHERE 1 = 1 "),
        S("  AND MODULE LIKE 'JDBC%'  "),
        S("  AND PARSING_SCHEMA_NAME = '[업무유저]' "),
        S("  AND COMMAND_TYPE = 3 "),
        S("  AND FETCHES > 0 -- FETCHES = 0 : COMMAND_TYPE <> SELECT "),
        S("--  AND EXECUTIONS = 1 "),
        S("ORDER BY 5, 7 DESC "),
        S(";"),
    });
}

// Builds an INSERT that copies explained plans from SYS.PLAN_TABLE$ into QXM$SQL_PLAN. The source
// has no WHERE clause, so all rows the session sees there are copied, and the COMMIT is live. The
// project, task and execution names in the SELECT are placeholders to be edited.
QString explainInsertScript(const QString& o)
{
    // The one list behind both the INSERT columns and the SELECT columns. The two are matched by
    // position, so taking them from the same array keeps them in step; a new column goes in here
    // once. QBLOCK_NAME is left out because it closes both lists and must have no comma.
    static const char* const columns[] = {
        "TIMESTAMP", "REMARKS", "OPERATION", "OPTIONS", "OBJECT_NODE", "OBJECT_OWNER", "OBJECT_NAME",
        "OBJECT_ALIAS", nullptr, "OBJECT_TYPE", "OPTIMIZER", "SEARCH_COLUMNS", "ID", "PARENT_ID", "DEPTH",
        "POSITION", "COST", "CARDINALITY", "BYTES", "OTHER_TAG", "PARTITION_START", "PARTITION_STOP",
        "PARTITION_ID", "OTHER", "OTHER_XML", "DISTRIBUTION", "CPU_COST", "IO_COST", "TEMP_SPACE",
        "ACCESS_PREDICATES", "FILTER_PREDICATES", "PROJECTION", "TIME"};
    // nullptr: the commented OBJECT_INSTANCE line
    auto columnLines = [&](bool select) {
        // Gives the lines for the INSERT side with select false and for the SELECT side with
        // select true. The two differ in a single column, OTHER.
        QStringList l;
        for (const char* c : columns) {
            // The null entry has to be handled before the other branches: as a name it would leave
            // a line with a lone comma and break the statement. The line it produces is an SQL
            // comment, so it takes no position in either list.
            if (!c) l << S("--OBJECT_INSTANCE, ");
            else if (select && qstrcmp(c, "OTHER") == 0) l << S("'' OTHER, ");
            else l << S(c) + S(", ");
        }
        return l;
    };
    // The ten columns named here come before the shared ones. They have no counterpart of the same
    // meaning in the array, so the SELECT part has to supply ten expressions in the same order.
    QStringList l{
        QString(1, u' '),
        hyphens(108),
        S("-- INSRT INTO QXM$SQL_PLAN FROM EXPLAIN PLAN TABLE (EX: SYS.PLAN_TABLE$ ) "),
        hyphens(108),
        S("INSERT INTO ") + o + S(".QXM$SQL_PLAN "),
        S("( "),
        S("PRJ_NM, TASK_NM, TASK_GB, EXEC_NM, SRC_GB, PLAN_GB, SNAP_DT,  "),
        S("SQL_ID, PLAN_HASH_VALUE, DBUSER, "),
        S("--PLAN_ID, "),
    };
    l << columnLines(false);
    // SQL_ID takes the statement ID and falls back to PLAN_ID when there is none, and PLAN_ID also
    // serves as the plan hash value. Plan lines without an object, such as a sort, have no
    // OBJECT_OWNER and get 'N/A' as DBUSER.
    l << QStringList{
        S("QBLOCK_NAME "),
        S(") "),
        S("SELECT "),
        QString(1, u' '),
        S("'PRJ_NM' PRJ_NM, 'TASK_NM' TASK_NM, 'TOBE' TASK_GB, 'EXEC_NM' EXEC_NM,  "),
        S("'REAL' SRC_GB, 'EXPLAIN' PLAN_GB, TO_CHAR(SYSDATE, 'YYMMDD-HH24MISS') SNAP_DT,  "),
        S("NVL(STATEMENT_ID, PLAN_ID) SQL_ID,  "),
        S("PLAN_ID PLAN_HASH_VALUE,  "),
        S("NVL(OBJECT_OWNER, 'N/A') DBUSER, "),
        S("--PLAN_ID, "),
    };
    // Asks for the SELECT form this time, then closes the list with the same comma-free
    // QBLOCK_NAME as the INSERT side.
    l << columnLines(true) << S("QBLOCK_NAME ");
    l << QStringList{
        S("FROM SYS.PLAN_TABLE$ "),
        S("; "),
        QString(1, u' '),
        S("COMMIT; "),
        S("--ROLLBACK;"),
        QString(1, u' '),
    };
    return joined(l);
}

// Gives two repairs for captured bind values: fill values that are missing although the same bind
// name was captured elsewhere in the SQL, and generate INSERTs for bind positions that have no
// row. Only the UPDATE names the owner; the other statements use bare table names and rely on the
// session's schema. upd_bind is created each time, so before a second run the commented drop has
// to be executed.
QString bindRepairScript(const QString& o)
{
    // A bind qualifies if it has more than one distinct value, null counting as 'x', and both
    // captured and uncaptured rows. With '10' and null both counts are 2, and the null row gets
    // '10'; with several values MAX takes the highest as text. The last query finds gaps with LAG:
    // positions 1, 2, 4 give 4-2 = 2, so it writes an INSERT for position 3 copied from position
    // 4, with the value '1'. For 1 and 4 it writes just 3, and the next run finds 2.
    return joined({
        hyphens(83),
        S("-- v$sql_bind_capture로 부터 capture된 SQL_BIND값중 동일한 바인드명을 가졌는데  "),
        S("-- 일부는 Capture되고 일부는 Capture되지 못한 경우, 좀 더 정확한 Replay 수행을 위해 "),
        S("-- Capture되지 못한 항목을 Capture된 동일 변수명의 값으로 Update 한다. "),
        hyphens(83),
        QString(1, u' '),
        S("-- drop table upd_bind; "),
        S("create table upd_bind "),
        S("nologging "),
        S("as "),
        S("select * "),
        S("from ( "),
        S("    select prj_nm, task_nm, exec_nm, instid, sql_id, cno, capture_id, name,"),
        S("        count(distinct nvl(value_string,'x')) dcnt1,"),
        S("        count(distinct was_captured) dcnt2,"),
        S("        max(value_string) val,"),
        S("        max(was_captured) wc,"),
        S("        max(last_captured) lc"),
        S("    from qxm$sql_bind"),
        S("    group by prj_nm, task_nm, exec_nm, instid, sql_id, cno, sql_id, capture_id, name"),
        S(") "),
        S("where dcnt1 > 1 and dcnt2 > 1 "),
        S("--and sql_id = 'a2307grs4c74s' "),
        S("; "),
        QString(1, u' '),
        S("create index upd_bind_idx1 on upd_bind(sql_id, capture_id, name); "),
        QString(1, u' '),
        S("--select * "),
        S("--from qxm$sql_bind "),
        S("--where (sql_id, capture_id, name) in (select sql_id, capture_id, name from upd_bind  "),
        S("----       where rownum <=1 "),
        S("--       ) "),
        S("--; "),
        QString(1, u' '),
        S("update ") + o + S(".qxm$sql_bind t "),
        S("set last_captured = sysdate, "),
        S("    value_string = (select val from upd_bind ub where t.capture_id = ub.capture_id and t.sql_id = ub.sql_id and t.name = ub.name) "),
        S("where (sql_id, capture_id, name) in (select sql_id, capture_id, name from upd_bind  "),
        S("--       where rownum <=1 "),
        S("       ) "),
        S("  and value_string is null "),
        S("; "),
        QString(1, u' '),
        S("commit;"),
        QString(1, u' '),
        S("select * "),
        S("from qxm$sql_bind "),
        S("where (sql_id, capture_id, name) in (select sql_id, capture_id, name from upd_bind  "),
        S("--       where rownum <=1 "),
        S("       ) "),
        S("order by sql_id, plan_hash_value, cno, position"),
        S("; "),
        QString(1, u' '),
        QString(1, u' '),
        hyphens(102),
        S("-- SQL TEXT 중간에, SELECT-LIST상의 바인드 값이 존재하는 경우, "),
        S("-- 해당 바인드 변수는 값(VALUE_STRING)이 없는 것이 아니라, "),
        S("-- 해당 항목(ROW)가 존재하지 않고, QXM$SQL_BIND.position 값이 "),
        S("-- 연속되지 않고, 이빨이 빠지게 되며, SQL Replay 수행시 "),
        S("-- \"시스템이 OraOLEDB에 대한 메시지 파일에서 메시지 번호 0x80040e10에 대한 메시지 텍스트를 찾지 못했습니다.\" "),
        S("-- 에러가 발생하게 됩니다. "),
        QString(1, u' '),
        S("-- 다음 쿼리로 해당 항목을 체크하고 임의의 값을 채워넣는다. "),
        S("-- 두개 이상 값이 연속으로 빠진 경우는 값을 채워넣고 재 수행하여, "),
        S("-- insert sql을 반복 생성 및 수행합니다. "),
        hyphens(102),
        S("select "),
        S("'insert into qxm$sql_bind  "),
        S("select prj_nm, task_nm, task_gb, exec_nm, src_gb, snap_dt, dbid, instid, sql_id, plan_hash_value, cno, dbuser,  "),
        S("        '':'||bpos||''' name, '||bpos||' position, null dup_position, ''VARCHAR2(32)'' datatype_string, character_sid, precision, scale, 32 max_length,  "),
        S("        was_captured, last_captured, ''1'' value_string, capture_id, exec_id, tmp_num1, tmp_num2, tmp_num3, tmp_vc1, tmp_vc2, tmp_vc3 "),
        S("from qxm$sql_bind "),
        S("where capture_id = '''||capture_id||''' "),
        S("  and position = '||pos||' "),
        S(";'||chr(13)||'commit;' isql, "),
        S("    pos-npos dpos, "),
        S("    v.* "),
        S("from ( "),
        S("    select  "),
        S("        lag(position,1,position) over (partition by prj_nm, exec_nm, instid, sql_id, cno order by position) npos, "),
        S("        position pos, position-1 bpos, "),
        S("        t.*  "),
        S("    from qxm$sql_bind t "),
        S("    ) v "),
        S("where 1 = 1 "),
        S("  and pos-npos > 1 "),
        S(";"),
    });
}

} // namespace replay
