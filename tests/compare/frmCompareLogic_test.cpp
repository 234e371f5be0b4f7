/*
 * Exercises the logic of the compare window as plain functions, with no window and no real
 * database. The validation test starts each table row from a fresh designInput(), applies one
 * change and compares the returned message, focus name and two SQL tails literally, down to
 * trailing blanks and CR LF. Statement builders are checked through the bound text and through
 * shown(), and the table guard talks to a ScriptedConnection that answers by exact SQL text. The
 * row record test carries one CmpRow and one FlexGrid through a chain of loads, so its steps
 * depend on their order.
 */
#include "compare/frmCompareLogic.h"

#include "QtPrint.h"
#include "ScriptedConnection.h"
#include "grid/FlexGrid.h"

#include <gtest/gtest.h>

using namespace compare;

namespace {
// Korean captions and messages go through this UTF-8 decoding, because they are compared character
// for character with what the logic builds.
QString S(const char* s) { return QString::fromUtf8(s); }

// The window's design values: every selection made, retrieval options as they start.
ValidateInput designInput()
{
    // Fields not assigned here, such as usePrj, planCompSel and planComp, keep the defaults of
    // ValidateInput. The table below relies on them: a missing project fails without usePrj being
    // set, and the design defaults yield a "<>" plan condition.
    ValidateInput in;
    // The number is the list index. Index -1 counts as nothing chosen even if text is present,
    // while index 0, as in the two Source entries, is a valid choice.
    in.prj = {QStringLiteral("cbPrjNmR"), S("[ Project 명 ]"), 1, QStringLiteral("PRJ1")};
    in.taskR = {QStringLiteral("cbTaskNmR"), S("작업 명 :"), 1, QStringLiteral("T_ASIS")};
    in.execR = {QStringLiteral("cbExecNmR"), S("수행 명 :"), 1, QStringLiteral("E1")};
    in.srcR = {QStringLiteral("cbSrcTypeR"), QStringLiteral("Source :"), 0, QStringLiteral("[ALL]")};
    in.taskT = {QStringLiteral("cbTaskNmT"), S("작업 명 :"), 1, QStringLiteral("T_TOBE")};
    in.execT = {QStringLiteral("cbExecNmT"), S("수행 명 :"), 1, QStringLiteral("E2")};
    in.srcT = {QStringLiteral("cbSrcTypeT"), QStringLiteral("Source :"), 0, QStringLiteral("[ALL]")};
    // Captions are quoted unchanged in error messages, so the blank after "Executions" has to
    // reappear in the expected text. The last member is the name returned as focus when this
    // option is refused.
    in.exe = {true, QStringLiteral("Executions "), QStringLiteral(">="), QStringLiteral("0 ~ 10"), false, QStringLiteral("0"), QStringLiteral("txtSelExeR1")};
    in.elap = {true, QStringLiteral("Elapse Time(ms)/Exec "), QStringLiteral("<="), QStringLiteral("0 ~ 10"), false, QStringLiteral("3,000"), QStringLiteral("txtSelElapTmR1")};
    in.bgets = {true, QStringLiteral("BufferGets/Exec"), QStringLiteral("<="), QStringLiteral("0 ~ 10"), false, QStringLiteral("20,000"), QStringLiteral("txtSelBGetsR1")};
    in.elapSum = {false, QStringLiteral("Elapse Time (ms) >"), QStringLiteral("30,000"), QStringLiteral("txtSelElapTmSumR1")};
    in.bgetsSum = {false, QStringLiteral("Buffer Gets >"), QStringLiteral("200,000"), QStringLiteral("txtSelBGetsSumR1")};
    in.ratioOn = true;
    in.ratioCaption = QStringLiteral("(time, blocks) Ratio  >          ,");
    in.ratioTm = QStringLiteral("1.5");
    in.ratioBuff = QStringLiteral("1.3");
    in.ordBy = QStringLiteral("BF_EXECS");
    in.ordByAsc = QStringLiteral("ASC");
    in.ordByIndex = 1;
    in.maxRows = {true, QStringLiteral("Max Rows <="), QStringLiteral("100"), QStringLiteral("txtMaxRowCnt")};
    return in;
}
} // namespace

