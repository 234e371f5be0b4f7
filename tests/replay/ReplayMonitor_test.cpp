/*
 * Checks how polled progress rows of replay processes become grid cells and status lines, and when
 * the wait for those processes is over. Rows flow through applyPoll into a Monitor, which applies
 * each one to the cell of its process number; the mark functions then record exits, stops and
 * failed starts on the same cells. endRule, endLines and the end texts read that state, so a test
 * must call reset first and feed rows in the order the case needs. The last two tests cover small
 * text helpers and the statement that fetches the rows.
 */
#include "QtPrint.h"
#include "replay/ReplayMonitor.h"

#include <gtest/gtest.h>

using namespace replay;

namespace {
// Null and empty messages are kept apart: a null msg sets errMsgNull and leaves errMsg empty,
// while "" would leave the flag false. The defaults therefore describe a row with no counts, no
// message and no errors.
ProgressRow row(int n, const char* status, const char* cnt = "", const char* total = "", const char* msg = nullptr,
                qint64 err = 0, qint64 exeErr = 0)
{
    ProgressRow r;
    r.lgCno = n;
    r.status = QString::fromUtf8(status);
    r.cnt = QString::fromUtf8(cnt);
    r.total = QString::fromUtf8(total);
    r.errMsgNull = msg == nullptr;
    r.errMsg = msg ? QString::fromUtf8(msg) : QString();
    r.errCnt = err;
    r.exeErrCnt = exeErr;
    return r;
}
} // namespace

TEST(ReplayMonitor, RowsToCells)
{
    // Fields after the row are tooltip, checked, shape, bar maximum, bar value and green
    // background. Rows without counts expect the bar at 50 and 0, except NO_DATA, which fills it
    // to 50. A RUNNED row turns from LightGreen to LightCyan once its error count is 3.
    const struct { ProgressRow r; const char* tip; bool checked; unsigned shape; qint64 max, value; bool green; } cases[] = {
        {row(1, "RUNNED", "120", "500", nullptr, 3, 0), "RUNNED ( 120 / 500 ) ( Error = 3 | 0 )", true, shape::LightCyan, 500, 120, false},
        {row(1, "RUNNED", "120", "500"), "RUNNED ( 120 / 500 ) ( Error = 0 | 0 )", true, shape::LightGreen, 500, 120, false},
        // No 16-bit cap: the bar takes 40,000
        {row(1, "RUNNED", "35000", "40000"), "RUNNED ( 35000 / 40000 ) ( Error = 0 | 0 )", true, shape::LightGreen, 40000, 35000, false},
        {row(1, "DB CONN"), "DB CONN", true, shape::Yellow, 50, 0, false},
        {row(1, "GET_LIST"), "GET_LIST", true, shape::Magenta, 50, 0, false},
        {row(1, "CONFIG"), "CONFIG", true, shape::White, 50, 0, true},
        {row(1, "UNLOAD", "", "", "ERROR lost"), "UNLOAD : ERROR lost", false, shape::Red, 50, 0, false},
        {row(1, "UNLOAD"), "UNLOAD", false, shape::Red, 50, 0, false},
        {row(1, "PAUSE"), "PAUSE", false, shape::LightYellow, 50, 0, false},
        {row(1, "NO_DATA"), "NO_DATA", false, shape::LightBlue, 50, 50, false},
        {row(1, "END", "3", "3", "ERROR ORA-1"), "END ( 3 / 3 ) ( Error = 0 | 0 )", false, shape::LightRed, 3, 3, false},
        {row(1, "FINISHED", "3", "3", "done"), "FINISHED ( 3 / 3 ) ( Error = 0 | 0 )", false, shape::LightBlue, 3, 3, false},
        {row(1, "FINISHED", "3", "3"), "FINISHED ( 3 / 3 ) ( Error = 0 | 0 )", false, shape::ButtonFace, 3, 3, false},
        {row(1, "SOMETHING"), "SOMETHING", true, shape::White, 50, 0, false},
        // A count the bar refuses leaves it as it was
        {row(1, "RUNNED", "9", "0"), "RUNNED ( 9 / 0 ) ( Error = 0 | 0 )", true, shape::LightGreen, 50, 9, false},
    };
    for (const auto& c : cases) {
        // A new cell for each case matters, because applyRow keeps the earlier message and bar
        // limits when a row brings none.
        Cell cell;
        applyRow(cell, c.r);
        EXPECT_EQ(cell.tooltip, QString::fromUtf8(c.tip)) << c.tip;
        EXPECT_EQ(cell.checked, c.checked) << c.tip;
        EXPECT_EQ(cell.shape, c.shape) << c.tip;
        EXPECT_EQ(cell.max, c.max) << c.tip;
        EXPECT_EQ(cell.value, c.value) << c.tip;
        EXPECT_EQ(cell.backGreen, c.green) << c.tip;
    }
}

