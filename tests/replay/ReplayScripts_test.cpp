/*
 * Checks the SQL script texts of the replay window against expected texts, down to the blanks at
 * line ends. Most tests build a script from an owner and a project, task and execution, then
 * compare it whole or cut it into lines with linesOf and look at lines by index. The inputs carry
 * single quotes and "[ALL]" on purpose, because quoting and the meaning of "[ALL]" differ from
 * script to script. The last test reads a fixture file that holds the long scripts line by line.
 * No database is involved; only text is compared.
 */
#include "QtPrint.h"
#include "TestEnv.h"
#include "replay/ReplayScripts.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

using namespace replay;

namespace {
// Splitting at the pair leaves a lone LF inside its line, where a line comparison then shows it.
const QString CRLF = QStringLiteral("\r\n");
QString U(const char* s) { return QString::fromUtf8(s); }
// Lines of a text whose every line ends with CR LF (the last one too).
QStringList linesOf(const QString& t)
{
    // EXPECT, not ASSERT, because the ASSERT macros return without a value and work only in void
    // functions. The test goes on after a failure here.
    EXPECT_TRUE(t.endsWith(CRLF));
    QStringList l = t.split(CRLF);
    // The split leaves an empty string after the final CR LF: "a\r\nb\r\n" gives "a", "b" and "".
    // Without this every line count would be one too high.
    l.removeLast();
    return l;
}
// The reverse of linesOf. A last element "" therefore stands for a blank line at the end: {"a",
// ""} gives "a\r\n\r\n".
QString joinCrlf(const QStringList& l) { return l.join(CRLF) + CRLF; }
} // namespace

// The first index below zero decides both the message and the list number; later ones are not
// reported. Index 0 is a valid choice, and list -1 with an empty message means that all three are
// chosen.
TEST(ReplayScripts, SelectionChecksInOrder)
{
    const struct { int p, t, e, list; const char* msg; } cases[] = {
        {-1, -1, -1, 0, "AS-IS PROJECT 명을 선택해야 합니다."},
        {0, -1, -1, 1, "AS-IS 작업 명을 선택해야 합니다."},
        {3, 0, -1, 2, "AS-IS 수행 명을 선택해야 합니다."},
        {0, 0, 0, -1, ""},
    };
    for (const auto& c : cases) {
        const SelectionCheck r = checkAsisSelection(c.p, c.t, c.e);
        EXPECT_EQ(r.list, c.list);
        EXPECT_EQ(r.message, U(c.msg));
    }
}

// Here "[ALL]" is compared as an ordinary task name, while deleteTobeScript drops the condition
// for it. The quote in O'Neil must be doubled to stay inside its SQL literal.
TEST(ReplayScripts, SuccessFailureCountExact)
{
    const QString rule(86, u'-');
    // The blanks before the closing quotes are part of the expected text, so an editor that trims
    // them breaks the test. The first and last "" are blank lines around the script.
    const QString expected = joinCrlf({
        "", rule, "-- ** REPLAY ** ", U("--   전체 SQL수  "), U("--   성공한 SQL 수"), U("--   실패한 SQL 수 "), rule, "",
        "SELECT EXEC_NM, ", U("    COUNT(*),  -- 전체 SQL수 "),
        U("    SUM(DECODE(TOBE_EXEC_RST, 'SUCCESS',1,0)) SUCCESS_CNT, -- 성공 SQL 수 "),
        U("    SUM(DECODE(TOBE_EXEC_RST, 'SUCCESS',0,1)) FAIL_CNT -- 실패 SQL 수 "),
        " FROM ZV.QXM$SQL ", " WHERE 1 = 1 ", "   AND PRJ_NM = 'O''Neil'", "   AND TASK_NM = '[ALL]'",
        "   AND EXEC_NM = 'E1'", "   AND TOBE_EXEC_RST IS NOT NULL ", " GROUP BY EXEC_NM", ";", ""});
    EXPECT_EQ(replayCountScript(QStringLiteral("ZV"), {"O'Neil", "[ALL]", "E1"}), expected);
}