TEST(frmCompareLogic, ValidationCasesAndTails)
{
    // Typed numbers appear twice in a condition: "3,000" becomes 3000 for the SQL and stays
    // "3,000" in the trailing comment. Elapsed time is divided by 1000 before it is compared with
    // milliseconds, and DECODE turns a zero divisor into 1 so that the ratio never divides by
    // zero.
    const QString defaultsInner = S("  AND BF_PLAN_HASH <> AF_PLAN_HASH -- value from qxmf$plan_hash\r\n"
                                    "  AND BF_EXECS >= 0  --0\r\n"
                                    "  AND AF_ELAP_TM/1000 <= 3000  --3,000 ms \r\n"
                                    "  AND AF_BUFF_GET <= 20000  --20,000 blocks\r\n"
                                    "  AND AF_ELAP_TM/DECODE(BF_ELAP_TM,0,1,BF_ELAP_TM) > 1.5\r\n"
                                    "  AND AF_BUFF_GET/DECODE(BF_BUFF_GET,0,1,BF_BUFF_GET) > 1.3\r\n");
    // Banner lines that enclose a user's added condition. Both are SQL comments, so they leave the
    // meaning of the statement unchanged.
    const QString addHead = S("\r\n--******************** 추가 조건 ******************************************\r\n");
    const QString addTail = S("--*************************************************************************\r\n\r\n");
    struct Case {
        const char* what;
        // Receives a private copy of the design input and alters just what its case is about;
        // whatever it leaves alone keeps the design value.
        std::function<void(ValidateInput&)> change;
        const char* mode;
        bool ok;
        // For a refused case message and focus are filled and the tails stay empty; for an
        // accepted case it is the other way round, and empty tails mean that no condition was
        // produced.
        QString message, focus, inner, outer;
    };
    const Case cases[] = {
        {"design defaults", [](ValidateInput&) {}, "", true, {}, {}, defaultsInner, QStringLiteral("  AND ROWNUM <= 100\r\n")},
        {"nothing ticked, ALL", [](ValidateInput& in) {
             // Index 0 suppresses the plan condition, and with the other options off both tails
             // come out empty.
             in.planCompSelIndex = 0; in.planCompSel = QStringLiteral("ALL");
             in.exe.on = in.elap.on = in.bgets.on = in.ratioOn = in.maxRows.on = false; }, "", true, {}, {}, {}, {}},
        {"project missing", [](ValidateInput& in) { in.prj.index = -1; }, "", false,
         S("\"[ Project 명 ]\"을 지정해야 합니다."), QStringLiteral("cbPrjNmR"), {}, {}},
        {"AS-IS task missing", [](ValidateInput& in) { in.taskR.index = -1; }, "PRJ_INFO", false,
         S("ASIS \"작업 명 :\"을 지정해야 합니다."), QStringLiteral("cbTaskNmR"), {}, {}},
        {"TO-BE execution typed, not chosen", [](ValidateInput& in) { in.execT.index = -1; }, "MKDATA", false,
         S("TOBE \"수행 명 :\"을 지정해야 합니다."), QStringLiteral("cbExecNmT"), {}, {}},
        {"selection unchecked", [](ValidateInput& in) { in.usePrj = false; in.prj.index = -1; }, "PRJ_INFO", true, {}, {}, {}, {}},
        {"executions not a number", [](ValidateInput& in) { in.exe.value = QStringLiteral("abc"); }, "", false,
         S(" \"Executions \"는 숫자를 입력해야 합니다."), QStringLiteral("txtSelExeR1"), {}, {}},
        {"elapsed blanks", [](ValidateInput& in) { in.elap.value = QStringLiteral("   "); }, "", false,
         S(" \"Elapse Time(ms)/Exec \"을 지정해야 합니다."), QStringLiteral("txtSelElapTmR1"), {}, {}},
        {"buffer ratio empty", [](ValidateInput& in) { in.ratioBuff.clear(); }, "", false,
         S(" \"(time, blocks) Ratio  >          ,\"(Buffers ratio)을 지정해야 합니다."), QStringLiteral("txtCompRatioBuffR1"), {}, {}},
        {"max rows empty", [](ValidateInput& in) { in.maxRows.value.clear(); }, "", false,
         S(" \"Max Rows <=\"을 지정해야 합니다."), QStringLiteral("txtMaxRowCnt"), {}, {}},
        {"BETWEEN and bounds", [](ValidateInput& in) {
             // The index alone switches the plan condition off here: planCompSel still holds its
             // default text, yet no BF_PLAN_HASH line is expected.
             in.planCompSelIndex = 0; in.ratioOn = false; in.maxRows.on = false;
             // BETWEEN takes its bounds from range and ignores value, so "10 ~ 100" becomes
             // BETWEEN 10  AND  100 although value is still "0".
             in.exe.op = QStringLiteral("BETWEEN"); in.exe.range = QStringLiteral("10 ~ 100");
             in.elap.op = QStringLiteral(">="); in.elap.value = QStringLiteral("500");
             // The last range entry has no upper bound. With rangeIsLast set, "1,000,000 이상" turns
             // into >= 1000000 instead of a BETWEEN, and the whole entry is kept as the comment.
             in.bgets.op = QStringLiteral("BETWEEN"); in.bgets.range = S("1,000,000 이상"); in.bgets.rangeIsLast = true;
             // The two sum options have no operator field; they are written with a fixed ">", and
             // 30,000 becomes 30000.
             in.elapSum.on = true; in.bgetsSum.on = true; }, "", true, {}, {},
         S("  AND BF_EXECS BETWEEN 10  AND  100  --10 ~ 100\r\n"
           "  AND AF_ELAP_TM/1000 >= 500  --500 ms \r\n"
           "  AND AF_BUFF_GET >= 1000000  --1,000,000 이상 blocks\r\n"
           "  AND AF_ELAP_TM/1000 > 30000 -- ms \r\n"
           "  AND AF_BUFF_GET > 200000 -- blocks\r\n"), {}},
        {"numbers pasted from spreadsheet cells", [](ValidateInput& in) {
             in.planCompSelIndex = 0; in.ratioOn = in.maxRows.on = false;
             // Surrounding tabs and line breaks must go from the trailing comment as well as from
             // the number. A line break left inside a "--" comment would end it early and turn the
             // rest of the line into SQL.
             in.exe.value = QStringLiteral("5\r\n"); in.elap.value = QStringLiteral("\t3,000\r\n"); in.bgets.value = QStringLiteral("20\n"); },
         "", true, {}, {},
         S("  AND BF_EXECS >= 5  --5\r\n"
           "  AND AF_ELAP_TM/1000 <= 3000  --3,000 ms \r\n"
           "  AND AF_BUFF_GET <= 20  --20 blocks\r\n"), {}},
        {"range between with separators", [](ValidateInput& in) {
             in.planCompSelIndex = 0; in.exe.on = in.bgets.on = in.ratioOn = in.maxRows.on = false;
             // The separator is removed from each bound on its own, so "100 ~ 1,000" gives 100 and
             // 1000 while the comment repeats the range as chosen.
             in.elap.op = QStringLiteral("BETWEEN"); in.elap.range = QStringLiteral("100 ~ 1,000"); }, "", true, {}, {},
         QStringLiteral("  AND AF_ELAP_TM/1000 BETWEEN 100  AND  1000  --100 ~ 1,000 ms \r\n"), {}},
        {"added condition and order", [](ValidateInput& in) {
             // Only the text changes and the index keeps its default, which shows that the text
             // supplies the operator while the index decides whether there is a condition at all.
             in.planCompSel = QStringLiteral("="); in.exe.on = in.elap.on = in.bgets.on = in.ratioOn = false;
             // The condition is copied verbatim between the banner lines, and in this mode a line
             // break is added after it.
             in.addConSelOn = true; in.addConSel = QStringLiteral("  AND CMD = 'SELECT'");
             // ORDER BY belongs to the inner tail and ROWNUM to the outer one. Oracle numbers rows
             // before it sorts them, so a limit at the same level would pick arbitrary rows and
             // then order those.
             in.ordByOn = true; in.ordByAsc = QStringLiteral("DESC"); }, "", true, {}, {},
         QStringLiteral("  AND BF_PLAN_HASH = AF_PLAN_HASH -- value from qxmf$plan_hash\r\n") + addHead
             + QStringLiteral("  AND CMD = 'SELECT'\r\n") + addTail + QStringLiteral("ORDER BY BF_EXECS DESC\r\n"),
         QStringLiteral("  AND ROWNUM <= 100\r\n")},
        {"no order at ( NO ORDER )", [](ValidateInput& in) {
             in.planCompSelIndex = 0; in.exe.on = in.elap.on = in.bgets.on = in.ratioOn = false;
             // Entry 0 of the order list means no order, so no ORDER BY appears even with the
             // option ticked. The row limit loses its separator: "1,000" becomes 1000.
             in.ordByOn = true; in.ordByIndex = 0; in.maxRows.value = QStringLiteral("1,000"); }, "", true, {}, {}, {},
         QStringLiteral("  AND ROWNUM <= 1000\r\n")},
        {"MKDATA ALL, options never checked", [](ValidateInput& in) {
             // MKDATA reads planComp and planCompIndex rather than the planCompSel pair, and it
             // skips the retrieval options, so "abc" as the executions value passes here although
             // it is refused in the empty mode.
             in.planCompIndex = 0; in.planComp = QStringLiteral("ALL"); in.exe.value = QStringLiteral("abc"); }, "MKDATA", true, {}, {}, {}, {}},
        {"MKDATA <> with explain plans and added condition", [](ValidateInput& in) {
             // With explain plans included, the inner tail also admits runs that ended in ERROR,
             // and the outer tail gains a second plan comparison. Here the closing banner follows
             // the added condition without a line break; since it starts with "--", the condition
             // itself is unaffected.
             in.useCmpEPlan = true; in.addConOn = true; in.addCon = QStringLiteral("  AND 1 = 1"); }, "MKDATA", true, {}, {},
         QStringLiteral("  AND ((TOBE_EXEC_RST = 'SUCCESS' \r\n  AND T1.PLAN_HASH_VALUE <> T2.PLAN_HASH_VALUE ) \r\n"
                        "         OR TOBE_EXEC_RST = 'ERROR' )\r\n") + addHead + QStringLiteral("  AND 1 = 1") + addTail,
         S("  AND BF_PLAN_HASH <> AF_PLAN_HASH -- TO-BE의 RUNTIME PLAN과 비교 (value from qxmf$plan_hash 함수)\r\n"
           "  AND BF_PLAN_HASH2 <> AF_EXPLAN_HASH -- TO-BE의 EXPLAIN PLAN과 추가 비교 (Replay시 ERROR난 경우도 포함)  (value from qxmf$plan_hash, qxmf$getplan 함수)\r\n\r\n")},
        {"MKDATA =", [](ValidateInput& in) { in.planCompIndex = 2; in.planComp = QStringLiteral("="); }, "MKDATA", true, {}, {},
         QStringLiteral("  AND ((TOBE_EXEC_RST = 'SUCCESS' )  ) \r\n"),
         S("  AND (BF_PHV = AF_PHV OR BF_PLAN_HASH = AF_PLAN_HASH ) -- TO-BE의 RUNTIME PLAN과 비교 (value from qxmf$plan_hash 함수)\r\n\r\n")},
        {"MKDATA TO-BE base <>", [](ValidateInput& in) { in.taskGbR = QStringLiteral("TO-BE"); }, "MKDATA", true, {}, {},
         QStringLiteral("  AND T1.PLAN_HASH_VALUE <> T2.PLAN_HASH_VALUE "),
         S("  AND BF_PLAN_HASH <> AF_PLAN_HASH -- TO-BE의 RUNTIME PLAN과 비교 (value from qxmf$plan_hash 함수)\r\n\r\n")},
    };
    for (const Case& c : cases) {
        // Input and kept values are rebuilt for every case, so no change leaks into the next one.
        ValidateInput in = designInput();
        c.change(in);
        SelectionValues keep;
        const ValidateResult r = prjValidate(QLatin1String(c.mode), in, keep);
        EXPECT_EQ(r.ok, c.ok) << c.what;
        EXPECT_EQ(r.message, c.message) << c.what;
        EXPECT_EQ(r.focus, c.focus) << c.what;
        // Tails are compared only for accepted input; what they hold after a refusal is left open.
        if (c.ok) {
            EXPECT_EQ(r.innerTail, c.inner) << c.what;
            EXPECT_EQ(r.outerTail, c.outer) << c.what;
        }
    }
}