TEST(ReplayMonitor, ErrorTextFollowsRowsWithoutCounts)
{
    Cell c;
    applyRow(c, row(2, "END", "", "", "ERROR ORA-00942"));
    EXPECT_EQ(c.shape, shape::LightRed);
    EXPECT_EQ(c.endStatus, "END");
    // This row has a null message, so the text stored by the END row stays and is appended to the
    // new status.
    applyRow(c, row(2, "LOAD"));
    EXPECT_EQ(c.tooltip, "LOAD : ERROR ORA-00942");
}

TEST(ReplayMonitor, StatusLinesFollowProcessNumber)
{
    Monitor m;
    m.reset(4);
    // Rows for processes 1, 2 and 4: lines 0, 1 and 3; line 2 untouched
    applyPoll(m, {row(1, "RUNNED", "1", "2"), row(2, "FINISHED", "2", "2"), row(4, "LOAD")}, "S1", true);
    // Line n - 1 belongs to process n, so the gap for process 3 stays an empty string. The
    // parentheses around QStringList keep the preprocessor from splitting the braced list into
    // extra macro arguments.
    EXPECT_EQ(m.lines, (QStringList{"1 = RUNNED ( 1 / 2 ) ( Error = 0 | 0 ) @S1", "2 = FINISHED ( 2 / 2 ) ( Error = 0 | 0 ) @S1",
                                    "", "4 = LOAD @S1"}));
    // A line that showed FINISHED stays; a row for a process without a cell changes nothing
    applyPoll(m, {row(2, "RUNNED", "1", "2"), row(9, "RUNNED")}, "S2", true);
    EXPECT_EQ(m.lines[1], "2 = FINISHED ( 2 / 2 ) ( Error = 0 | 0 ) @S1");
    // Only the line is frozen at FINISHED; the cell behind it still takes the new RUNNED row.
    EXPECT_EQ(m.cells[1].tooltip, "RUNNED ( 1 / 2 ) ( Error = 0 | 0 )");
    // Hidden status window: cells change, lines do not
    applyPoll(m, {row(3, "LOAD")}, "S3", false);
    EXPECT_EQ(m.lines[2], "");
    EXPECT_EQ(m.cells[2].tooltip, "LOAD");
}

