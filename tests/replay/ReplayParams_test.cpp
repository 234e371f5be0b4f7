/*
 * Checks how the inputs of the replay window are validated and turned into a seven-line parameter
 * text, SQL filter pieces and connection items. Each test starts from the same filled window,
 * changes a few inputs, calls replay::buildParams and compares either the built pieces or the
 * refusal, which carries a message, a control name and focus hints. Input is checked in a fixed
 * order and the first bad value wins, so cases with two bad inputs pin that order. The later tests
 * pass the text on to the load generator's own reader, since writer and reader must agree on
 * separators, line breaks and section tokens.
 */
#include "replay/ReplayParams.h"
#include "loadgen/KnFiles.h"

#include "QtPrint.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <functional>

using replay::ParamInput;
using replay::ParamResult;

namespace {

// Separates the lines of the parameter text and also ends each SQL filter line, so both are
// compared with this exact break.
const QString CRLF = QStringLiteral("\r\n");

using test::u;

// The replay window as designed, with a project chosen and two connection rows filled
ParamInput designDefaults()
{
    // Every case relies on this input being accepted as it stands. A default that became invalid
    // would make the refusal cases report the wrong control and the others fail at once.
    ParamInput in;
    in.mode = QStringLiteral("EXECUTE");
    // A fixed clock keeps the run identifiers predictable: 10:05:30 gives the client identifier
    // 250114-100530 and, ten minutes earlier, the start identifier 250114-095530.
    in.now = QDateTime(QDate(2025, 1, 14), QTime(10, 5, 30));
    // The fields are list index, shown text and caption. The index decides whether something is
    // chosen, with -1 meaning nothing; the caption is quoted in refusal messages.
    in.project = {1, QStringLiteral("P"), u("[ Project 명 ]")};
    in.taskR = {0, QStringLiteral("T1"), u("작업명 :")};
    in.execR = {0, QStringLiteral("E1"), u("수행명 :")};
    in.taskT = {0, QStringLiteral("T2"), u("작업명 :")};
    in.execT = {0, QStringLiteral("E2"), u("수행명 :")};
    in.sqlTab = QStringLiteral("V$SQL");
    in.bindTab = QStringLiteral("V$SQL_BIND_CAPTURE");
    // The fields are ticked, caption, text and sign. Executions has no sign because its comparison
    // is fixed as >= in the filter.
    in.exec = {true, QStringLiteral("Executions >="), QStringLiteral("0"), {}};
    // The thousands comma is typed as a user would type it; the built text must carry 3000 without
    // it.
    in.etmExec = {true, QStringLiteral("Elapse Time (ms) / Exec <="), QStringLiteral("3,000"), QStringLiteral("<=")};
    in.bgetExec = {false, QStringLiteral("Buffer Gets / Exec <="), QStringLiteral("20,000"), QStringLiteral("<=")};
    // The operator written out comes from the fourth field, not from the caption, so tests that
    // need another operator set the sign themselves.
    in.etm = {false, QStringLiteral("Elapse Time (ms) >"), QStringLiteral("30,000"), QStringLiteral("<=")};
    in.bget = {false, QStringLiteral("Buffer Gets >"), QStringLiteral("200,000"), QStringLiteral("<=")};
    in.longDml = {false, QStringLiteral("DML buffer gets <="), QStringLiteral("200,000"), QStringLiteral("<=")};
    in.maxSqlCnt = {false, QStringLiteral("Max # of SQL <="), QStringLiteral("1,000"), {}};
    in.runUser = {false, QStringLiteral("Set RunUser"), {}, {}};
    in.runCnt = QStringLiteral("2");
    in.runCntCaption = QStringLiteral("* RunCount : ");
    in.maxFetch = {true, QStringLiteral("Max fetch (rows) :"), QStringLiteral("50000"), {}};
    in.maxRunTime = {true, QStringLiteral("Max run-time (sec) :"), QStringLiteral("30"), {}};
    in.maxRatio = {true, u("Max run-time (배수@as-is) :"), QStringLiteral("3"), {}};
    in.replaceSql = {false, QStringLiteral("Replace SQLText"), {}, {}};
    in.delayTm = {false, QStringLiteral("Delay time 4 Get Stats (ms) :"), QStringLiteral("1000"), {}};
    in.sleep = QStringLiteral("10");
    // Both date formats are off but filled in on purpose: the text is required even when the box
    // is not ticked, so an empty default here would be refused.
    in.nlsDateFmt = {false, QStringLiteral("Set Session Date Format : "), QStringLiteral("DD-MON-RR"), {}};
    in.baseDateFmt = {false, QStringLiteral("Set Bind Value Date Format :"), QStringLiteral("MM/DD/YYYY HH24/MI/SS"), {}};
    in.runDescCaption = QStringLiteral("Run Desc. :");
    in.doIdCaption = QStringLiteral("DO_ID :");
    in.partBy = QStringLiteral("[RANDOM]");
    in.addCon = {false, QStringLiteral("Add\nCondition :"), {}, {}};
    // Text is present while the box is off, which lets the default case show that an unticked box
    // writes an empty @SESPARAM@ line. The closing line break matters for the ticked case, where
    // it becomes a token too.
    in.sessParam = {false, QStringLiteral("Session parameter :"),
                    QStringLiteral("\"_rowsource_execution_statistics\"=true\r\n--optimizer_features_enable=19.1.0\r\n"), {}};
    // The fields are suffix, caption, user, password, alias, database type, same flag, IP, port
    // and SID. The suffix completes the control names in refusals, for example T1 gives txtPWDT1,
    // and the caption opens the message.
    in.rowR = {QStringLiteral("R"), QStringLiteral("Repository DB :"), QStringLiteral("scott"), QStringLiteral("tiger"),
               QStringLiteral("ORCL"), QStringLiteral("ORACLE"), false, {}, {}, {}};
    in.rowT1 = {QStringLiteral("T1"), QStringLiteral("Tartet DB #1 :"), QStringLiteral("u1"), QStringLiteral("p1"),
                QStringLiteral("TGT1"), QStringLiteral("ORACLE"), false, {}, {}, {}};
    // Left empty because the second target is off by default; switching useT2 on without filling
    // this row is how the tests provoke a refusal there.
    in.rowT2 = {QStringLiteral("T2"), QStringLiteral("Tartet DB #2 :"), {}, {}, {}, QStringLiteral("ORACLE"), false, {}, {}, {}};
    // The source row is complete but is only used with flyRun, so the default result still has an
    // empty CN_S item.
    in.rowT3 = {QStringLiteral("T3"), QStringLiteral("Source DB :"), QStringLiteral("src"), QStringLiteral("ps"),
                QStringLiteral("SRC"), QStringLiteral("ORACLE"), false, {}, {}, {}};
    return in;
}

// Line numbers start at 1, and a line that does not exist comes back as an empty string. A replace
// list with a raw line break adds a physical line, so numbers from the option line onwards shift
// in that case.
QString line(const ParamResult& r, int n) { return r.text.split(CRLF).value(n - 1); }

// Expected filter against SELECT ... FOR UPDATE. It takes the 41 characters from SQL_LEN-40,
// upper-cases them and strips line breaks, tabs and blanks, so "for  update" split over two lines
// still matches FORUPDATE.
const QString sfuLine = QStringLiteral(
    "        AND NOT (CMD = 'select' AND REPLACE(REPLACE(REPLACE(REPLACE(UPPER(TRIM(SUBSTR(SQL_FULLTEXT, SQL_LEN-40, 41))), "
    "CHR(10), ''), CHR(13), ''), CHR(9), ''), ' ', '') LIKE '%FORUPDATE%')\r\n");
// The blank before the line break is part of the expected text; the comparison is exact.
const QString selectLine = QStringLiteral("  AND T.CMD IN ('select') \r\n");

using Change = std::function<void(ParamInput&)>;

// One input change and the refusal it must cause. The control is the name of the box to point at,
// flash and focusFirst say how the window should draw attention to it.
struct Refusal {
    const char* name;
    Change change;
    QString message;
    const char* control;
    bool flash;
    bool focusFirst;
};

// Applies each change to its own copy of the defaults, so a case sees no trace of the one before
// it. The text must be the single word ERROR, which keeps a refused set from being taken for a
// usable one.
void expectRefusals(const std::vector<Refusal>& cases)
{
    for (const auto& c : cases) {
        ParamInput in = designDefaults();
        c.change(in);
        const ParamResult r = replay::buildParams(in);
        EXPECT_EQ(r.text, QStringLiteral("ERROR")) << c.name;
        // ASSERT leaves this helper when the failure is absent, because the next lines dereference
        // it. The remaining cases of the same list are then not run.
        ASSERT_TRUE(r.failure.has_value()) << c.name;
        EXPECT_EQ(r.failure->message, c.message) << c.name;
        EXPECT_EQ(r.failure->control, QLatin1String(c.control)) << c.name;
        EXPECT_EQ(r.failure->flash, c.flash) << c.name;
        // focusFirst is compared only together with flash; for other refusals the value in the
        // table has no effect.
        if (c.flash) {
            EXPECT_EQ(r.failure->focusFirst, c.focusFirst) << c.name;
        }
    }
}

} // namespace