// prjValidate copies the selections into its third argument as it goes. The same object is passed
// twice first, to tell untouched values from rewritten ones.
TEST(frmCompareLogic, SelectionValuesKeptOnlyWhileTheProjectCheckIsOn)
{
    ValidateInput in = designInput();
    SelectionValues keep;
    ASSERT_TRUE(prjValidate(QStringLiteral("PRJ_INFO"), in, keep).ok);
    EXPECT_EQ(keep.prjNmR, QStringLiteral("PRJ1"));
    EXPECT_EQ(keep.execNmT, QStringLiteral("E2"));
    EXPECT_EQ(keep.srcTypeT, QStringLiteral("[ALL]"));

    in.usePrj = false;
    // With the project check off, the new text is neither validated nor copied, so the earlier
    // PRJ1 survives a successful call.
    in.prj.text = QStringLiteral("OTHER");
    ASSERT_TRUE(prjValidate(QString(), in, keep).ok);
    EXPECT_EQ(keep.prjNmR, QStringLiteral("PRJ1"));

    // A failure keeps the values that passed before it.
    in = designInput();
    in.prj.text = QStringLiteral("PRJ2");
    // Selections are checked one after another, project, then AS-IS task, then AS-IS execution,
    // and each is stored once it passes. Stopping at the execution therefore leaves PRJ2 and
    // T_ASIS stored and the execution name empty.
    in.execR.index = -1;
    // A new object is needed here: keep already holds E1 from the first call and could not show
    // that the execution name was not written.
    SelectionValues fresh;
    EXPECT_FALSE(prjValidate(QString(), in, fresh).ok);
    EXPECT_EQ(fresh.prjNmR, QStringLiteral("PRJ2"));
    EXPECT_EQ(fresh.taskNmR, QStringLiteral("T_ASIS"));
    EXPECT_TRUE(fresh.execNmR.isEmpty());
}