TEST(ReplayScripts, PlanComparisonShape)
{
    const QStringList l = linesOf(replayPlanScript(QStringLiteral("ZV"), {"P'1", "T1", "E1"}));
    // Must stop the test on a wrong count, since the indexes below reach up to 147 and would run
    // past the end of a shorter list.
    ASSERT_EQ(l.size(), 148);
    EXPECT_EQ(l[0], "");
    EXPECT_EQ(l[1], QString(86, u'-'));
    EXPECT_EQ(l[147], ";");
    // The owner twice on each of the four plan-hash lines: schema and eighth argument.
    for (int n : {27, 28, 109, 110}) EXPECT_EQ(l[n - 1].count(QStringLiteral("ZV")), 2) << n;
    EXPECT_EQ(l[26], "            ZV.QXMF$PLAN_HASH('', ASIS_T.TASK_GB, '', '', '', ASIS_T.CAPTURE_ID, '', 'ZV', 'N', 'HASH_PLAN') BF_PLAN_HASH, ");
    EXPECT_EQ(l[52], "          AND ASIS_T.PRJ_NM = 'P''1'");
    EXPECT_EQ(l[53], "--          AND ASIS_T.TASK_NM IN ('TASK1', 'TASK2') ");   // the list covers every task
    EXPECT_EQ(l[127], "      AND ASIS_T.TASK_NM = 'T1'");
    EXPECT_EQ(l[128], "      AND ASIS_T.EXEC_NM = 'E1'");
    // In Oracle a comparison with NULL is not true, so a row that lacks one of the two hashes is
    // not returned by this condition.
    EXPECT_EQ(l[142], "   AND TO_CHAR(T.BF_PLAN_HASH) <> TO_CHAR(T.AF_PLAN_HASH) -- PLAN이 다른 경우 구할 때 사용 ");
}

// ERROR1 and ERROR2 are two different statements with line counts of their own; an unknown mode
// gives an empty text instead of an error.
TEST(ReplayScripts, ErrorTypeTexts)
{
    const QString e1 = errorTypeText(QStringLiteral("ERROR1"), QStringLiteral("ZV"), QStringLiteral("260101-1'00000"));
    const QStringList l1 = linesOf(e1);
    ASSERT_EQ(l1.size(), 36);
    // The analytic sum runs over the grouped counts, so each group gets its share of all rows:
    // groups of 30 and 10 rows give 75 and 25.
    EXPECT_EQ(l1[3], "    ROUND(COUNT(*)*100/SUM(COUNT(*)) OVER (),1) \"PCT_RATIO(%)\", ");
    EXPECT_EQ(l1[10], "    FROM ZV.QXM$SQL T");
    // The time condition is commented out in the SQL, yet its value is still quoted, so a user can
    // enable the line as it stands.
    EXPECT_EQ(l1[12], "--      AND T.TOBE_EXEC_DT >= '260101-1''00000'  ");
    // Finds the second 'ORA-' by searching from the first one for occurrence 2. In 'ORA-1: a
    // ORA-2: b' that is position 10; with no 'ORA-' at all the result is 0.
    EXPECT_EQ(l1[26], "        INSTR(TOBE_EXEC_DESC, 'ORA-', INSTR(TOBE_EXEC_DESC, 'ORA-'), 2) P2 ");
    // These two closing lines are the ones errorTypeGridSql takes off again below.
    EXPECT_EQ(l1[34], "; ");
    EXPECT_EQ(l1[35], " ");
    const QStringList l2 = linesOf(errorTypeText(QStringLiteral("ERROR2"), QStringLiteral("ZV"), QStringLiteral("X")));
    ASSERT_EQ(l2.size(), 22);
    // The nines stand in for the count of the '(SUCCESS)' group, which puts it first in the
    // descending order.
    EXPECT_EQ(l2[19], "ORDER BY DECODE(ERRNM1, '(SUCCESS)','999999999999999', COUNT(*)) DESC");
    // Modes compare exactly
    for (const char* m : {"error1", "ERROR3", ""}) EXPECT_TRUE(errorTypeText(U(m), "ZV", "X").isEmpty()) << m;

    // The grid runs the statement without its closing lines
    const QString grid = errorTypeGridSql(e1);
    EXPECT_TRUE(grid.endsWith(QStringLiteral("ORDER BY GB, CNT DESC "))) << grid.right(40).toStdString();
    EXPECT_EQ(grid.count(CRLF), 33);
}

