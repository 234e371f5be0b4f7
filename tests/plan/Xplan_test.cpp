/*
 * Drives plan::XplanMachine by hand, playing the part of the code that runs its SQL. A step's
 * action says what comes next: run the given sql and pass the rows to afterRun, make an explain
 * plan and report its table and statement id to explained, show the output, or refuse. A runtime
 * request can go from the cursor (stage 1) to AWR (stage 2) and on to an explain plan (stage 3),
 * so the calls must follow that order.
 */
#include "plan/Xplan.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

using plan::XplanMachine;
using Action = XplanMachine::Action;

namespace {

app::DbFacts facts(const char* major, const char* type = "ORACLE")
{
    app::DbFacts f;
    f.majorVer = QLatin1String(major);
    f.dbType = QLatin1String(type);
    // The database id turns up as the third argument of DISPLAY_AWR.
    f.dbid = QStringLiteral("1234567");
    return f;
}

plan::XplanInput input(const char* major, const char* sqlId, plan::XplanFlags fl = {}, const char* type = "ORACLE")
{
    plan::XplanInput in;
    in.facts = facts(major, type);
    in.sqlId = QLatin1String(sqlId);
    in.flags = fl;
    // The text to explain when neither the cursor nor AWR has a plan; tests that expect the final
    // message clear it.
    in.boxText = QStringLiteral("SELECT * FROM EMP");
    return in;
}

// The members are, in order, allstats, last execution and outline, as the expected format words
// below show.
constexpr plan::XplanFlags kLastAdvanced{false, true, false};
constexpr plan::XplanFlags kAllAdvanced{false, false, false};
constexpr plan::XplanFlags kLastAllstats{true, true, false};
constexpr plan::XplanFlags kAllAllstats{true, false, false};
constexpr plan::XplanFlags kOutline{false, true, true};

} // namespace

TEST(Xplan, CursorStatementMatrix)
{
    // On Oracle the cursor format says "last" whether or not the last flag is set; on Tibero the
    // flag switches between "all" and "last". Tibero 5 takes the id without quotes and has no
    // child argument, while 6 and 106 quote the id and have one. An empty Oracle version is
    // handled like 10.
    const struct { plan::XplanInput in; const char* sql; } cases[] = {
        {input("19", "abc", kAllAllstats),
         "SELECT * FROM TABLE(DBMS_XPLAN.DISPLAY_CURSOR('abc', null,'allstats last -rows +peeked_binds'))"},
        {input("19", "abc", kLastAllstats),
         "SELECT * FROM TABLE(DBMS_XPLAN.DISPLAY_CURSOR('abc', null,'allstats last -rows +peeked_binds'))"},
        {input("19", "abc", kOutline),
         "SELECT * FROM TABLE(DBMS_XPLAN.DISPLAY_CURSOR('abc', null,'advanced allstats last outline -predicate -alias -projection'))"},
        {input("10", "abc", kAllAdvanced),
         "SELECT * FROM TABLE(DBMS_XPLAN.DISPLAY_CURSOR('abc', null,'advanced allstats last +peeked_binds +projection'))"},
        {input("", "abc", kLastAdvanced),
         "SELECT * FROM TABLE(DBMS_XPLAN.DISPLAY_CURSOR('abc', null,'advanced allstats last +peeked_binds +projection'))"},
        {input("6", "abc", kAllAllstats, "TIBERO"), "SELECT * FROM TABLE(DBMS_XPLAN.DISPLAY_CURSOR('abc', null ,'all allstats all'))"},
        {input("106", "abc", kLastAllstats, "TIBERO"), "SELECT * FROM TABLE(DBMS_XPLAN.DISPLAY_CURSOR('abc', null ,'all allstats last'))"},
        {input("5", "123", kAllAllstats, "TIBERO"), "SELECT * FROM TABLE(DBMS_XPLAN.DISPLAY_CURSOR(123,'all allstats all'))"},
    };
    for (const auto& c : cases) {
        XplanMachine m(c.in);
        const auto s = m.startRuntime();
        EXPECT_EQ(s.action, Action::Run);
        EXPECT_EQ(s.sql, QLatin1String(c.sql));
        EXPECT_EQ(m.stage(), QStringLiteral("1"));
        EXPECT_EQ(m.logFileName(), QStringLiteral("XplanText.SQL"));
    }
    // A given child number replaces the null.
    plan::XplanInput child = input("19", "abc", kAllAdvanced);
    child.cno = QStringLiteral("2");
    EXPECT_EQ(XplanMachine(child).startRuntime().sql,
              QStringLiteral("SELECT * FROM TABLE(DBMS_XPLAN.DISPLAY_CURSOR('abc', 2,'advanced allstats last +peeked_binds +projection'))"));
    child.facts = facts("6", "TIBERO");
    EXPECT_EQ(XplanMachine(child).startRuntime().sql,
              QStringLiteral("SELECT * FROM TABLE(DBMS_XPLAN.DISPLAY_CURSOR('abc', 2,'all allstats all'))"));
}