TEST(frmCompareLogic, NumbersAsSqlWritesThem)
{
    // Normalising trims blanks, drops separators, a plus sign and surplus zeros, and puts a zero
    // before a bare decimal point: "-12.50" gives "-12.5" and ".5" gives "0.5". An empty result
    // means not a number, which covers a second point, a doubled sign and exponent notation such
    // as "1e3".
    const struct { const char* in; const char* out; } cases[] = {
        {"3,000", "3000"}, {"1.5", "1.5"}, {" 200,000 ", "200000"}, {"0", "0"}, {"007", "7"}, {".5", "0.5"},
        {"-12.50", "-12.5"}, {"+4", "4"}, {"abc", ""}, {"", ""}, {"1.2.3", ""}, {"1e3", ""}, {"--1", ""}};
    for (const auto& c : cases) EXPECT_EQ(sqlNumber(S(c.in)), S(c.out)) << c.in;
}

TEST(frmCompareLogic, CascadeStatementsBindTheNames)
{
    // Project, task and execution names travel as bound values, while the owner is written into
    // the text. The quote in P'1 therefore never reaches sql; shown() puts the values in place for
    // reading and doubles the quote to 'P''1'.
    const Stmt t = taskListStmt(QStringLiteral("SCOTT"), QStringLiteral("P'1"), QStringLiteral("ASIS"));
    EXPECT_EQ(t.sql, QStringLiteral("SELECT DISTINCT TASK_NM, TASK_GB FROM SCOTT.QXM$PRJ_INFO T WHERE PRJ_NM = ? AND TASK_GB = ? "));
    EXPECT_EQ(t.shown(), QStringLiteral("SELECT DISTINCT TASK_NM, TASK_GB FROM SCOTT.QXM$PRJ_INFO T WHERE PRJ_NM = 'P''1' AND TASK_GB = 'ASIS' "));
    const Stmt e = execListStmt(QStringLiteral("SCOTT"), QStringLiteral("P1"), QStringLiteral("T1"), QStringLiteral("TOBE"));
    EXPECT_EQ(e.shown(), QStringLiteral("SELECT DISTINCT EXEC_NM FROM SCOTT.QXM$PRJ_INFO T \r\nWHERE 1 = 1 \r\n"
                                        "  AND PRJ_NM = 'P1'\r\n  AND TASK_NM = 'T1'\r\n  AND TASK_GB = 'TOBE' "));
    EXPECT_EQ(e.params().size(), 3);
}