TEST(ReplayScripts, ErrorLogStatementVariants)
{
    // The second value limits SNAP_DT and the third TOBE_EXEC_DT. They differ so that a swap of
    // the two would show in the lines below.
    ErrorLogInput in{QStringLiteral("ZV"), QStringLiteral("260101-120000"), QStringLiteral("260101-121000")};
    QStringList l = linesOf(errorLogStatement(in));
    ASSERT_EQ(l.size(), 45);   // no plan column, one result line
    EXPECT_EQ(l[29], "FROM ZV.QXM$SQL T, ZV.QXM$SQL_RUN T2, ZV.QXM$SQL_PLAN T3    ");
    EXPECT_EQ(l[37], "  AND T.TOBE_EXEC_RST = 'ERROR'  -- 'SUCCESS' -- 'ERROR'");
    EXPECT_EQ(l[39], "  AND T.TOBE_EXEC_DT >= '260101-121000'  ");
    // The (+) keeps the outer join: without it, rows of T that have no match in T2 would be
    // dropped.
    EXPECT_EQ(l[40], "  AND T2.SNAP_DT(+) >= '260101-120000'  ");
    EXPECT_EQ(l[44], "WHERE CHKNO = 1 ");

    // The same input is changed in three fields at once. The text grows from 45 to 47 lines: a
    // plan column line before FROM and a second result condition, so FROM moves from index 29 to
    // 30 and SNAP_DT from 40 to 42.
    in.warmUp = true;
    in.sameService = true;
    in.startId = QStringLiteral("x'y");
    l = linesOf(errorLogStatement(in));
    ASSERT_EQ(l.size(), 47);
    // The plan column is itself a SQL comment, so the select list stays valid with the line in it.
    EXPECT_EQ(l[29], "--    ,ZV.QXMF$GETPLAN('PLAN_TABLE', T.AF_DBUSER, 'ERRCHK_'||T.SQL_ID||'.'||T.PLAN_HASH_VALUE||'/'||T.CNO||'.'||T.DBUSER, NULL, T.SQL_FULLTEXT, NULL, 'SYS.PLAN_TABLE$', NULL, NULL, NULL, 'TRUE') PLAN_TABLE  ");
    EXPECT_EQ(l[30], "FROM ZV.QXM$SQL T, ZV.QXM$SQL_RUN T2, ZV.QXM$SQL_PLAN T3    ");
    EXPECT_EQ(l[38], "  AND T.TOBE_EXEC_RST IS NULL -- 'WARMING_UP MODE'");
    // Warm-up rows have no result and are told apart by the start of their description. Square
    // brackets are plain characters in Oracle's LIKE.
    EXPECT_EQ(l[39], "  AND T.TOBE_EXEC_DESC LIKE '[WarmUp Mode]%' ");
    EXPECT_EQ(l[42], "  AND T2.SNAP_DT(+) >= 'x''y'  ");
}

TEST(ReplayScripts, ErrorLogScriptAndMenuTextJoinSections)
{
    const ErrorLogInput in{QStringLiteral("ZV"), QStringLiteral("S"), QStringLiteral("C")};
    // Short texts with the same two closing lines as the ERROR1 statement, so the joints between
    // the sections are easy to read.
    const QString e1 = QStringLiteral("E1\r\n; \r\n \r\n"), e2 = QStringLiteral("E2\r\n; \r\n \r\n");
    // The rules differ only in the final blank; the bare one is used just for the last rule of
    // each script.
    const QString dash = QString(108, u'-') + u' ', bare = QString(108, u'-');
    const QString script = errorLogScript(in, e1, e2);
    // The leading ';' closes the log statement. This script also puts a ';' before the second
    // group of rules and ends in ';' without CR LF, so linesOf does not suit it; errorTypeScript
    // has neither.
    const QString tail = QStringLiteral("; \r\n \r\n \r\n") + dash + "\r\n-- UNION ALL \r\n" + dash + CRLF + e1 + ";" + dash
        + "\r\n-- GOUP BY \r\n" + dash + CRLF + e2 + bare + "\r\n;";
    EXPECT_EQ(script, errorLogStatement(in) + tail);
    EXPECT_EQ(errorTypeScript(e1, e2), " \r\n" + dash + "\r\n-- UNION ALL \r\n" + dash + CRLF + e1 + dash
                                           + "\r\n-- GOUP BY \r\n" + dash + CRLF + e2 + bare + CRLF);
}