TEST(ReplayParams, DesignDefaultsGiveTheSevenLines)
{
    const ParamResult r = replay::buildParams(designDefaults());
    ASSERT_FALSE(r.failure.has_value()) << r.failure->message.toStdString();
    // Spelled out in full so that a change in item order, names or defaults shows up. Each item is
    // a name, ":=", the value and the end mark "!@!"; an option that is off keeps its item with an
    // empty value.
    const QString expected = QStringLiteral(
        "@PRJ_INFO@PRJ_INFO:=P/T1/E1/T2/E2\r\n"
        "@CATEGORY@EXEC:=0!@!ETM_EXEC:=<=3000!@!BGET_EXEC:=!@!ETM:=!@!BGET:=!@!MAXSQL_CNT:=!@!\r\n"
        "@ADDCON@\r\n"
        "@SESPARAM@\r\n"
        "@OPTION@NOT_SFU:=Y!@!DML_OK:=N!@!RUN_EXP_PLAN:=N!@!REMOVE_INTO_BIND:=N!@!CONV_NL_YN:=Y!@!FULL_NOT:=N!@!"
        "RUSER:=!@!RUN_CNT:=2!@!USE_SP:=N!@!USE_TUNE_SQL:=N!@!USE_REVISE_SQL:=N!@!USE_EXEC_ID:=N!@!BIND_VAL2NULL:=Y!@!"
        "FETCH_YN:=Y!@!FETCH_ROW:=50000!@!FETCH_MODE:=CLIENT|50|100!@!MAX_RTM:=30!@!MAX_RATIO:=3!@!REPLACE_STR:=!@!"
        "STATS_DELAY_TM:=!@!SLEEP_TM_SQLRUN:=10!@!SET_NLS_DTF:=!@!DT_FMT:=!@!RUN_DESC:=!@!FILE_LOG_LEVEL:=1!@!"
        "START_ID:=#gv_START_ID#!@!START_CID:=#gv_START_CID#!@!DO_ID:=!@!PART_CNT:=1!@!PART_BY:=[RANDOM]!@!\r\n"
        "@WARMUP@N\r\n"
        "@DBCON@CN_R:=scott::tiger::ORCL::ORACLE!@!");
    EXPECT_EQ(r.text, expected);
    // Seven lines need six breaks, so the text must not end in one.
    EXPECT_EQ(r.text.count(CRLF), 6);
    // The filter follows the order of the checks: executions, elapsed time, the FOR UPDATE
    // exclusion, then the command list. The elapsed column is divided by 1000 before it is
    // compared with the typed 3000.
    EXPECT_EQ(r.catWhere, QStringLiteral("  AND T.EXECUTIONS >=0\r\n  AND T.ELAPTM_PER_EXEC/1000 <= 3000\r\n") + sfuLine
                              + selectLine);
    EXPECT_EQ(r.rowLimit, QString());
    EXPECT_EQ(r.addCon, QString());
    EXPECT_EQ(r.cnT1, QStringLiteral("CN_T:=u1::p1::TGT1::0::ORACLE!@!"));
    // A target or source that is not in use still yields an item with an empty value, not an unset
    // one. Unset is kept for results that were never reached.
    EXPECT_EQ(r.cnT2, QStringLiteral("CN_T:=!@!"));
    EXPECT_EQ(r.cnS, QStringLiteral("CN_S:=!@!"));
    // In EXECUTE mode the text keeps the #gv_START_ID# and #gv_START_CID# placeholders, and no
    // identifier is returned.
    EXPECT_FALSE(r.startId.has_value());
}

TEST(ReplayParams, CategoryItemsAndWorkloadFilters)
{
    // The same limits are written twice, as items for the load generator and as SQL for the
    // workload query, so each case checks both and catches the two drifting apart.
    struct Case {
        const char* name;
        Change change;
        QString category;      // line 2
        QString optionHead;    // line 5 up to RUN_EXP_PLAN
        QString catWhere;
    };
    const QString defaultCat = QStringLiteral("@CATEGORY@EXEC:=0!@!ETM_EXEC:=<=3000!@!BGET_EXEC:=!@!ETM:=!@!BGET:=!@!MAXSQL_CNT:=!@!");
    const QString defaultWhere = QStringLiteral("  AND T.EXECUTIONS >=0\r\n  AND T.ELAPTM_PER_EXEC/1000 <= 3000\r\n");
    // LONG_DML is the only item that may be missing altogether: it appears only when DML is
    // included. Until then its box is not even read, which is why the text 12a passes in one case
    // here and is refused further down.
    const Case cases[] = {
        {"all limits off",
         [](ParamInput& in) { in.exec.on = in.etmExec.on = false; },
         QStringLiteral("@CATEGORY@EXEC:=!@!ETM_EXEC:=!@!BGET_EXEC:=!@!ETM:=!@!BGET:=!@!MAXSQL_CNT:=!@!"),
         QStringLiteral("@OPTION@NOT_SFU:=Y!@!DML_OK:=N!@!"), sfuLine + selectLine},
        {"every limit on, each with its sign",
         [](ParamInput& in) {
             // The signs differ on purpose so that a mix-up between limits would show. For the
             // total, " 1,234,567 " loses its blanks and commas, giving BGET:=<1234567 in the
             // items and T.BUFFER_GETS < 1234567 in the filter.
             in.bgetExec.on = in.etm.on = in.bget.on = true;
             in.bgetExec.sign = QStringLiteral(">=");
             in.etm.sign = QStringLiteral(">");
             in.bget.sign = QStringLiteral("<");
             in.bget.text = QStringLiteral(" 1,234,567 ");
         },
         QStringLiteral("@CATEGORY@EXEC:=0!@!ETM_EXEC:=<=3000!@!BGET_EXEC:=>=20000!@!ETM:=>30000!@!BGET:=<1234567!@!MAXSQL_CNT:=!@!"),
         QStringLiteral("@OPTION@NOT_SFU:=Y!@!DML_OK:=N!@!"),
         defaultWhere + QStringLiteral("  AND T.BUFGETS_PER_EXEC >= 20000\r\n  AND T.ELAPSED_TIME/1000 > 30000\r\n"
                                       "  AND T.BUFFER_GETS < 1234567\r\n")
             + sfuLine + selectLine},
        {"executions abc is taken as typed",
         [](ParamInput& in) { in.exec.text = QStringLiteral("abc"); },
         QStringLiteral("@CATEGORY@EXEC:=abc!@!ETM_EXEC:=<=3000!@!BGET_EXEC:=!@!ETM:=!@!BGET:=!@!MAXSQL_CNT:=!@!"),
         QStringLiteral("@OPTION@NOT_SFU:=Y!@!DML_OK:=N!@!"),
         QStringLiteral("  AND T.EXECUTIONS >=abc\r\n  AND T.ELAPTM_PER_EXEC/1000 <= 3000\r\n") + sfuLine + selectLine},
        {"select for update allowed",
         [](ParamInput& in) { in.notSfu = false; },
         defaultCat, QStringLiteral("@OPTION@NOT_SFU:=N!@!DML_OK:=N!@!"), defaultWhere + selectLine},
        {"DML limit ticked without Include DML is not read",
         [](ParamInput& in) { in.longDml = {true, QStringLiteral("DML buffer gets <="), QStringLiteral("12a"), {}}; },
         defaultCat, QStringLiteral("@OPTION@NOT_SFU:=Y!@!DML_OK:=N!@!"), defaultWhere + sfuLine + selectLine},
        {"Include DML without the DML limit",
         [](ParamInput& in) { in.includeDml = true; },
         defaultCat, QStringLiteral("@OPTION@NOT_SFU:=Y!@!DML_OK:=Y!@!LONG_DML:=!@!"),
         defaultWhere + sfuLine + QStringLiteral("  AND T.CMD IN ('insert','select','update','delete', 'merge into') \r\n")},
        {"Include DML with the DML limit 1.5e3",
         [](ParamInput& in) {
             in.includeDml = in.longDml.on = true;
             // The DML limit is read as a number and written in plain form, so 1.5e3 comes out as
             // 1500. The limit applies to the changing commands only; selects pass whatever their
             // buffer gets.
             in.longDml.text = QStringLiteral("1.5e3");
             in.longDml.sign = QStringLiteral("<");
         },
         defaultCat, QStringLiteral("@OPTION@NOT_SFU:=Y!@!DML_OK:=Y!@!LONG_DML:=<1500!@!"),
         defaultWhere + sfuLine
             + QStringLiteral("  AND (T.CMD = 'select' or (T.CMD IN ('insert','update','delete', 'merge into') AND "
                              "BUFGETS_PER_EXEC < 1500) )\r\n")},
        {"Include DML with the DML limit 200,000",
         [](ParamInput& in) { in.includeDml = in.longDml.on = true; },
         defaultCat, QStringLiteral("@OPTION@NOT_SFU:=Y!@!DML_OK:=Y!@!LONG_DML:=<=200000!@!"),
         defaultWhere + sfuLine
             + QStringLiteral("  AND (T.CMD = 'select' or (T.CMD IN ('insert','update','delete', 'merge into') AND "
                              "BUFGETS_PER_EXEC <= 200000) )\r\n")},
    };
    for (const auto& c : cases) {
        ParamInput in = designDefaults();
        c.change(in);
        const ParamResult r = replay::buildParams(in);
        ASSERT_FALSE(r.failure.has_value()) << c.name << ": " << r.failure->message.toStdString();
        EXPECT_EQ(line(r, 2), c.category) << c.name;
        // RUN_EXP_PLAN is appended to the expected head so that nothing can stand between the two.
        // Without it, an unwanted LONG_DML item after DML_OK would go unnoticed.
        EXPECT_TRUE(line(r, 5).startsWith(c.optionHead + QStringLiteral("RUN_EXP_PLAN:="))) << c.name << line(r, 5).toStdString();
        EXPECT_EQ(r.catWhere, c.catWhere) << c.name;
    }

    // A value made only of blanks and commas counts as missing, since both are stripped first. The
    // DML limit has two messages, one for a missing value and one for text that is not a number;
    // the other limits shown here are refused only when empty.
    expectRefusals({
        {"executions of blanks", [](ParamInput& in) { in.exec.text = QStringLiteral("   "); },
         u("\"Executions >=\" 조건을 지정해야 합니다."), "txtSelExeR1", true, true},
        {"elapsed of commas", [](ParamInput& in) { in.etmExec.text = QStringLiteral(" ,, "); },
         u("\"Elapse Time (ms) / Exec <=\" 조건을 지정해야 합니다."), "txtSelElapTmR1", true, false},
        {"total buffer gets empty", [](ParamInput& in) { in.bget = {true, QStringLiteral("Buffer Gets >"), {}, QStringLiteral(">")}; },
         u("\"Buffer Gets >\" 조건을 지정해야 합니다."), "txtSelBGetsSumR1", true, false},
        {"DML limit blank", [](ParamInput& in) { in.includeDml = in.longDml.on = true; in.longDml.text = QStringLiteral("  "); },
         u(" \"DML buffer gets <=\"을 지정해야 합니다."), "txtNotLongDML", false, false},
        {"DML limit 12a", [](ParamInput& in) { in.includeDml = in.longDml.on = true; in.longDml.text = QStringLiteral("12a"); },
         u(" \"DML buffer gets <=\"는 적절한 숫자를 입력해야 합니다."), "txtNotLongDML", false, false},
    });
}