TEST(Xplan, CursorNotFoundGoesToAwrThenShowsRuntimeText)
{
    XplanMachine m(input("19", "abc", kAllAllstats));
    ASSERT_EQ(m.startRuntime().action, Action::Run);
    // The cursor query itself succeeds and returns the message as a row, so the machine has to
    // look for the phrase in the text.
    const auto awr = m.afterRun({QStringLiteral("SQL_ID: abc, child number: 0 cannot be found"), QStringLiteral("x")});
    EXPECT_EQ(awr.action, Action::Run);
    EXPECT_EQ(awr.sql, QStringLiteral("SELECT * FROM TABLE(DBMS_XPLAN.DISPLAY_AWR('abc',null,1234567,'allstats last -rows +peeked_binds'))"));
    EXPECT_EQ(m.stage(), QStringLiteral("2"));
    const auto show = m.afterRun({QStringLiteral("SQL_ID abc"), QStringLiteral("-----"), QStringLiteral("| 0 | SELECT STATEMENT |")});
    EXPECT_EQ(show.action, Action::Show);
    const QString banner(96, u'*');
    EXPECT_EQ(m.output(), banner + QStringLiteral("\r\n*** [ RunTime Plan ] \r\n") + banner
                              + QStringLiteral("\r\n\r\nSQL_ID abc\r\n-----\r\n| 0 | SELECT STATEMENT |\r\n"));
    // Three banner lines, one empty line and three rows make 7 line ends.
    EXPECT_EQ(m.output().split(QStringLiteral("\r\n")).size() - 1, 3 + 4);
    EXPECT_EQ(m.logFileName(), QStringLiteral("XplanText.SQL"));
    // a later "cannot be found" in an AWR text is just text
    XplanMachine m2(input("19", "abc", kAllAdvanced));
    m2.startRuntime();
    EXPECT_EQ(m2.afterRun({QStringLiteral("cannot be found")}).action, Action::Run);
    EXPECT_EQ(m2.afterRun({QStringLiteral("CANNOT BE FOUND")}).action, Action::Show);
}

TEST(Xplan, EmptyAwrFallsBackToExplain)
{
    XplanMachine m(input("19", "abc", kAllAdvanced));
    m.startRuntime();
    m.afterRun({QStringLiteral("cannot be found")});
    // In the AWR stage it is an empty result, not a message, that means there is no plan. The log
    // file name changes with this step.
    EXPECT_EQ(m.afterRun({}).action, Action::Explain);
    EXPECT_EQ(m.logFileName(), QStringLiteral("XplanTextExplainPlan.SQL"));
    const auto s = m.explained(QStringLiteral("SYS.PLAN_TABLE$"), QStringLiteral("250114-104000_abc"));
    EXPECT_EQ(s.action, Action::Run);
    // Without "last" its place stays empty, hence the two blanks before +peeked_binds.
    EXPECT_EQ(s.sql, QStringLiteral("SELECT T.PLAN_TABLE_OUTPUT FROM TABLE(DBMS_XPLAN.DISPLAY('SYS.PLAN_TABLE$','250114-104000_abc','advanced allstats  +peeked_binds +projection'))  T"));
    m.afterRun({QStringLiteral("Plan hash value: 1")});
    EXPECT_TRUE(m.output().contains(QStringLiteral("\r\n*** [ Explain Plan ] \r\n")));
    EXPECT_EQ(m.stage(), QStringLiteral("3"));
}