TEST(ReplayScripts, DeleteTobeDataConditionsAndAddCondition)
{
    // The added condition has blanks at both ends and a second line, to show how it is laid out:
    // the outer blanks go, the first line gets two blanks and the next one five.
    DeleteInput in{QStringLiteral("ZV"), {"P'1", "T1", "E1"}, QStringLiteral("TT"), QStringLiteral("TE"),
                   QStringLiteral("  AND A = 1\r\nAND B = 'x'  ")};
    // The UPDATE clears the replay columns of the AS-IS rows, Oracle taking '' as NULL. Both
    // DELETEs use the same project but the TOBE task and execution, TT and TE. COMMIT and ROLLBACK
    // are commented out, so whoever runs the script decides.
    const QString expected = joinCrlf({
        "", "--- Delete TOBE DATA for PRJ_NM = 'P''1', TASK_NM = 'T1', EXEC_NM = 'E1' ---", "",
        "UPDATE ZV.QXM$SQL ", "SET TOBE_TASK_NM ='', ", "    TOBE_EXEC_NM ='', ", "    TOBE_EXEC_DT ='', ",
        "    TOBE_EXEC_RST ='', ", "    TOBE_EXEC_DESC ='', ", "    LG_NO ='', ", "    TM_STOP ='', ",
        "    CLIENT_ID ='', ", "    EXEC_ID ='' ", "WHERE 1 = 1  ", "  AND PRJ_NM = 'P''1' ", "  AND TASK_NM = 'T1' ",
        "  AND EXEC_NM = 'E1' ", "  AND TASK_GB = 'ASIS' ", "--  AND DBUSER = 'USERNAME' ",
        "  AND (TOBE_EXEC_RST IS NOT NULL OR TOBE_EXEC_DESC IS NOT NULL )", "  AND A = 1", "     AND B = 'x'",
        "; ", " ", "DELETE ZV.QXM$SQL_RUN ", "WHERE 1 = 1  ", "  AND PRJ_NM = 'P''1' ", "  AND TASK_NM = 'TT' ",
        "  AND EXEC_NM = 'TE' ", "--  AND DBUSER = 'USERNAME' ", "; ", "DELETE ZV.QXM$SQL_PLAN ",
        "WHERE TASK_GB = 'TOBE' ", "  AND PRJ_NM = 'P''1' ", "  AND TASK_NM = 'TT' ", "  AND EXEC_NM = 'TE' ",
        "--  AND DBUSER = 'USERNAME' ", " ", "; ", " ", "-- COMMIT; ", "-- ROLLBACK;"});
    EXPECT_EQ(deleteTobeScript(in), expected);

    // "[ALL]" drops its condition (exactly that text); an empty add condition is a line of two blanks
    in.asis = {"[ALL]", "[all]", "[ALL]"};
    in.tobeExecution = QStringLiteral("[ALL]");
    in.addCondition.clear();
    const QStringList l = linesOf(deleteTobeScript(in));
    // The heading names the selection as given, even where "[ALL]" removes the condition further
    // down.
    EXPECT_EQ(l[1], "--- Delete TOBE DATA for PRJ_NM = '[ALL]', TASK_NM = '[all]', EXEC_NM = '[ALL]' ---");
    // Taking six lines in a row proves that the project and execution conditions are gone, not
    // just changed. The lower-case "[all]" stays a task name.
    EXPECT_EQ(l.mid(13, 6), (QStringList{"WHERE 1 = 1  ", "  AND TASK_NM = '[all]' ", "  AND TASK_GB = 'ASIS' ",
                                         "--  AND DBUSER = 'USERNAME' ",
                                         "  AND (TOBE_EXEC_RST IS NOT NULL OR TOBE_EXEC_DESC IS NOT NULL )", "  "}));
    // The DELETE loses its project and execution conditions in the same way, and only the task TT
    // still limits it.
    EXPECT_EQ(l.mid(21, 4), (QStringList{"DELETE ZV.QXM$SQL_RUN ", "WHERE 1 = 1  ", "  AND TASK_NM = 'TT' ",
                                         "--  AND DBUSER = 'USERNAME' "}));
    // A live COMMIT would start a line and so follow a LF; the commented one follows "-- " and
    // does not match.
    EXPECT_FALSE(deleteTobeScript(in).contains(QStringLiteral("\nCOMMIT")));
}