TEST(ReplayParams, SqlCountPerGenerator)
{
    // The total is divided by the number of generators unless sqlCntEach is set. Halves go to the
    // even neighbour: 1000 / 16 = 62.5 gives 62, while 127 / 2 = 63.5 gives 64. A result below 1,
    // or text that is no number, becomes 1, so each generator gets at least one statement.
    const struct {
        const char* total;
        bool each;
        const char* parts;
        const char* n;
    } cases[] = {
        {"1,000", false, "4", "250"},  {"1,000", false, "16", "62"}, {"127", false, "2", "64"},
        {"63.5", false, "1", "64"},    {"0", false, "4", "1"},       {"-8", false, "1", "1"},
        {"abc", false, "2", "1"},      {"1", false, "16", "1"},      {"1,000", true, "16", "1000"},
        {"0", true, "1", "1"},         {"abc", true, "1", "1"},
    };
    for (const auto& c : cases) {
        ParamInput in = designDefaults();
        in.maxSqlCnt.on = true;
        in.maxSqlCnt.text = QLatin1String(c.total);
        in.sqlCntEach = c.each;
        in.partCnt = QLatin1String(c.parts);
        const ParamResult r = replay::buildParams(in);
        const QString n = QLatin1String(c.n);
        EXPECT_TRUE(line(r, 2).endsWith(QStringLiteral("MAXSQL_CNT:=") + n + QStringLiteral("!@!"))) << c.total << "/" << c.parts;
        // The row limit of the query must be the same number as MAXSQL_CNT, the share of one
        // generator and not the total.
        EXPECT_EQ(r.rowLimit, QStringLiteral("  AND ROWNUM <= ") + n + CRLF) << c.total << "/" << c.parts;
        EXPECT_TRUE(line(r, 5).contains(QStringLiteral("PART_CNT:=") + QLatin1String(c.parts) + QStringLiteral("!@!")));
    }
    // A blank count is refused, unlike abc above, which is accepted and read as 1.
    expectRefusals({{"count blank", [](ParamInput& in) { in.maxSqlCnt.on = true; in.maxSqlCnt.text = QStringLiteral(" , "); },
                     u("\"Max # of SQL <=\" 조건을 지정해야 합니다."), "txtMaxSQLCnt", true, true}});
}

TEST(ReplayParams, RunOptionChecksStopAtTheFirstBadInput)
{
    // Integer boxes stop at 32767: 32768 for the sleep time and 40,000 for the run count are
    // refused as not being integers. The case with both executions and run count wrong must report
    // executions, because the category limits are checked before the run options. The two date
    // formats are required even while their boxes are not ticked.
    expectRefusals({
        {"run-as user blank", [](ParamInput& in) { in.runUser.on = true; in.runUser.text = QStringLiteral("  "); },
         u("\"Set RunUser\" 조건을 지정해야 합니다."), "txtSetRUserR1", true, false},
        {"run count empty", [](ParamInput& in) { in.runCnt = QStringLiteral(","); },
         u(" \"* RunCount : \"을 지정해야 합니다."), "txtRunCntR1", false, false},
        {"run count 40000", [](ParamInput& in) { in.runCnt = QStringLiteral("40,000"); },
         u(" \"* RunCount : \"는 정수를 입력해야 합니다."), "txtRunCntR1", false, false},
        {"executions before run count",
         [](ParamInput& in) { in.exec.text.clear(); in.runCnt = QStringLiteral("x"); },
         u("\"Executions >=\" 조건을 지정해야 합니다."), "txtSelExeR1", true, true},
        {"fetch rows empty", [](ParamInput& in) { in.maxFetch.text = QStringLiteral(" "); },
         u("\"Max fetch (rows) :\" 조건을 지정해야 합니다."), "txtMaxFetchR1", true, false},
        {"fetch rows not a number", [](ParamInput& in) { in.maxFetch.text = QStringLiteral("5O000"); },
         u("\"Max fetch (rows) :\" 조건은 적절한 숫자값을 지정해야 합니다."), "txtMaxFetchR1", true, false},
        {"max run-time 40000", [](ParamInput& in) { in.maxRunTime.text = QStringLiteral("40000"); },
         u("\"Max run-time (sec) :\" 조건은 정수값을 지정해야 합니다."), "txtMaxRunTimeR1", true, false},
        {"max ratio not a number", [](ParamInput& in) { in.maxRatio.text = QStringLiteral("3x"); },
         u("\"Max run-time (배수@as-is) :\" 조건은 적절한 숫자값을 지정해야 합니다."), "txtMaxRunTimeRatio", true, false},
        {"stats delay not an integer", [](ParamInput& in) { in.delayTm.on = true; in.delayTm.text = QStringLiteral("1s"); },
         u("\"Delay time 4 Get Stats (ms) :\" 조건은 정수값을 지정해야 합니다."), "txtDelayTm", true, false},
        {"sleep empty", [](ParamInput& in) { in.sleep.clear(); },
         u("SQL 수행간 \"Sleep Time (ms)\" 조건을 지정해야 합니다."), "txtSleep", true, false},
        {"sleep 32768", [](ParamInput& in) { in.sleep = QStringLiteral("32768"); },
         u("SQL 수행간 \"Sleep Time (ms)\" 조건은 정수값을 지정해야 합니다."), "txtSleep", true, false},
        {"session date format emptied while not ticked", [](ParamInput& in) { in.nlsDateFmt.text = QStringLiteral("  "); },
         u("\"Set Session Date Format : \" 조건을 지정해야 합니다."), "txtSetNLSParam", true, true},
        {"bind date format emptied while not ticked", [](ParamInput& in) { in.baseDateFmt.text.clear(); },
         u("\"Set Bind Value Date Format :\" 조건을 지정해야 합니다."), "txtBaseDTFmt", true, true},
    });

    struct Pass {
        const char* name;
        Change change;
        // Most parts begin with "!@!" so that the item name is matched from its first letter;
        // RUN_CNT, for instance, cannot match inside a longer name.
        QString part;    // expected inside line 5
    };
    // Validation and output are separate steps. The run count 2.5 is checked as a rounded number
    // but written as typed, and 1e3 fetch rows stay 1e3, whereas the comma in 1,000 is dropped. An
    // unticked limit is not checked at all and writes an empty item.
    const Pass passes[] = {
        {"run-as user trimmed and upper-cased",
         [](ParamInput& in) { in.runUser.on = true; in.runUser.text = QStringLiteral("  scott "); }, QStringLiteral("!@!RUSER:=SCOTT!@!")},
        {"run count 2.5 rounds into range and is written as typed", [](ParamInput& in) { in.runCnt = QStringLiteral("2.5"); },
         QStringLiteral("!@!RUN_CNT:=2.5!@!")},
        {"fetch rows 1,000", [](ParamInput& in) { in.maxFetch.text = QStringLiteral("1,000"); }, QStringLiteral("!@!FETCH_ROW:=1000!@!")},
        {"fetch rows 1e3 as typed", [](ParamInput& in) { in.maxFetch.text = QStringLiteral("1e3"); }, QStringLiteral("!@!FETCH_ROW:=1e3!@!")},
        {"max run-time unticked takes any text",
         [](ParamInput& in) { in.maxRunTime = {false, QStringLiteral("Max run-time (sec) :"), QStringLiteral("abc"), {}}; },
         QStringLiteral("!@!MAX_RTM:=!@!")},
        {"flags and lists",
         [](ParamInput& in) {
             // Several option names differ from the field that feeds them: exceptFull sets
             // FULL_NOT, sqlHd sets USE_EXEC_ID, and noFetch is inverted into FETCH_YN:=N. The
             // fetch row limit is still written when fetching is off.
             in.runExpPlan = in.exceptFull = in.useSp = in.useTunedSql = in.useRevisedSql = in.sqlHd = in.noFetch = true;
             in.convNl = in.bindVal2Null = false;
             // Only entry 1 of the comment-removal list switches REMOVE_INTO_BIND on; the next
             // case uses entry 2 and expects N.
             in.delCmtIndex = 1;
             in.fileLogIndex = 4;
             // The three fetch settings are joined by "|" into one value, so SERVER, 500 and 1
             // give SERVER|500|1.
             in.fetchMode = QStringLiteral("SERVER");
             in.initFetch = 500;
             in.nextFetch = 1;
         },
         QStringLiteral("!@!RUN_EXP_PLAN:=Y!@!REMOVE_INTO_BIND:=Y!@!CONV_NL_YN:=N!@!FULL_NOT:=Y!@!RUSER:=!@!RUN_CNT:=2!@!"
                        "USE_SP:=Y!@!USE_TUNE_SQL:=Y!@!USE_REVISE_SQL:=Y!@!USE_EXEC_ID:=Y!@!BIND_VAL2NULL:=N!@!FETCH_YN:=N!@!"
                        "FETCH_ROW:=50000!@!FETCH_MODE:=SERVER|500|1!@!")},
        {"other comment-removal entries are no",
         [](ParamInput& in) { in.delCmtIndex = 2; }, QStringLiteral("!@!REMOVE_INTO_BIND:=N!@!")},
        {"date formats ticked", [](ParamInput& in) { in.nlsDateFmt.on = in.baseDateFmt.on = true; in.nlsDateFmt.text = QStringLiteral(" YYYY-MM-DD "); },
         QStringLiteral("!@!SET_NLS_DTF:=YYYY-MM-DD!@!DT_FMT:=MM/DD/YYYY HH24/MI/SS!@!RUN_DESC:=!@!FILE_LOG_LEVEL:=1!@!")},
        {"delay and description",
         [](ParamInput& in) { in.delayTm.on = true; in.runDesc = QStringLiteral("  nightly run  "); },
         QStringLiteral("!@!STATS_DELAY_TM:=1000!@!SLEEP_TM_SQLRUN:=10!@!SET_NLS_DTF:=!@!DT_FMT:=!@!RUN_DESC:=nightly run!@!")},
        {"list texts", [](ParamInput& in) { in.partCnt = QStringLiteral("16"); in.partBy = QStringLiteral("( NO ORDER )"); },
         QStringLiteral("!@!PART_CNT:=16!@!PART_BY:=( NO ORDER )!@!")},
    };
    for (const auto& p : passes) {
        ParamInput in = designDefaults();
        p.change(in);
        const ParamResult r = replay::buildParams(in);
        ASSERT_FALSE(r.failure.has_value()) << p.name << ": " << r.failure->message.toStdString();
        // A contained part is compared instead of the whole line, so a case fails only for the
        // options it names. The part may span several items and then also fixes their order.
        EXPECT_TRUE(line(r, 5).contains(p.part)) << p.name << "\n" << line(r, 5).toStdString();
    }
}