TEST(frmCompareLogic, CountStatementAndReport)
{
    // In order: kind, project check, project, task, execution, source, snapshot switch, operator
    // and snapshot time. "[ALL]" as task or source leaves that condition out, so neither column
    // appears in the first statement.
    CountInput in{QStringLiteral("ASIS"), true, QStringLiteral("PRJ1"), QStringLiteral("[ALL]"), QStringLiteral("E1"),
                  QStringLiteral("[ALL]"), true, QStringLiteral(">"), QStringLiteral("250114-104000")};
    Stmt s = countStmt(QStringLiteral("SCOTT"), in);
    EXPECT_EQ(s.shown(), QStringLiteral("SELECT COUNT(*) FROM SCOTT.QXM$SQL T1 \r\nWHERE 1 = 1 \r\n"
                                        "  AND T1.PRJ_NM = 'PRJ1' \r\n  AND T1.TASK_GB = 'ASIS' \r\n"
                                        "  AND T1.EXEC_NM = 'E1'\r\n  AND T1.SNAP_DT > '250114-104000'\r\n"));
    // The TOBE kind reads QXM$SQL_RUN as T2 and marks each condition column with (+), Oracle's
    // outer join sign. The same input object is altered step by step from here on.
    in.kind = QStringLiteral("TOBE");
    in.task = QStringLiteral("T2");
    in.source = QStringLiteral("REAL");
    in.snapOn = false;
    s = countStmt(QStringLiteral("SCOTT"), in);
    EXPECT_EQ(s.shown(), QStringLiteral("SELECT COUNT(*) FROM SCOTT.QXM$SQL_RUN T2 \r\nWHERE 1 = 1 \r\n"
                                        "  AND T2.PRJ_NM(+) = 'PRJ1'  \r\n  AND T2.TASK_NM(+) = 'T2'  \r\n"
                                        "  AND T2.TASK_GB(+) = 'TOBE'  \r\n  AND T2.EXEC_NM(+) = 'E1'\r\n"
                                        "  AND T2.SRC_GB(+) = 'REAL'\r\n"));
    // Turning the project check off removes the project, task, kind, execution and source
    // conditions together; the snapshot condition has its own switch and stays.
    in.usePrj = false;
    in.snapOn = true;
    in.snapOp = QStringLiteral("<");
    s = countStmt(QStringLiteral("SCOTT"), in);
    EXPECT_EQ(s.shown(), QStringLiteral("SELECT COUNT(*) FROM SCOTT.QXM$SQL_RUN T2 \r\nWHERE 1 = 1 \r\n"
                                        "  AND T2.SNAP_DT(+) < '250114-104000'\r\n"));

    // The report is built from the input at this point. It lists the names even though usePrj is
    // off, and groups the digits of the count: 1234567 becomes 1,234,567.
    EXPECT_EQ(countReport(in, QStringLiteral("1234567")),
              S("\r\n * PROJECT NAME : PRJ1\r\n * TASK NAME : T2\r\n * TASK_GB NAME : TOBE\r\n * EXECUTION NAME : E1\r\n"
                " * SNAP DATETIME : < '250114-104000'\r\n--------------------------------------\r\n"
                "** ROW COUNT : 1,234,567 건 \r\n--------------------------------------\r\n"));
}