TEST(ReplayMonitor, EndRule)
{
    Monitor m;
    m.reset(3);
    // Two FINISHED and one NO_DATA out of three do not end the wait: NO_DATA is not counted as
    // finished.
    applyPoll(m, {row(1, "FINISHED"), row(2, "FINISHED"), row(3, "NO_DATA")}, "S", false);
    EXPECT_FALSE(endRule(m, 3, true).over);
    // The status must equal FINISHED as a whole; a text that merely begins with it does not count.
    applyPoll(m, {row(3, "FINISHED and more")}, "S", false);
    EXPECT_FALSE(endRule(m, 3, true).over);
    applyPoll(m, {row(3, "FINISHED")}, "S", false);
    EXPECT_TRUE(endRule(m, 3, true).over);
    EXPECT_TRUE(endRule(m, 3, true).unfinished.isEmpty());
    EXPECT_FALSE(endRule(m, 3, false).over);   // the user answered No once
    // With a count of 0 the rule reports no end, although no process remains unfinished.
    EXPECT_FALSE(endRule(m, 0, true).over);

    // A process gone without FINISHED ends the wait, named with its exit code
    Monitor g;
    g.reset(2);
    applyPoll(g, {row(1, "FINISHED"), row(2, "RUNNED", "5", "9")}, "S", false);
    EXPECT_FALSE(endRule(g, 2, true).over);
    markGone(g.cells[1], 3, false);
    EXPECT_EQ(g.cells[1].shape, shape::Red);
    EXPECT_FALSE(g.cells[1].checked);
    EXPECT_EQ(g.cells[1].tooltip, "ENDED WITHOUT FINISHED (exit code 3)");
    const EndCheck e = endRule(g, 2, true);
    EXPECT_TRUE(e.over);
    // The list holds process numbers, not indexes: the cell at index 1 appears as 2.
    EXPECT_EQ(e.unfinished, QList<int>{2});
    // A finished process that exits is not gone; a restarted one that finishes is done
    markGone(g.cells[0], 0, false);
    EXPECT_FALSE(g.cells[0].gone);
    // A FINISHED row clears the gone mark, which takes process 2 out of the unfinished list again.
    applyPoll(g, {row(2, "FINISHED")}, "S", false);
    EXPECT_FALSE(g.cells[1].gone);
    EXPECT_TRUE(endRule(g, 2, true).unfinished.isEmpty());

    // A process whose engine stopped (its state file says so) does nothing more though its window stays
    // open: it ends the wait too. Its own UNLOAD row says why; without one the cell says how it ended,
    // and when it exits later its cell keeps that reason.
    Monitor u;
    u.reset(3);
    applyPoll(u, {row(1, "FINISHED"), row(2, "UNLOAD", "", "", "ERROR : workload query failed : no such table"),
                  row(3, "RUNNED", "1", "9")}, "S", false);
    EXPECT_FALSE(endRule(u, 3, true).over);   // an UNLOAD row alone may be one of an earlier life
    // The reason equals the text the UNLOAD row already gave the cell, and endLines shows it once,
    // without the exit code prefix that process 3 gets.
    markStopped(u.cells[1], 4, "UNLOAD : ERROR : workload query failed : no such table");
    // Process 3 is still RUNNED and neither stopped nor gone, so one stopped process is not
    // enough.
    EXPECT_FALSE(endRule(u, 3, true).over);
    markStopped(u.cells[2], 3, "ERROR : target connection lost and not regained : gone");
    markStopped(u.cells[0], 0, "late");   // a finished process stays finished
    const EndCheck ue = endRule(u, 3, true);
    EXPECT_TRUE(ue.over);
    EXPECT_EQ(ue.unfinished, (QList<int>{2, 3}));
    EXPECT_EQ(endLines(u, 3),
              (QStringList{"1 = FINISHED", "2 = UNLOAD : ERROR : workload query failed : no such table",
                           "3 = ENDED WITHOUT FINISHED (exit code 3) : ERROR : target connection lost and not regained : gone"}));
    // The finished number is derived: 3 in total less 2 unfinished leaves FINISHED 1.
    EXPECT_EQ(endHeadline(3, 2), QString::fromUtf8(" 총 3 개의 Load Generator 작업이 끝났습니다. (FINISHED 1, FINISHED 없이 종료 2)"));
    markGone(u.cells[1], 4, false);
    EXPECT_EQ(u.cells[1].tooltip, "ENDED WITHOUT FINISHED (exit code 4) : UNLOAD : ERROR : workload query failed : no such table");

    Cell s;
    markStartFailed(s, QStringLiteral("No such file"));
    EXPECT_EQ(s.tooltip, "NOT STARTED : No such file");
    EXPECT_EQ(s.shape, shape::Red);

    // Processes that could not be started end the wait too, and are kept apart from those that ran: only
    // those can be started again.
    Monitor n;
    n.reset(3);
    applyPoll(n, {row(1, "FINISHED")}, "S", false);
    markStartFailed(n.cells[1], QStringLiteral("No such file"));
    // Process 3 has neither finished nor ended yet, so the failed start of process 2 alone does
    // not close the wait.
    EXPECT_FALSE(endRule(n, 3, true).over);
    markGone(n.cells[2], 3, false);
    const EndCheck ne = endRule(n, 3, true);
    EXPECT_TRUE(ne.over);
    EXPECT_EQ(ne.unfinished, QList<int>{3});
    EXPECT_EQ(ne.notStarted, QList<int>{2});
    // Failed starts are subtracted as well: 3 - 1 - 1 leaves FINISHED 1, and the third figure is
    // added to the text.
    EXPECT_EQ(endHeadline(3, 1, 1),
              QString::fromUtf8(" 총 3 개의 Load Generator 작업이 끝났습니다. (FINISHED 1, FINISHED 없이 종료 1, 시작하지 못함 1)"));
}