TEST(ReplayParams, ModesAndRunIdentifiers)
{
    ParamInput in = designDefaults();
    // PRJ_INFO mode checks the project choice and stops. The bad run count and the empty
    // repository user set below would both be refused in a full build, so OK shows they were not
    // looked at.
    in.mode = QStringLiteral("PRJ_INFO");
    in.runCnt = QStringLiteral("x");
    in.rowR.user.clear();
    ParamResult r = replay::buildParams(in);
    EXPECT_EQ(r.text, QStringLiteral("OK"));
    EXPECT_FALSE(r.failure.has_value());
    EXPECT_EQ(r.catWhere, QString());
    // The connection items stay unset here, which a caller can tell apart from the empty item of
    // an unused target.
    EXPECT_FALSE(r.cnT1.has_value());

    // These modes get real identifiers in place of the placeholders. The lower-case "execute"
    // belongs to them although "EXECUTE" keeps the placeholders, so the mode is compared with its
    // case.
    for (const char* mode : {"SCRIPT", "execute", "SINGLE_RUN"}) {
        in = designDefaults();
        in.mode = QLatin1String(mode);
        r = replay::buildParams(in);
        EXPECT_TRUE(line(r, 5).contains(QStringLiteral("!@!START_ID:=250114-095530!@!START_CID:=250114-100530!@!DO_ID:=")))
            << mode;
        // The identifiers are returned next to the text as well, and both places must hold the
        // same values.
        EXPECT_EQ(r.startId, QStringLiteral("250114-095530")) << mode;
        EXPECT_EQ(r.startCid, QStringLiteral("250114-100530")) << mode;
    }

    // Ten minutes before a run just after midnight is the day before.
    in = designDefaults();
    in.mode = QStringLiteral("PARAM_FILE");
    // 00:04 on 1 March less ten minutes is 23:54 on 28 February, so the subtraction has to work on
    // the full date and time; 2025 has no 29 February.
    in.now = QDateTime(QDate(2025, 3, 1), QTime(0, 4, 0));
    // A blank password is refused here because the alias is a plain name; with an ODBC connection
    // string as alias it would be accepted.
    in.rowT1.password = QStringLiteral(" ");
    r = replay::buildParams(in);
    EXPECT_EQ(r.text, QStringLiteral("ERROR"));
    EXPECT_EQ(r.failure->control, QStringLiteral("txtPWDT1"));
    // The identifiers were fixed before the connection rows were checked.
    EXPECT_EQ(r.startId, QStringLiteral("250228-235400"));
    EXPECT_EQ(r.startCid, QStringLiteral("250301-000400"));
}

TEST(ReplayParams, ProjectLine)
{
    const struct {
        const char* name;
        Change change;
        QString line1;
    } cases[] = {
        {"captured set", [](ParamInput&) {}, QStringLiteral("@PRJ_INFO@PRJ_INFO:=P/T1/E1/T2/E2")},
        {"texts as shown", [](ParamInput& in) { in.project.text = QStringLiteral(" P "); in.execT.text = QStringLiteral("E2 "); },
         QStringLiteral("@PRJ_INFO@PRJ_INFO:= P /T1/E1/T2/E2 ")},
        {"live source, AS-IS lists not read",
         [](ParamInput& in) { in.flyRun = true; in.taskR.index = in.execR.index = -1; in.bindTab = QStringLiteral(" MY_BIND "); },
         QStringLiteral("@PRJ_INFO@PRJ_INFO:=P/[REAL]MY_BIND/[REAL]MY_BIND/T2/E2")},
        {"AWR source",
         [](ParamInput& in) { in.flyRun = in.awr = true; in.sqlTab = QStringLiteral("100"); in.bindTab = QStringLiteral("120"); },
         QStringLiteral("@PRJ_INFO@PRJ_INFO:=P/[AWR]/[AWR]120/T2/E2")},
    };
    for (const auto& c : cases) {
        ParamInput in = designDefaults();
        c.change(in);
        const ParamResult r = replay::buildParams(in);
        // No separate check for a refusal is needed: the text would then be ERROR and differ from
        // the expected first line.
        EXPECT_EQ(line(r, 1), c.line1) << c.name;
    }

    // Shared ending of the refusals for a missing project, task or execution. The messages for
    // live and AWR boxes end differently and are written out in full.
    const QString pm = u("을 지정해야 합니다.\n\n\"Project Manager\"를 사용하여, 추가/삭제/수정이 가능합니다.");
    // The first case also empties the executions limit, yet the project is reported, so the
    // project choice is checked before anything else. For the as-is execution the text "typed"
    // does not help: without a chosen index it is refused, and the message quotes the caption as
    // it stands at that moment.
    expectRefusals({
        {"no project; nothing else looked at",
         [](ParamInput& in) { in.project.index = -1; in.exec.text.clear(); },
         u("\"[ Project 명 ]\"") + pm, "cbPrjNmR", false, false},
        {"AS-IS task", [](ParamInput& in) { in.taskR.index = -1; }, u("ASIS \"작업명 :\"") + pm, "cbTaskNmR", false, false},
        {"AS-IS execution with the caption it reads now",
         [](ParamInput& in) { in.execR = {-1, QStringLiteral("typed"), u("수행명: [AWR]")}; },
         u("ASIS \"수행명: [AWR]\"") + pm, "cbExecNmR", false, false},
        {"TO-BE task", [](ParamInput& in) { in.taskT.index = -1; }, u("TOBE \"작업명 :\"") + pm, "cbTaskNmT", false, false},
        {"TO-BE execution", [](ParamInput& in) { in.execT.index = -1; }, u("TOBE \"수행명 :\"") + pm, "cbExecNmT", false, false},
        {"live SQL table", [](ParamInput& in) { in.flyRun = true; in.sqlTab = QStringLiteral("  "); },
         u("실시간 추출을 위한 SQL Text, Info. 테이블명을 지정해야 합니다."), "txtSQLTab", false, false},
        {"live bind table", [](ParamInput& in) { in.flyRun = true; in.bindTab.clear(); },
         u("실시간 추출을 위한 SQL Bind (Value) 테이블명을 지정해야 합니다."), "txtBindTab", false, false},
        {"AWR begin snapshot", [](ParamInput& in) { in.flyRun = in.awr = true; in.sqlTab.clear(); },
         u("[AWR] 추출을 위한 Begin Sanp ID를 지정해야 합니다."), "txtSQLTab", false, false},
        {"AWR end snapshot", [](ParamInput& in) { in.flyRun = in.awr = true; in.bindTab = QStringLiteral(" "); },
         u("[AWR] 추출을 위한 End Sanp ID를 지정해야 합니다."), "txtBindTab", false, false},
    });
}