TEST(frmCompareLogic, TableGuardSplitsAndTellsMissingFromUnknown)
{
    // A name without a dot gets the default owner and keeps its case. With a dot, both parts are
    // trimmed and upper-cased, and only the first dot splits, so "a.b.c" gives A and B.C.
    const struct { const char* arg; const char* owner; const char* table; } split[] = {
        {"qxm$work", "SCOTT", "qxm$work"}, {" tuner1 . mywork ", "TUNER1", "MYWORK"}, {"a.b.c", "A", "B.C"}};
    for (const auto& c : split) {
        const TableName t = chkTabParts(S(c.arg), QStringLiteral("SCOTT"));
        EXPECT_EQ(t.owner, S(c.owner)) << c.arg;
        EXPECT_EQ(t.table, S(c.table)) << c.arg;
    }
    const QString tabSql = QStringLiteral("SELECT COUNT(*) FROM DBA_TABLES T WHERE OWNER = ? AND TABLE_NAME = ?");
    const QString viewSql = QStringLiteral("SELECT COUNT(*) FROM DBA_VIEWS T WHERE OWNER = ? AND VIEW_NAME = ?");
    const TableName t{QStringLiteral("SCOTT"), QStringLiteral("QXM$WORK")};
    {
        test::ScriptedConnection cn;
        // A count of zero among the tables is not yet an answer; the guard then asks the views
        // with the same two values, hence two statements.
        cn.on(tabSql).rows({QStringLiteral("COUNT(*)")}, {{QStringLiteral("0")}});
        cn.on(viewSql).rows({QStringLiteral("COUNT(*)")}, {{QStringLiteral("1")}});
        EXPECT_EQ(checkTable(&cn, t).state, TableState::Exists);
        ASSERT_EQ(cn.statements().size(), 2);
        EXPECT_EQ(cn.statements()[1].params.value(1).value.toString(), QStringLiteral("QXM$WORK"));
    }
    {
        test::ScriptedConnection cn;
        cn.on(tabSql).rows({QStringLiteral("COUNT(*)")}, {{QStringLiteral("0")}});
        cn.on(viewSql).rows({QStringLiteral("COUNT(*)")}, {{QStringLiteral("0")}});
        // Missing is reported only after both dictionary queries succeeded and counted zero.
        EXPECT_EQ(checkTable(&cn, t).state, TableState::Missing);
    }
    {
        test::ScriptedConnection cn;
        // Even "table or view does not exist" is an error of the dictionary query itself and says
        // nothing about the table asked for. The result is Unknown with number and text joined,
        // and the view query is not sent.
        cn.on(tabSql).error(942, QStringLiteral("ORA-00942: table or view does not exist"));
        const TableCheck r = checkTable(&cn, t);
        EXPECT_EQ(r.state, TableState::Unknown);
        EXPECT_EQ(r.error, QStringLiteral("942 - ORA-00942: table or view does not exist"));
        EXPECT_EQ(cn.statements().size(), 1);
    }
    // A null connection is accepted and gives Unknown rather than Missing.
    EXPECT_EQ(checkTable(nullptr, t).state, TableState::Unknown);
}