TEST(Xplan, PlanTableStatementMatrix)
{
    // Here "last" does follow the flag, unlike in the Oracle cursor statement. The allstats sets
    // ask for ALL instead of allstats, and version 9 gets plain ALL.
    const struct { const char* major; plan::XplanFlags fl; const char* words; } cases[] = {
        {"9", kLastAdvanced, "ALL"},
        {"19", kAllAdvanced, "advanced allstats  +peeked_binds +projection"},
        {"19", kLastAdvanced, "advanced allstats last +peeked_binds +projection"},
        {"19", kLastAllstats, "ALL last +peeked_binds"},
        {"19", kAllAllstats, "ALL  +peeked_binds"},
        {"19", kOutline, "advanced allstats last outline -predicate -alias -projection"}};
    for (const auto& c : cases) {
        XplanMachine m(input(c.major, "abc", c.fl));
        EXPECT_EQ(m.startExplain().action, Action::Explain);
        // An explain plan requested directly has no stage; stage 3 marks one that a runtime
        // request fell back to.
        EXPECT_TRUE(m.stage().isEmpty());
        const auto s = m.explained(QStringLiteral("SYS.PLAN_TABLE$"), QStringLiteral("ID1"));
        EXPECT_EQ(s.sql, QStringLiteral("SELECT T.PLAN_TABLE_OUTPUT FROM TABLE(DBMS_XPLAN.DISPLAY('SYS.PLAN_TABLE$','ID1','")
                             + QLatin1String(c.words) + QStringLiteral("'))  T"))
            << c.major;
        EXPECT_EQ(m.logFileName(), QStringLiteral("XplanTextExplainPlan.SQL"));
    }
}

TEST(Xplan, OldOrUnnamedRequestsExplainTheText)
{
    // major version 9: no cursor statement at all
    XplanMachine nine(input("9", "abc"));
    EXPECT_EQ(nine.startRuntime().action, Action::Explain);
    EXPECT_EQ(nine.stage(), QStringLiteral("3"));

    // a header naming SQL_ID 0 names no statement
    plan::XplanInput in = input("19", "");
    // The header is searched for an id when sqlId is empty. An id of 0 there counts as none, and
    // boxText is explained instead.
    in.hasHeader = true;
    in.header = QStringLiteral("Explain Plan SQL_ID= 0 (0)");
    EXPECT_EQ(XplanMachine(in).startRuntime().action, Action::Explain);

    // the header's SQL_ID when the request names none
    in.header = QStringLiteral("[Runtime] SQL_ID= 7hs1xq2mzk1ab (0) PHV=1");
    const auto s = XplanMachine(in).startRuntime();
    EXPECT_EQ(s.action, Action::Run);
    EXPECT_TRUE(s.sql.contains(QLatin1String("DISPLAY_CURSOR('7hs1xq2mzk1ab', null,")));

    // quotes are taken out of the SQL_ID; anything else than letters and digits is refused
    in.sqlId = QStringLiteral("'abc'");
    // The request's own id comes before the one in the header, which is still set from above.
    EXPECT_TRUE(XplanMachine(in).startRuntime().sql.contains(QLatin1String("DISPLAY_CURSOR('abc',")));
    // The id is written into the statement between quotes, so brackets or commas in it would
    // change the statement itself. The refused step carries no sql.
    in.sqlId = QStringLiteral("abc',null,'x'))--");
    const auto bad = XplanMachine(in).startRuntime();
    EXPECT_EQ(bad.action, Action::Refuse);
    EXPECT_TRUE(bad.sql.isEmpty());
    in.sqlId = QStringLiteral("abc");
    // The child number is written without quotes and is checked as well.
    in.cno = QStringLiteral("0) --");
    EXPECT_EQ(XplanMachine(in).startRuntime().action, Action::Refuse);
}

TEST(Xplan, NothingToExplainShowsTheMessageAndRunsNoPlanTableStatement)
{
    plan::XplanInput in = input("19", "");
    // With neither an id nor a text, the message comes at once and has no banner.
    in.boxText.clear();
    XplanMachine m(in);
    const auto s = m.startRuntime();
    EXPECT_EQ(s.action, Action::Show);
    EXPECT_TRUE(s.sql.isEmpty());
    EXPECT_EQ(m.output(), QStringLiteral("\r\n해당되는 Plan 결과가 없습니다."));

    // Without a text box boxText is ignored, even when filled.
    in.hasTextBox = false;
    in.boxText = QStringLiteral("SELECT 1 FROM DUAL");
    EXPECT_EQ(XplanMachine(in).startRuntime().action, Action::Show);

    // a cursor with no rows and no text to explain: the message
    plan::XplanInput cur = input("19", "abc");
    cur.boxText.clear();
    XplanMachine m2(cur);
    m2.startRuntime();
    EXPECT_EQ(m2.afterRun({}).action, Action::Show);
    EXPECT_EQ(m2.output(), QStringLiteral("\r\n해당되는 Plan 결과가 없습니다."));
}

TEST(Xplan, RunErrorText)
{
    // The code is written as a plain number, without the leading zeros of ORA-00942.
    EXPECT_EQ(XplanMachine::runErrorText(942, QStringLiteral("ORA-00942: table or view does not exist")),
              QStringLiteral("942:ORA-00942: table or view does not exist [cmdPLAN_Click]"));
}