TEST(ReplayParams, LineBreaksInFreeTexts)
{
    // All four free texts are filled at once because they treat a line break differently. The
    // condition, the session parameters and DO_ID write it as {VBCRLF} to stay on one line; the
    // replace list does not.
    ParamInput in = designDefaults();
    in.doId = QStringLiteral("substr(module,1,8)\nfrom dual\n");
    in.addCon = {true, QStringLiteral("Add\nCondition :"), QStringLiteral("T.DBUSER = 'APP'\nAND T.SQL_ID <> 'x'"), {}};
    in.sessParam.on = true;
    in.replaceSql = {true, QStringLiteral("Replace SQLText"), QStringLiteral("A::B\nC::D"), {}};
    ParamResult r = replay::buildParams(in);
    ASSERT_FALSE(r.failure.has_value());
    EXPECT_EQ(line(r, 3), QStringLiteral("@ADDCON@T.DBUSER = 'APP'{VBCRLF}AND T.SQL_ID <> 'x'"));
    // The copy of the condition meant for the SQL text has real line breaks and a comment line
    // before and after it. No break is added after the typed text, so the closing dashes follow
    // its last character directly.
    EXPECT_EQ(r.addCon, QStringLiteral("\r\n---- Add Condition ------ \r\nT.DBUSER = 'APP'\r\nAND T.SQL_ID <> 'x'--------------------------\r\n"));
    EXPECT_EQ(line(r, 4), QStringLiteral("@SESPARAM@\"_rowsource_execution_statistics\"=true{VBCRLF}"
                                         "--optimizer_features_enable=19.1.0{VBCRLF}"));
    // The replace list keeps its line break raw, so the option line spans two physical lines.
    EXPECT_TRUE(r.text.contains(QStringLiteral("!@!REPLACE_STR:=A::B\r\nC::D!@!STATS_DELAY_TM:=")));
    // One more than the usual six, caused by the break inside REPLACE_STR. Code that splits the
    // text by line must therefore go by the section tokens and not by a fixed line number.
    EXPECT_EQ(r.text.count(CRLF), 7);
    EXPECT_TRUE(r.text.contains(QStringLiteral("!@!DO_ID:=substr(module,1,8){VBCRLF}from dual{VBCRLF}!@!PART_CNT:=")));

    // CR LF typed text gives the same as LF
    ParamInput crlf = in;
    // Only the two texts with typed LF breaks are replaced, and the other settings are copied.
    // Equal results show that LF and CR LF are brought to one form before anything is written,
    // with no doubled breaks.
    crlf.addCon.text = QStringLiteral("T.DBUSER = 'APP'\r\nAND T.SQL_ID <> 'x'");
    crlf.doId = QStringLiteral("substr(module,1,8)\r\nfrom dual\r\n");
    const ParamResult r2 = replay::buildParams(crlf);
    EXPECT_EQ(r2.text, r.text);
    EXPECT_EQ(r2.addCon, r.addCon);

    // Blank and empty are judged differently per box. A condition of three blanks counts as empty,
    // one of two line breaks does not and gives two tokens, while a DO_ID of blanks and breaks is
    // written as empty. Text that does count keeps its outer blanks.
    const struct {
        const char* name;
        Change change;
        QString addConLine, sessLine, addCon;
        const char* doIdItem;
    } cases[] = {
        {"ticked blank condition", [](ParamInput& in) { in.addCon.on = true; in.addCon.text = QStringLiteral("   "); },
         QStringLiteral("@ADDCON@"), QStringLiteral("@SESPARAM@"), {}, "DO_ID:=!@!"},
        {"condition of line breaks only, do_id of line breaks only",
         [](ParamInput& in) { in.addCon.on = true; in.addCon.text = QStringLiteral("\n\n"); in.doId = QStringLiteral(" \n\n "); },
         QStringLiteral("@ADDCON@{VBCRLF}{VBCRLF}"), QStringLiteral("@SESPARAM@"),
         QStringLiteral("\r\n---- Add Condition ------ \r\n\r\n\r\n--------------------------\r\n"), "DO_ID:=!@!"},
        {"one-line condition, untrimmed",
         [](ParamInput& in) { in.addCon.on = true; in.addCon.text = QStringLiteral(" X = 1 "); in.doId = QStringLiteral(" a "); },
         QStringLiteral("@ADDCON@ X = 1 "), QStringLiteral("@SESPARAM@"),
         QStringLiteral("\r\n---- Add Condition ------ \r\n X = 1 --------------------------\r\n"), "DO_ID:= a !@!"},
        {"lone CR in both texts",
         [](ParamInput& in) {
             // A lone CR is treated in three ways: the condition and session lines turn it into
             // {VBCRLF}, the SQL copy of the condition keeps it, and so does DO_ID.
             in.addCon.on = in.sessParam.on = true;
             in.addCon.text = QStringLiteral("a\rb");
             in.sessParam.text = QStringLiteral("x=1\ry=2");
             in.doId = QStringLiteral("p\rq");
         },
         QStringLiteral("@ADDCON@a{VBCRLF}b"), QStringLiteral("@SESPARAM@x=1{VBCRLF}y=2"),
         QStringLiteral("\r\n---- Add Condition ------ \r\na\rb--------------------------\r\n"), "DO_ID:=p\rq!@!"},
        {"session parameters unticked, warm-up on",
         [](ParamInput& in) { in.sessParam.on = false; in.warmUp = true; },
         QStringLiteral("@ADDCON@"), QStringLiteral("@SESPARAM@"), {}, "DO_ID:=!@!"},
    };
    for (const auto& c : cases) {
        ParamInput in2 = designDefaults();
        c.change(in2);
        const ParamResult r3 = replay::buildParams(in2);
        ASSERT_FALSE(r3.failure.has_value()) << c.name;
        const QString doIdItem = QString::fromLatin1(c.doIdItem);
        EXPECT_TRUE(r3.text.contains(QStringLiteral("\r\n") + c.addConLine + QStringLiteral("\r\n") + c.sessLine + QStringLiteral("\r\n@OPTION@")))
            << c.name << "\n" << r3.text.toStdString();
        EXPECT_EQ(r3.addCon, c.addCon) << c.name;
        EXPECT_TRUE(r3.text.contains(QStringLiteral("!@!") + doIdItem + QStringLiteral("PART_CNT:="))) << c.name;
        EXPECT_TRUE(r3.text.contains(in2.warmUp ? QStringLiteral("\r\n@WARMUP@Y\r\n") : QStringLiteral("\r\n@WARMUP@N\r\n")));
    }
}