namespace {
// A listed grid: header row 0, data rows 1..3
void fillGrid(grid::FlexGrid& g, const QStringList& headers, const QList<QStringList>& rows)
{
    // One extra column and row are reserved, because texts start at column 1 and data at row 1.
    // Column 0 holds no header, which lets 0 in the record's column map stand for a field that was
    // not found.
    g.setCols(int(headers.size()) + 1);
    g.setRows(int(rows.size()) + 1);
    for (int c = 0; c < headers.size(); ++c) g.setTextMatrix(0, c + 1, headers[c]);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) g.setTextMatrix(r + 1, c + 1, rows[r][c]);
}
} // namespace

TEST(frmCompareLogic, RowRecordLoads)
{
    grid::FlexGrid g;
    // Grid columns are one higher than list positions. TUNE_STATUS sits at columns 6 and 11, a
    // lower-case twin at 5 and an empty header at 7, so the lookup has to cope with duplicates and
    // blanks.
    const QStringList h = {QStringLiteral("PRJ_NM"), QStringLiteral("BF_SQL_ID"), QStringLiteral("BF_CNO"), QStringLiteral("AF_CNO"),
                           QStringLiteral("tune_status"), QStringLiteral("TUNE_STATUS"), QStringLiteral(""), QStringLiteral("EXEC_ID"),
                           QStringLiteral("SQL_LEN"), QStringLiteral("BF_CAPTURE_ID"), QStringLiteral("TUNE_STATUS"), QStringLiteral("BF_EXECS")};
    fillGrid(g, h, {{"P1", "sql1", "abc", "3", "x", "Sent", "", "E1", "10", "C1", "Applied", "5"},
                    {"P2", "sql2", "40000", "-2", "y", "N/A", "", "E2", "20", "C2", "N/A", "6"},
                    {"P3", "sql3", "7", "8", "z", "Sent", "", "E3", "30", "C3", "In Progress", "7"}});
    // This record is reused to the end of the test; later checks depend on what earlier loads left
    // in it.
    app::CmpRow r;

    g.setRow(0);   // header row current: each found text field holds its own name
    fgVar(r, g, QString());
    EXPECT_EQ(r.PRJ_NM, QStringLiteral("PRJ_NM"));
    EXPECT_EQ(r.BF_CNO, 0);
    EXPECT_EQ(r.col.TUNE_STATUS, 11);   // the rightmost of two equal headers
    EXPECT_EQ(r.col.BIND_TEXT, 0);
    // AF_EXECS has no column in this grid, so it falls back to "0" instead of an empty text.
    EXPECT_EQ(r.AF_EXECS, QStringLiteral("0"));

    g.setRow(1);
    fgVar(r, g, QString());
    EXPECT_EQ(r.TUNE_STATUS, QStringLiteral("Applied"));
    EXPECT_EQ(r.BF_CNO, 0);             // "abc"
    EXPECT_EQ(r.AF_CNO, 3);
    // Access by field name returns numeric fields as text too.
    EXPECT_EQ(r.value(QStringLiteral("AF_CNO")), QStringLiteral("3"));
    g.setRow(2);
    fgVar(r, g, QString());
    EXPECT_EQ(r.BF_CNO, 0);             // "40000" is no 16-bit number
    EXPECT_EQ(r.AF_CNO, -2);

    // Tuning reload: only the tuning group follows the grid.
    g.setRow(1);
    fgVar(r, g, QString());
    // One tuning column and one other column are changed together, so the next load shows which of
    // them it follows.
    g.setTextMatrix(1, 11, QStringLiteral("Rejected"));
    g.setTextMatrix(1, 1, QStringLiteral("CHANGED"));
    fgVar(r, g, QStringLiteral("TUNE"));
    EXPECT_EQ(r.TUNE_STATUS, QStringLiteral("Rejected"));
    EXPECT_EQ(r.PRJ_NM, QStringLiteral("P1"));
    EXPECT_EQ(r.EXEC_ID, QStringLiteral("E1"));

    // Row copy of row 3 while row 1 is current: keys from row 3, tuning fields stay.
    setStrVal(r, g, 3, QStringLiteral("SET"));
    EXPECT_EQ(r.BF_SQL_ID, QStringLiteral("sql3"));
    EXPECT_EQ(r.BF_CAPTURE_ID, QStringLiteral("C3"));
    EXPECT_EQ(r.SQL_LEN, QStringLiteral("30"));
    EXPECT_EQ(r.BF_CNO, 7);
    EXPECT_EQ(r.TUNE_STATUS, QStringLiteral("Rejected"));
    EXPECT_EQ(r.EXEC_ID, QStringLiteral("E1"));
    // The grid has rows 0 to 3, so row 9 is ignored and the record stays as it was.
    setStrVal(r, g, 9, QStringLiteral("SET"));   // outside the grid: nothing changes
    EXPECT_EQ(r.BF_SQL_ID, QStringLiteral("sql3"));
    setStrVal(r, g, 2, QStringLiteral("set"));   // modes are exact
    EXPECT_EQ(r.BF_SQL_ID, QStringLiteral("sql3"));

    // CLEAR resets the column map along with the values, and the defaults differ by field: PRJ_NM
    // becomes empty, BF_EXECS the text "0" and BF_CNO the number 0.
    fgVar(r, g, QStringLiteral("CLEAR"));
    EXPECT_EQ(r.col.PRJ_NM, 0);
    EXPECT_TRUE(r.PRJ_NM.isEmpty());
    EXPECT_EQ(r.BF_EXECS, QStringLiteral("0"));
    EXPECT_EQ(r.BF_CNO, 0);
}