// Unlike the delete script, this one keeps "[ALL]" as a literal project name and ends with a live
// commit.
TEST(ReplayScripts, ResetReplayFlagExact)
{
    const QString expected = joinCrlf({
        "update ZV.qxm$sql ", "set ", "   TOBE_TASK_NM = '', ", "   TOBE_EXEC_NM='', ", "   TOBE_EXEC_DT='', ",
        "   TOBE_EXEC_RST='', ", "   TOBE_EXEC_DESC='', ", "   EXEC_ID='', ", "   EXEC_TYPE='', ",
        "   LG_NO='',CLIENT_ID='' ", "where 1 = 1 ", "  and prj_nm = '[ALL]'", "  and task_nm = 'T''1'",
        "  and exec_nm = 'E1'", "  and task_gb = 'ASIS'", " and (tobe_exec_rst is not null ",
        " or tobe_exec_desc is not null)", ";", "", "commit;", ""});
    EXPECT_EQ(resetReplayFlagScript(QStringLiteral("ZV"), {"[ALL]", "T'1", "E1"}), expected);
}

TEST(ReplayScripts, FixedScriptsShape)
{
    // A nullptr in first or last means that the table does not check that line.
    const struct { QString text; int lines; const char* first; const char* last; } cases[] = {
        {deltaStatScript(), 209, "--*****************************************************************", nullptr},
        {fetchArraySizeScript(), 21, nullptr, ";"},
        {explainInsertScript(QStringLiteral("ZV")), 92, " ", " "},
        {bindRepairScript(QStringLiteral("ZV")), 87, nullptr, ";"},
    };
    for (const auto& c : cases) {
        const QStringList l = linesOf(c.text);
        EXPECT_EQ(l.size(), c.lines);
        if (c.first) {
            // Only the 209-line script has a blank at the end of its first line, which the table's
            // literal leaves out.
            EXPECT_EQ(l.first(), U(c.first) + (c.lines == 209 ? " " : ""));
        }
        if (c.last) {
            EXPECT_EQ(l.last(), U(c.last));
        }
    }
    const QStringList delta = linesOf(deltaStatScript());
    EXPECT_EQ(delta.last(), QString(103, u'-'));
    EXPECT_EQ(delta[1], U("-- 목적 : Hard parsing에 따른 SQL 수행 통계의 overhaed 제거 "));
    EXPECT_EQ(delta[11], U("1차 1회 수행 : C "));
    EXPECT_EQ(delta[36], QString(32, u'-') + u' ');
    EXPECT_EQ(delta[57], QString(5, u' '));

    const QStringList fetch = linesOf(fetchArraySizeScript());
    EXPECT_EQ(fetch[0], QString(83, u'-') + u' ');
    EXPECT_EQ(fetch[2], U("-- Replay 수행 설정(Options -> Initial/Next Fetch Array Size @Replay 메뉴)을 합니다."));
    EXPECT_EQ(fetch[15], U("  AND PARSING_SCHEMA_NAME = '[업무유저]' "));

    // The owner stands once in each repair script; an empty owner still gives the text
    const QStringList ex = linesOf(explainInsertScript(QStringLiteral("ZV")));
    EXPECT_EQ(ex[4], "INSERT INTO ZV.QXM$SQL_PLAN ");
    EXPECT_EQ(ex[9], "TIMESTAMP, ");
    EXPECT_EQ(ex[17], "--OBJECT_INSTANCE, ");
    EXPECT_EQ(ex[32], "OTHER, ");
    EXPECT_EQ(ex[41], "TIME, ");
    EXPECT_EQ(ex[42], "QBLOCK_NAME ");
    // INSERT ... SELECT matches columns by position, so both lists must keep the same order. OTHER
    // stands at 32 and 75 and QBLOCK_NAME at 42 and 85, each 43 lines apart; OTHER is filled with
    // ''.
    EXPECT_EQ(ex[75], "'' OTHER, ");
    EXPECT_EQ(ex[85], "QBLOCK_NAME ");
    EXPECT_EQ(ex[86], "FROM SYS.PLAN_TABLE$ ");
    EXPECT_EQ(ex.join(u'\n').count(QStringLiteral("ZV")), 1);
    EXPECT_EQ(linesOf(explainInsertScript({}))[4], "INSERT INTO .QXM$SQL_PLAN ");

    const QStringList br = linesOf(bindRepairScript(QStringLiteral("ZV")));
    EXPECT_EQ(br[34], "update ZV.qxm$sql_bind t ");
    EXPECT_EQ(br.join(u'\n').count(QStringLiteral("ZV")), 1);
    EXPECT_EQ(br[59], U("-- \"시스템이 OraOLEDB에 대한 메시지 파일에서 메시지 번호 0x80040e10에 대한 메시지 텍스트를 찾지 못했습니다.\" "));
    // The line lies inside a SQL string literal, hence the doubled quotes. With bpos 3 it yields
    // ':3' name, 3 position, null dup_position, 'VARCHAR2(32)' datatype_string and so on.
    EXPECT_EQ(br[69], "        '':'||bpos||''' name, '||bpos||' position, null dup_position, ''VARCHAR2(32)'' datatype_string, character_sid, precision, scale, 32 max_length,  ");
}