TEST(ReplayParams, ConnectionItems)
{
    struct Case {
        const char* name;
        Change change;
        QString dbcon, cnT1, cnT2, cnS;
    };
    // Items that most cases leave as they are, so that a case spells out only the one it changes.
    const QString r0 = QStringLiteral("@DBCON@CN_R:=scott::tiger::ORCL::ORACLE!@!");
    const QString t1 = QStringLiteral("CN_T:=u1::p1::TGT1::0::ORACLE!@!");
    const Case cases[] = {
        {"Oracle repository keeps no IP, port or SID",
         [](ParamInput& in) { in.rowR.ip = QStringLiteral("10.0.0.1"); in.rowR.port = QStringLiteral("8629"); in.rowR.sid = QStringLiteral("tb"); },
         r0, t1, QStringLiteral("CN_T:=!@!"), QStringLiteral("CN_S:=!@!")},
        {"Tibero repository with an empty port",
         [](ParamInput& in) { in.rowR.type = QStringLiteral("TIBERO.6"); in.rowR.ip = QStringLiteral("10.0.0.1"); in.rowR.sid = QStringLiteral("tibero"); },
         QStringLiteral("@DBCON@CN_R:=scott::tiger::ORCL::TIBERO.6::10.0.0.1::::tibero!@!"), t1, QStringLiteral("CN_T:=!@!"),
         QStringLiteral("CN_S:=!@!")},
        {"Tibero target under an Oracle repository, same flag, blanks kept",
         [](ParamInput& in) {
             // IP, port and SID are added for Tibero types only and may be empty. Three empty
             // fields leave six colons after TIBERO.7, which keeps the number of fields constant
             // for the reader.
             in.rowT1.type = QStringLiteral("TIBERO.7");
             in.rowT1.same = true;
             in.rowT1.user = QStringLiteral(" u1 ");
         },
         r0, QStringLiteral("CN_T:= u1 ::p1::TGT1::1::TIBERO.7::::::!@!"), QStringLiteral("CN_T:=!@!"), QStringLiteral("CN_S:=!@!")},
        {"ODBC data-source repository and target without a password",
         [](ParamInput& in) {
             // A connection string as alias may carry its own credentials, so a missing password
             // is accepted. An empty one leaves four colons between user and alias, and the two
             // blanks of the target are written unchanged.
             in.rowR.password.clear();
             in.rowR.alias = QStringLiteral("DSN=zvrep");
             in.rowT1.password = QStringLiteral("  ");
             in.rowT1.alias = QStringLiteral("Driver=SQLite3;Database=/tmp/t.db");
         },
         QStringLiteral("@DBCON@CN_R:=scott::::DSN=zvrep::ORACLE!@!"),
         QStringLiteral("CN_T:=u1::  ::Driver=SQLite3;Database=/tmp/t.db::0::ORACLE!@!"), QStringLiteral("CN_T:=!@!"),
         QStringLiteral("CN_S:=!@!")},
        {"target #2 off is not checked even when empty", [](ParamInput& in) { in.useT2 = false; },
         r0, t1, QStringLiteral("CN_T:=!@!"), QStringLiteral("CN_S:=!@!")},
        {"target #2 and live source in use, local alias",
         [](ParamInput& in) {
             // Switching both on makes their rows required, so both are filled. The source is of a
             // Tibero type and gets the three extra fields, while the Oracle target with the same
             // flag on gets none.
             in.useT2 = in.flyRun = true;
             in.rowT2 = {QStringLiteral("T2"), QStringLiteral("Tartet DB #2 :"), QStringLiteral("u2"), QStringLiteral("p2"),
                         QStringLiteral("(local)"), QStringLiteral("ORACLE"), true, {}, {}, {}};
             in.rowT3 = {QStringLiteral("T3"), QStringLiteral("Source DB :"), QStringLiteral("src"), QStringLiteral("ps"),
                         QStringLiteral("SRC"), QStringLiteral("TIBERO.5"), false, QStringLiteral("h"), QStringLiteral("1"),
                         QStringLiteral("s")};
         },
         r0, t1, QStringLiteral("CN_T:=u2::p2::(local)::1::ORACLE!@!"), QStringLiteral("CN_S:=src::ps::SRC::0::TIBERO.5::h::1::s!@!")},
    };
    for (const auto& c : cases) {
        ParamInput in = designDefaults();
        c.change(in);
        const ParamResult r = replay::buildParams(in);
        ASSERT_FALSE(r.failure.has_value()) << c.name << ": " << r.failure->message.toStdString();
        EXPECT_EQ(line(r, 7), c.dbcon) << c.name;
        EXPECT_EQ(r.cnT1, c.cnT1) << c.name;
        EXPECT_EQ(r.cnT2, c.cnT2) << c.name;
        EXPECT_EQ(r.cnS, c.cnS) << c.name;
    }

    // Rows are checked in the order repository, target #1, target #2, source, and within a row
    // user comes before password and password before alias. The second case leaves three boxes
    // empty over two rows and must name the repository password.
    expectRefusals({
        {"repository user of blanks", [](ParamInput& in) { in.rowR.user = QStringLiteral("   "); },
         u("USER NAME을 지정해야 합니다."), "txtUIDR", true, false},
        {"repository before target, user before password",
         [](ParamInput& in) { in.rowR.password.clear(); in.rowR.alias.clear(); in.rowT1.user.clear(); },
         u("PASSWORD을 지정해야 합니다."), "txtPWDR", true, false},
        {"target #1 alias", [](ParamInput& in) { in.rowT1.alias = QStringLiteral(" "); },
         u("SERVICE NAME을 지정해야 합니다."), "txtServiceT1", true, false},
        {"target #2 in use", [](ParamInput& in) { in.useT2 = true; },
         u("USER NAME을 지정해야 합니다."), "txtUIDT2", true, false},
        {"source after target #2",
         [](ParamInput& in) { in.useT2 = in.flyRun = true; in.rowT2.user = QStringLiteral("u2"); },
         u("PASSWORD을 지정해야 합니다."), "txtPWDT2", true, false},
        {"live source row", [](ParamInput& in) { in.flyRun = true; in.rowT3.user.clear(); },
         u("USER NAME을 지정해야 합니다."), "txtUIDT3", true, false},
    });

    // A failing row leaves the items of the rows before it built and those after it unset.
    ParamInput in = designDefaults();
    // The second target row is empty in the defaults, so the check stops there: the first target
    // is already built, the second and the source are still unset. Callers must look at the
    // failure before using any item.
    in.useT2 = true;
    const ParamResult r = replay::buildParams(in);
    EXPECT_EQ(r.cnT1, QStringLiteral("CN_T:=u1::p1::TGT1::0::ORACLE!@!"));
    EXPECT_FALSE(r.cnT2.has_value());
    EXPECT_FALSE(r.cnS.has_value());
}

TEST(ReplayParams, SeparatorsInsideValuesAreRefused)
{
    // "!@!" ends an item and "::" divides the fields of a connection, so a value containing its
    // own separator would be cut short when read back. Captions are tidied for these messages:
    // outer blanks go and a line break becomes a blank, as in "Add Condition :".
    const QString end = u(" 값에는 구분자 \"!@!\"를 쓸 수 없습니다.");
    const QString fld = u(" 값에는 구분자 \"::\"를 쓸 수 없습니다.");
    // "::" is refused only in connection fields. The replace list uses it between the two texts of
    // a pair, so its case here is refused for the "!@!" alone.
    expectRefusals({
        {"run description", [](ParamInput& in) { in.runDesc = QStringLiteral("a!@!b"); },
         u("\"Run Desc. :\"") + end, "txtRunDesc", true, false},
        {"executions value", [](ParamInput& in) { in.exec.text = QStringLiteral("1!@!"); },
         u("\"Executions >=\"") + end, "txtSelExeR1", true, false},
        {"run-as user", [](ParamInput& in) { in.runUser.on = true; in.runUser.text = QStringLiteral("a!@!"); },
         u("\"Set RunUser\"") + end, "txtSetRUserR1", true, false},
        {"replace list", [](ParamInput& in) { in.replaceSql.on = true; in.replaceSql.text = QStringLiteral("a::b!@!"); },
         u("\"Replace SQLText\"") + end, "txtReplaceSQL", true, false},
        {"do_id", [](ParamInput& in) { in.doId = QStringLiteral("x!@!"); }, u("\"DO_ID :\"") + end, "txtDoId", true, false},
        {"session date format when ticked", [](ParamInput& in) { in.nlsDateFmt = {true, QStringLiteral("Set Session Date Format : "), QStringLiteral("!@!"), {}}; },
         u("\"Set Session Date Format :\"") + end, "txtSetNLSParam", true, false},
        {"added condition with its two-line caption",
         [](ParamInput& in) { in.addCon.on = true; in.addCon.text = QStringLiteral("x = '!@!'"); },
         u("\"Add Condition :\"") + end, "txtAddCon", true, false},
        {"session parameters", [](ParamInput& in) { in.sessParam.on = true; in.sessParam.text = QStringLiteral("a=!@!"); },
         u("\"Session parameter :\"") + end, "txtSessParam", true, false},
        {"project name", [](ParamInput& in) { in.project.text = QStringLiteral("P!@!"); },
         u("\"[ Project 명 ]\"") + end, "cbPrjNmR", true, false},
        {"repository password", [](ParamInput& in) { in.rowR.password = QStringLiteral("ti!@!ger"); },
         u("\"Repository DB : PASSWORD\"") + end, "txtPWDR", true, false},
        {"target password with the field separator", [](ParamInput& in) { in.rowT1.password = QStringLiteral("p::1"); },
         u("\"Tartet DB #1 : PASSWORD\"") + fld, "txtPWDT1", true, false},
        {"Tibero port", [](ParamInput& in) { in.rowT1.type = QStringLiteral("TIBERO.6"); in.rowT1.port = QStringLiteral("86::29"); },
         u("\"Tartet DB #1 : PORT\"") + fld, "txtPortT1", true, false},
    });

    // Allowed: ":=" inside a value, and separators in boxes that are not written
    ParamInput in = designDefaults();
    // A second ":=" is harmless because the value begins after the first one. The other boxes hold
    // separators but are not written: the IP belongs to an Oracle row, and the replace list and
    // the date format are not ticked.
    in.runDesc = QStringLiteral("a:=b");
    in.rowT1.password = QStringLiteral("p:=1");
    in.rowT1.ip = QStringLiteral("::");
    in.replaceSql.text = QStringLiteral("!@!");
    in.nlsDateFmt.text = QStringLiteral("!@!");
    const ParamResult r = replay::buildParams(in);
    ASSERT_FALSE(r.failure.has_value()) << r.failure->message.toStdString();
    EXPECT_TRUE(r.text.contains(QStringLiteral("!@!RUN_DESC:=a:=b!@!")));
    EXPECT_EQ(r.cnT1, QStringLiteral("CN_T:=u1::p:=1::TGT1::0::ORACLE!@!"));
}