TEST(frmCompareLogic, RowRecordNamesAndGroups)
{
    EXPECT_EQ(app::CmpRow::fieldNames().first(), QStringLiteral("PRJ_NM"));
    EXPECT_EQ(app::CmpRow::fieldNames().last(), QStringLiteral("TEMP5"));
    // The groups overlap and do not cover everything: BF_CAPTURE_ID is both a tuning and a key
    // field, SAME_PLAN is neither.
    const struct { const char* name; bool tuning; bool key; } cases[] = {
        {"REVISE_SQL", true, false}, {"TUNE_CHECK", true, false}, {"SAME_PLAN", false, false}, {"BF_CAPTURE_ID", true, true},
        {"TEMP5", true, false}, {"BASE_SQL_ID", false, true}, {"SQL_LEN", false, true}, {"BF_BDT", false, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(app::CmpRow::isTuningField(S(c.name)), c.tuning) << c.name;
        EXPECT_EQ(app::CmpRow::rowKeyFields().contains(S(c.name)), c.key) << c.name;
    }
}

TEST(frmCompareLogic, HeaderColoursAndElapsedText)
{
    // The colour is held unsigned because 0x8000000F does not fit a signed 32-bit number.
    const struct { const char* tc; const char* ts; const char* pc; quint32 colour; } colours[] = {
        {"Y", "Sent", "N", 0xE0FFE0}, {"Y", "", "Y", 0xC0C0FF}, {"Y*", "Sent", "Y", 0xC0FFFF}, {"N", "", "Y*", 0x8000000F}};
    for (const auto& c : colours) EXPECT_EQ(rowHeaderColor(S(c.tc), S(c.ts), S(c.pc)), c.colour) << c.tc << c.pc;
    // In these cases a text appears only when the ticks are a nonzero multiple of ten, and shows a
    // tenth of them: 120 gives 12, 121 gives nothing. The last two lie on either side of 32767, so
    // a 16-bit result would fail.
    const struct { qint64 ticks; const char* text; } ticks[] = {
        {120, "12초"}, {121, ""}, {10, "1초"}, {0, ""}, {327670, "32767초"}, {327680, "32768초"}};
    for (const auto& c : ticks) EXPECT_EQ(elapsedText(c.ticks), S(c.text)) << c.ticks;
    // The limit is inclusive: 15500 still counts as small.
    EXPECT_TRUE(smallScreen(15500));
    EXPECT_FALSE(smallScreen(15501));
}