// The long scripts line for line: every line whose text is fixed stands in the fixture under its number
// (owner ZV, selection P'1 / T1 / E1), and each script has exactly its number of lines.
TEST(ReplayScripts, LongScriptsReadLineForLine)
{
    QFile f(QDir(test::sourceDir()).filePath(QStringLiteral("tests/replay/fixtures/script_lines.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Split at LF alone: a CR in the fixture would stay at the end of a row and make its
    // comparison fail.
    const QStringList fixture = QString::fromUtf8(f.readAll()).split(u'\n');
    const QMap<QString, QString> texts{{"plan", replayPlanScript(QStringLiteral("ZV"), {"P'1", "T1", "E1"})},
                                       {"delta", deltaStatScript()},
                                       {"fetch", fetchArraySizeScript()},
                                       {"explain", explainInsertScript(QStringLiteral("ZV"))},
                                       {"bind", bindRepairScript(QStringLiteral("ZV"))}};
    // The section being read. Both values are set by a "== " heading and hold for the rows after
    // it.
    QStringList lines;
    QString name;
    int compared = 0;
    for (const QString& row : fixture) {
        if (row.startsWith(u'#') || row.isEmpty()) continue;
        if (row.startsWith(QStringLiteral("== "))) {
            // A heading reads "== name count", such as "== plan 148". A missing count becomes 0
            // and fails the size check.
            const QStringList head = row.mid(3).split(u' ');
            name = head.value(0);
            ASSERT_TRUE(texts.contains(name)) << qPrintable(name);
            lines = linesOf(texts.value(name));
            EXPECT_EQ(lines.size(), head.value(1).toInt()) << qPrintable(name);
            continue;
        }
        const qsizetype tab = row.indexOf(u'\t');
        // A row without a tab or with text before it gives 0, which the next check stops. Numbers
        // count from one.
        const int n = row.left(tab).toInt();
        ASSERT_GE(n, 1) << qPrintable(row);
        // value() gives an empty string past the end, so a script that is too short fails here
        // without an invalid access. Only the first tab separates; later ones belong to the text.
        EXPECT_EQ(lines.value(n - 1), row.mid(tab + 1)) << qPrintable(name) << " line " << n;
        ++compared;
    }
    // Guards against a fixture with headings alone, which would otherwise pass without comparing a
    // line.
    EXPECT_GT(compared, 0);
}