// What the load generator reads back is what was typed; a value it would read otherwise is refused
// with a message naming its box.
TEST(ReplayParams, ValuesReadBackAsTypedOrAreRefused)
{
    const auto set = [](const ParamResult& r) { return loadgen::readParamText(r.text); };
    // The target item is not part of the text, so it is read on its own. section takes everything
    // after the first ":=", later ones included, and chopped(3) removes the closing "!@!". An
    // unset item gives an empty string instead of an error.
    const auto t1 = [](const ParamResult& r) { return loadgen::parseConnItem(r.cnT1.value_or(QString()).section(":=", 1).chopped(3), true); };
    // Some cases read the item after the changed one, since a misplaced separator often leaves the
    // value itself intact and damages its neighbour.
    const struct {
        const char* name;
        Change change;
        std::function<QString(const ParamResult&)> readBack;
        QString expected;
    } kept[] = {
        {"password with a colon inside", [](ParamInput& in) { in.rowR.password = "ti:ger"; },
         [&](const ParamResult& r) { return set(r).cnR.password; }, "ti:ger"},
        {"password beginning with a colon", [](ParamInput& in) { in.rowR.password = ":tiger"; },
         [&](const ParamResult& r) { return set(r).cnR.password; }, ":tiger"},
        {"alias after it", [](ParamInput& in) { in.rowR.password = ":tiger"; },
         [&](const ParamResult& r) { return set(r).cnR.alias; }, "ORCL"},
        {"Tibero SID ending in a colon", [](ParamInput& in) { in.rowT1.type = "TIBERO.6"; in.rowT1.ip = "h"; in.rowT1.port = "1"; in.rowT1.sid = "tb:"; },
         [&](const ParamResult& r) { return t1(r).sid; }, "tb:"},
        {"Tibero SID ending in '!'", [](ParamInput& in) { in.rowT1.type = "TIBERO.6"; in.rowT1.ip = "h"; in.rowT1.port = "1"; in.rowT1.sid = "tb!"; },
         [&](const ParamResult& r) { return t1(r).sid; }, "tb!"},
        {"password with ';', braces and quotes", [](ParamInput& in) { in.rowR.password = "a;{b}\"c'"; },
         [&](const ParamResult& r) { return set(r).cnR.password; }, "a;{b}\"c'"},
        {"executions ending in '!'", [](ParamInput& in) { in.exec.text = "5!"; },
         [&](const ParamResult& r) { return set(r).category.value("EXEC"); }, "5!"},
        {"etm/exec after it", [](ParamInput& in) { in.exec.text = "5!"; },
         [&](const ParamResult& r) { return set(r).category.value("ETM_EXEC"); }, "<=3000"},
        {"replace list of two lines", [](ParamInput& in) { in.replaceSql.on = true; in.replaceSql.text = "a::b\n@x::y"; },
         [&](const ParamResult& r) { return set(r).opt("REPLACE_STR"); }, "a::b\r\n@x::y"},
        {"session parameters after a replace list", [](ParamInput& in) { in.replaceSql.on = true; in.replaceSql.text = "a::b\n@x::y"; },
         [&](const ParamResult& r) { return set(r).opt("PART_BY"); }, "[RANDOM]"},
        {"do_id with each kind of line end", [](ParamInput& in) { in.doId = "a\r\nb\nc"; },
         [&](const ParamResult& r) { return set(r).opt("DO_ID"); }, "a\r\nb\r\nc"},
        {"do_id with braces", [](ParamInput& in) { in.doId = "{x}{VBCR}"; },
         [&](const ParamResult& r) { return set(r).opt("DO_ID"); }, "{x}{VBCR}"},
        {"run description with a section token inside a line", [](ParamInput& in) { in.runDesc = "x @OPTION@ y"; },
         [&](const ParamResult& r) { return set(r).opt("RUN_DESC"); }, "x @OPTION@ y"},
    };
    // The values go through the whole cycle of build and read, so a change to the format on only
    // one side makes these cases fail.
    for (const auto& c : kept) {
        ParamInput in = designDefaults();
        c.change(in);
        const ParamResult r = replay::buildParams(in);
        ASSERT_FALSE(r.failure.has_value()) << c.name << ": " << r.failure->message.toStdString();
        EXPECT_EQ(c.readBack(r), c.expected) << c.name;
    }

    // The reader cuts at the first separator it finds. The password ":tiger" gives scott:::tiger,
    // read as scott and :tiger; "tiger:" gives tiger:::ORCL, which would be read as tiger and
    // :ORCL. That is why a leading colon is allowed and a closing one is not.
    const QString pwdEnd = u(" 값은 \":\"로 끝날 수 없습니다.");
    // The same holds for the item end: "5!" gives 5!!@! and is read back as 5!, but "5!@" gives
    // 5!@!@!, where the first end mark already starts after the 5.
    const QString itemEnd = u(" 값은 \"!@\"로 끝날 수 없습니다.");
    // The reader turns {VBCRLF} into a line break, so a typed one could not be told from a real
    // break. It is refused in any letter case, while similar text such as {VBCR} is kept.
    const QString breakTok = u(" 값에는 구분자 \"{VBCRLF}\"를 쓸 수 없습니다.");
    // Which rule applies depends on where the value is written. A Tibero SID may end in a colon
    // because no field follows it, but not in "!@"; the port is followed by the SID and may not
    // end in a colon. Names in the project line may not contain "/", since one more would shift
    // the names behind it.
    expectRefusals({
        {"password ending in a colon", [](ParamInput& in) { in.rowR.password = "tiger:"; },
         u("\"Repository DB : PASSWORD\"") + pwdEnd, "txtPWDR", true, false},
        {"user ending in a colon", [](ParamInput& in) { in.rowT1.user = "u:"; },
         u("\"Tartet DB #1 : USER NAME\"") + pwdEnd, "txtUIDT1", true, false},
        {"alias ending in a colon", [](ParamInput& in) { in.rowT1.alias = "ORCL:"; },
         u("\"Tartet DB #1 : SERVICE NAME\"") + pwdEnd, "txtServiceT1", true, false},
        {"Tibero port ending in a colon", [](ParamInput& in) { in.rowT1.type = "TIBERO.6"; in.rowT1.ip = "h"; in.rowT1.port = "86:"; in.rowT1.sid = "s"; },
         u("\"Tartet DB #1 : PORT\"") + pwdEnd, "txtPortT1", true, false},
        {"Tibero SID ending in '!@'", [](ParamInput& in) { in.rowT1.type = "TIBERO.6"; in.rowT1.ip = "h"; in.rowT1.port = "1"; in.rowT1.sid = "tb!@"; },
         u("\"Tartet DB #1 : SID\"") + itemEnd, "txtSidT1", true, false},
        {"executions ending in '!@'", [](ParamInput& in) { in.exec.text = "5!@"; },
         u("\"Executions >=\"") + itemEnd, "txtSelExeR1", true, false},
        {"run description ending in '!@'", [](ParamInput& in) { in.runDesc = "done!@"; },
         u("\"Run Desc. :\"") + itemEnd, "txtRunDesc", true, false},
        {"replace list ending in '!@'", [](ParamInput& in) { in.replaceSql.on = true; in.replaceSql.text = "a::b!@"; },
         u("\"Replace SQLText\"") + itemEnd, "txtReplaceSQL", true, false},
        {"replace line beginning a section", [](ParamInput& in) { in.replaceSql.on = true; in.replaceSql.text = "a::b\n@SESPARAM@x"; },
         u("\"Replace SQLText\" 값의 줄은 \"@SESPARAM@\"로 시작할 수 없습니다."), "txtReplaceSQL", true, false},
        {"replace line beginning a section after CR LF", [](ParamInput& in) { in.replaceSql.on = true; in.replaceSql.text = "a::b\r\n@DBCON@CN_R:=x"; },
         u("\"Replace SQLText\" 값의 줄은 \"@DBCON@\"로 시작할 수 없습니다."), "txtReplaceSQL", true, false},
        {"run description line beginning a section", [](ParamInput& in) { in.runDesc = "first\n@OPTION@RUN_CNT:=9"; },
         u("\"Run Desc. :\" 값의 줄은 \"@OPTION@\"로 시작할 수 없습니다."), "txtRunDesc", true, false},
        {"do_id holding the break token", [](ParamInput& in) { in.doId = "x{VBCRLF}y"; },
         u("\"DO_ID :\"") + breakTok, "txtDoId", true, false},
        {"added condition holding the break token in another case", [](ParamInput& in) { in.addCon.on = true; in.addCon.text = "x{vbcrlf}y"; },
         u("\"Add Condition :\"") + breakTok, "txtAddCon", true, false},
        {"session parameters holding the break token", [](ParamInput& in) { in.sessParam.on = true; in.sessParam.text = "a{VBCRLF}"; },
         u("\"Session parameter :\"") + breakTok, "txtSessParam", true, false},
        {"execution name with the project line's separator", [](ParamInput& in) { in.execR.text = "RUN/2"; },
         u("\"수행명 :\" 값에는 구분자 \"/\"를 쓸 수 없습니다."), "cbExecNmR", true, false},
        {"project name with the project line's separator", [](ParamInput& in) { in.project.text = "A/B"; },
         u("\"[ Project 명 ]\" 값에는 구분자 \"/\"를 쓸 수 없습니다."), "cbPrjNmR", true, false},
        {"AWR end snapshot with the project line's separator", [](ParamInput& in) { in.flyRun = in.awr = true; in.sqlTab = "100"; in.bindTab = "120/121"; },
         u("\"End Snap ID\" 값에는 구분자 \"/\"를 쓸 수 없습니다."), "txtBindTab", true, false},
        {"live bind table with the project line's separator", [](ParamInput& in) { in.flyRun = true; in.bindTab = "SYS/B"; },
         u("\"SQL Bind (Value)\" 값에는 구분자 \"/\"를 쓸 수 없습니다."), "txtBindTab", true, false},
        // The user and password go after an ODBC alias: a value of it left open would take them in.
        {"ODBC alias with an open brace", [](ParamInput& in) { in.rowT1.alias = "DSN=zv;Description={abc"; },
         u("\"Tartet DB #1 : SERVICE NAME\" 값의 \"{\"가 닫히지 않았습니다."), "txtServiceT1", true, false},
        {"ODBC alias with an open quote", [](ParamInput& in) { in.rowR.alias = "Driver=SQLite3;Database= 'a.db"; },
         u("\"Repository DB : SERVICE NAME\" 값의 \"'\"가 닫히지 않았습니다."), "txtServiceR", true, false},
    });
}