// The question has two kinds of answer: with ended processes it offers restart, remove or leave as
// is; without them it only asks about removal, even when some processes never started.
TEST(ReplayMonitor, EndQuestionTexts)
{
    EXPECT_EQ(endQuestion(4, {}), QString::fromUtf8("모든 \"Load Generator\" 작업(총 4개)이 완료되었습니다.\r\n\r\n"
                                                    "\"Load Generator\" Client 프로세스들을 제거하시겠습니까?"));
    const QString q = endQuestion(4, {2, 4});
    EXPECT_TRUE(q.contains(QStringLiteral(": 2, 4\r\n"))) << q.toStdString();
    EXPECT_TRUE(q.contains(QString::fromUtf8("다시 시작"))) << q.toStdString();
    // Processes that never started are named, never offered for a restart.
    EXPECT_EQ(endQuestion(4, {2, 4}, {3}),
              QString::fromUtf8("\"Load Generator\" 작업(총 4개)이 모두 끝났으나, 다음 프로세스는 완료(FINISHED) 없이 종료되었습니다: 2, 4\r\n"
                                "다음 프로세스는 시작하지 못했습니다: 3\r\n\r\n"
                                "[예] 종료된 프로세스를 다시 시작합니다.\r\n"
                                "[아니오] \"Load Generator\" Client 프로세스들을 제거합니다.\r\n"
                                "[취소] 그대로 둡니다."));
    EXPECT_EQ(endQuestion(4, {}, {1, 3}),
              QString::fromUtf8("\"Load Generator\" 작업(총 4개)이 모두 끝났으나, 다음 프로세스는 시작하지 못했습니다: 1, 3\r\n\r\n"
                                "\"Load Generator\" Client 프로세스들을 제거하시겠습니까?"));
}

TEST(ReplayMonitor, ElapsedBarAndInitialLines)
{
    // The argument counts tenths of a second: 750 gives 75 and 40000 gives 4000. 751 gives an
    // empty text.
    EXPECT_EQ(elapsedText(750), QString::fromUtf8("75초"));
    EXPECT_EQ(elapsedText(751), "");
    EXPECT_EQ(elapsedText(40000), QString::fromUtf8("4000초"));   // past 3276 seconds
    EXPECT_EQ(barTooltip(120, 500), "120/500 (24%)");
    // The percentage is rounded to one decimal, and a whole number such as 24 carries no ".0". The
    // 0/0 case below must yield 0% and not divide by zero.
    EXPECT_EQ(barTooltip(1, 3), "1/3 (33.3%)");
    EXPECT_EQ(barTooltip(0, 0), "0/0 (0%)");
    EXPECT_EQ(initialStatusLine(3, false, "x"), "3{ Unload }");
    EXPECT_EQ(initialStatusLine(3, true, ""), "3 = DB CONNECTING.. (Repository)");
    EXPECT_EQ(initialStatusLine(3, true, "RUNNED"), "3 = RUNNED");
}

TEST(ReplayMonitor, PollStatementBindsNames)
{
    const repo::Statement a = pollStatement("ZV", "P'1", "T", "E", "260101-120000", "260101-115000");
    // ROW_NUMBER restarts for each LG_CNO with the newest SDT first, so CHKNO = 1 leaves one row
    // per process. The schema name is written into the text; the other arguments are bound, which
    // is why the quote in P'1 needs no escaping.
    EXPECT_EQ(a.sql, QStringLiteral(
        "SELECT * FROM (\r\n"
        "    SELECT PRJ_NM, TASK_NM, EXEC_NM, EXEC_DESC, LG_CNO, STATUS, SDT, EDT, CNT, TOTAL, ERRMSG, QUERY, ERR ErrCnt, EXEERR ExeErrCNT, START_ID\r\n"
        "    , ROW_NUMBER() OVER (PARTITION BY LG_CNO ORDER BY SDT DESC) CHKNO \r\n"
        "    FROM ZV.QXM$RP_LOG T\r\n"
        "    WHERE 1 = 1 \r\n"
        "      AND PRJ_NM = ?\r\n"
        "      AND TASK_NM = ?\r\n"
        "      AND EXEC_NM = ?\r\n"
        "      AND SDT >= ?\r\n"
        "      AND EXEC_DESC NOT LIKE '%Kestrun(SA)%'\r\n"
        "      AND START_ID = ?\r\n"
        ") \r\n"
        "WHERE CHKNO = 1 \r\n"
        "ORDER BY LG_CNO \r\n"));
    QStringList v;
    for (const db::Param& p : a.params) v << p.name + u'=' + p.value.toString();
    // The placeholders are positional, so the parameters must come in the order of the question
    // marks.
    EXPECT_EQ(v, (QStringList{"PRJ_NM=P'1", "TASK_NM=T", "EXEC_NM=E", "SDT=260101-120000", "START_ID=260101-115000"}));
    // An empty start time drops both the SDT condition and its parameter, leaving four; dropping
    // only one would shift the later bindings.
    const repo::Statement b = pollStatement("ZV", "P", "T", "E", "", "X");
    EXPECT_FALSE(b.sql.contains(QStringLiteral("SDT >=")));
    EXPECT_EQ(b.params.size(), 4);
}