// A line of a value that begins with a section token would begin that section for the load generator
// (the rest of the set read wrong: the password "ti", the category limits empty). Every value written
// to the set refuses it, with a message naming its box; a lone CR is no line break for the reader.
TEST(ReplayParams, LineBeginningASectionIsRefusedInEveryValue)
{
    // Builds the expected message from the caption of the box and the token found. The caption is
    // given in its tidied form, without a closing blank.
    const auto lineMsg = [](const char* cap, const char* token) {
        return u("\"") + u(cap) + u("\" 값의 줄은 \"") + u(token) + u("\"로 시작할 수 없습니다.");
    };
    // Values that lose blanks or commas, or that are read as numbers, are covered too: "5"
    // followed by a token line must be refused as a maximum SQL count, not quietly taken as 1 like
    // other text that is no number. Target and source values are held to the same rule although
    // their items are returned outside the text.
    expectRefusals({
        {"repository password after CR LF", [](ParamInput& in) { in.rowR.password = "ti\r\n@CATEGORY@x"; },
         lineMsg("Repository DB : PASSWORD", "@CATEGORY@"), "txtPWDR", true, false},
        {"repository password after LF", [](ParamInput& in) { in.rowR.password = "ti\n@CATEGORY@x"; },
         lineMsg("Repository DB : PASSWORD", "@CATEGORY@"), "txtPWDR", true, false},
        {"target user", [](ParamInput& in) { in.rowT1.user = "u\r\n@DBCON@CN_R:=a"; },
         lineMsg("Tartet DB #1 : USER NAME", "@DBCON@"), "txtUIDT1", true, false},
        {"target alias", [](ParamInput& in) { in.rowT1.alias = "TGT\n@OPTION@RUN_CNT:=9"; },
         lineMsg("Tartet DB #1 : SERVICE NAME", "@OPTION@"), "txtServiceT1", true, false},
        {"second target password", [](ParamInput& in) { in.useT2 = true; in.rowT2 = in.rowT1; in.rowT2.suffix = "T2"; in.rowT2.caption = "Tartet DB #2 :"; in.rowT2.password = "p\n@WARMUP@Y"; },
         lineMsg("Tartet DB #2 : PASSWORD", "@WARMUP@"), "txtPWDT2", true, false},
        {"Tibero IP", [](ParamInput& in) { in.rowT1.type = "TIBERO.6"; in.rowT1.ip = "h\r\n@SESPARAM@x"; in.rowT1.port = "1"; in.rowT1.sid = "s"; },
         lineMsg("Tartet DB #1 : IP ADDRESS", "@SESPARAM@"), "txtIpT1", true, false},
        {"Tibero SID", [](ParamInput& in) { in.rowT1.type = "TIBERO.6"; in.rowT1.ip = "h"; in.rowT1.port = "1"; in.rowT1.sid = "s\n@ADDCON@x"; },
         lineMsg("Tartet DB #1 : SID", "@ADDCON@"), "txtSidT1", true, false},
        {"source password", [](ParamInput& in) { in.flyRun = true; in.rowT3.password = "ps\n@PRJ_INFO@x"; },
         lineMsg("Source DB : PASSWORD", "@PRJ_INFO@"), "txtPWDT3", true, false},
        {"project name", [](ParamInput& in) { in.project.text = "P\r\n@CATEGORY@EXEC:=1"; },
         lineMsg("[ Project 명 ]", "@CATEGORY@"), "cbPrjNmR", true, false},
        {"ASIS task name", [](ParamInput& in) { in.taskR.text = "T\n@OPTION@x"; },
         lineMsg("작업명 :", "@OPTION@"), "cbTaskNmR", true, false},
        {"ASIS execution name", [](ParamInput& in) { in.execR.text = "E\n@DBCON@x"; },
         lineMsg("수행명 :", "@DBCON@"), "cbExecNmR", true, false},
        {"TOBE task name", [](ParamInput& in) { in.taskT.text = "T\n@CATEGORY@x"; },
         lineMsg("작업명 :", "@CATEGORY@"), "cbTaskNmT", true, false},
        {"TOBE execution name", [](ParamInput& in) { in.execT.text = "E\r\n@WARMUP@N"; },
         lineMsg("수행명 :", "@WARMUP@"), "cbExecNmT", true, false},
        {"bind table of a live run", [](ParamInput& in) { in.flyRun = true; in.bindTab = "B\n@OPTION@x"; },
         lineMsg("SQL Bind (Value)", "@OPTION@"), "txtBindTab", true, false},
        {"executions limit", [](ParamInput& in) { in.exec.text = "1\n@OPTION@x"; },
         lineMsg("Executions >=", "@OPTION@"), "txtSelExeR1", true, false},
        {"run-as user", [](ParamInput& in) { in.runUser.on = true; in.runUser.text = "a\n@DBCON@x"; },
         lineMsg("Set RunUser", "@DBCON@"), "txtSetRUserR1", true, false},
        {"max SQL count", [](ParamInput& in) { in.maxSqlCnt.on = true; in.maxSqlCnt.text = "5\n@CATEGORY@x"; },
         lineMsg("Max # of SQL <=", "@CATEGORY@"), "txtMaxSQLCnt", true, false},
        {"session date format", [](ParamInput& in) { in.nlsDateFmt.on = true; in.nlsDateFmt.text = "RR\n@DBCON@x"; },
         lineMsg("Set Session Date Format :", "@DBCON@"), "txtSetNLSParam", true, false},
    });

    // Read back as typed: a lone CR, a break before text that is no token, a token inside a line.
    const struct {
        const char* name;
        Change change;
        // Takes the set after it has been read, so a case can look at any section and not only at
        // the value it changed.
        std::function<QString(const loadgen::ParamSet&)> readBack;
        QString expected;
    } kept[] = {
        {"password with a lone CR before a token", [](ParamInput& in) { in.rowR.password = "ti\r@CATEGORY@x"; },
         [](const loadgen::ParamSet& p) { return p.cnR.password; }, "ti\r@CATEGORY@x"},
        {"category limit after it", [](ParamInput& in) { in.rowR.password = "ti\r@CATEGORY@x"; in.etm.on = true; in.etm.sign = ">="; in.etm.text = "100"; },
         [](const loadgen::ParamSet& p) { return p.category.value("ETM"); }, ">=100"},
        {"password with a break before plain text", [](ParamInput& in) { in.rowR.password = "ti\r\n@x"; },
         [](const loadgen::ParamSet& p) { return p.cnR.password; }, "ti\r\n@x"},
        {"project name with a token inside its line", [](ParamInput& in) { in.project.text = "P @CATEGORY@"; },
         [](const loadgen::ParamSet& p) { return p.prjInfo.value(0); }, "P @CATEGORY@"},
    };
    for (const auto& c : kept) {
        ParamInput in = designDefaults();
        c.change(in);
        const ParamResult r = replay::buildParams(in);
        ASSERT_FALSE(r.failure.has_value()) << c.name << ": " << r.failure->message.toStdString();
        EXPECT_EQ(c.readBack(loadgen::readParamText(r.text)), c.expected) << c.name;
    }
}
