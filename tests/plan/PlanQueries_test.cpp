/*
 * Checks the SQL built for reading stored plans, the text prepared for Explain Plan and the user
 * name taken from a connection string. A plan query comes in two forms: sql with ? placeholders
 * plus an ordered params list, and shown with the values written in as quoted literals. Tests that
 * compare those parts call plan::buildQxmSql, while those about refusals go through
 * mdSQL::f_GetQXMSQL and read its messages from the trap. QxmInput carries the filter values, and
 * the mode string decides which of them are used.
 */
#include "plan/PlanQueries.h"

#include "MessageTrap.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

using plan::QxmInput;

namespace {
// Returns the text after the first a and before the next b. A missing marker yields a visible
// placeholder, which keeps it apart from an empty stretch, a valid result when no condition was
// added.
QString between(const QString& t, const QString& a, const QString& b)
{
    const qsizetype i = t.indexOf(a);
    const qsizetype j = t.indexOf(b, i + a.size());
    return i < 0 || j < 0 ? QStringLiteral("<missing>") : t.mid(i + a.size(), j - i - a.size());
}
} // namespace

TEST(f_GetQXMSQL, GateAndUnknownModes)
{
    test::MessageTrap trap;
    QxmInput in;
    // An SQL ID of 0 or an empty one leaves nothing to look up: modes 1 and 2 then return no SQL
    // and stay silent, unlike an unknown mode.
    in.sqlId = QStringLiteral("0");
    EXPECT_TRUE(mdSQL::f_GetQXMSQL("GETPLAN", "1", {}, in).sql.isEmpty());
    in.sqlId.clear();
    EXPECT_TRUE(mdSQL::f_GetQXMSQL("GETPLAN", "2", {}, in).sql.isEmpty());
    EXPECT_TRUE(trap.texts.isEmpty());
    for (const char* m : {"6", "x"}) {
        EXPECT_TRUE(mdSQL::f_GetQXMSQL("GETPLAN", m, {}, in).sql.isEmpty());
        EXPECT_EQ(trap.last(), QStringLiteral("수행할 적절한 SQL이 생성되지 않았습니다. (f_GetQXMSQL)"));
    }
    // An unknown kind is reported even with an empty SQL ID, which brings the messages to three
    // after modes 6 and x.
    EXPECT_TRUE(mdSQL::f_GetQXMSQL("OTHER", "1", {}, in).sql.isEmpty());
    EXPECT_EQ(trap.texts.size(), 3);
}

TEST(f_GetQXMSQL, Mode1BindsCaptureIdAndSqlId)
{
    QxmInput in;
    in.sqlId = QStringLiteral("7hs1xq2mzk1ab");
    // The quote must appear doubled in shown but reach params unchanged.
    in.bfCaptureId = QStringLiteral("C'1");
    in.afCaptureId = QStringLiteral("C2");
    in.phv = QStringLiteral("11, 22");
    // A CNO of 0 is a real value and yields a condition, whereas an SQL ID of 0 counts as none.
    in.cno = QStringLiteral("0");
    in.repOwner = QStringLiteral("QXM");
    const auto q = plan::buildQxmSql("GETPLAN", "1", {}, in);
    EXPECT_TRUE(q.sql.startsWith(QStringLiteral("SELECT * FROM ( \r\n  SELECT /* USE_NL(C SQL)  DRIVING_SITE(C)  */  \r\n")));
    EXPECT_TRUE(q.sql.contains(QStringLiteral("'NoPlan - HashValue : '||?) ID,   \r\n")));
    EXPECT_TRUE(q.shown.contains(QStringLiteral("'NoPlan - HashValue : '||'7hs1xq2mzk1ab') ID,   \r\n")));
    // Hash values and CNO are written straight into the statement, blank after the comma included,
    // so they do not appear in params.
    EXPECT_TRUE(q.sql.contains(QStringLiteral("FROM QXM.QXM$SQL_PLAN C, QXM.QXM$SQL SQL \r\nWHERE 1 = 1 \r\n  AND SQL.CAPTURE_ID = ?\r\n"
                                              "  AND SQL.PLAN_HASH_VALUE IN (11, 22) \r\n  AND SQL.CNO =0\r\n"
                                              "  AND SQL.CAPTURE_ID= C.CAPTURE_ID \r\n)  \r\nWHERE PLAN_STR IS NOT NULL  \r\n"
                                              "ORDER BY SQL_ID, PTM, CN, TO_NUMBER(DECODE(INSTR(ID,'NoPlan'),1,'0',TO_NUMBER(ID)))")));
    EXPECT_TRUE(q.sql.endsWith(QStringLiteral("TO_NUMBER(ID)))")));
    EXPECT_TRUE(q.shown.contains(QStringLiteral("  AND SQL.CAPTURE_ID = 'C''1'\r\n")));
    ASSERT_EQ(q.params.size(), 2);
    // Params follow the order of the ? marks: the SQL ID sits in the select list, ahead of the
    // capture ID in the WHERE clause. Swapped, each value would be bound in the other's place.
    EXPECT_EQ(q.params[0].value.toString(), QStringLiteral("7hs1xq2mzk1ab"));
    EXPECT_EQ(q.params[1].value.toString(), QStringLiteral("C'1"));
    // piece 39 runs on into piece 40; "@@ " would become one blank
    EXPECT_TRUE(q.sql.contains(QStringLiteral("' policy='||policy))   ||decode(sum(last_memory_used)")));
    // Mode 2 takes afCaptureId and QXM$SQL_RUN where mode 1 takes bfCaptureId and QXM$SQL.
    const auto q2 = plan::buildQxmSql("GETPLAN", "2", {}, in);
    EXPECT_TRUE(q2.sql.contains(QStringLiteral("QXM.QXM$SQL_RUN SQL \r\n")));
    EXPECT_EQ(q2.params[1].value.toString(), QStringLiteral("C2"));
}

TEST(f_GetQXMSQL, Modes3And4Conditions)
{
    QxmInput in;
    in.repOwner = QStringLiteral("QXM");
    // The input is captured by reference, so each call builds from the fields as they stand at
    // that point.
    auto conds = [&](const char* mode) {
        const auto q = plan::buildQxmSql("GETPLAN", mode, {}, in);
        return between(q.shown, QStringLiteral("       WHERE 1 = 1 \r\n"), QStringLiteral("     ) SQL \r\n"));
    };
    EXPECT_EQ(conds("3"), QString());   // all empty: every stored statement
    in.sqlId = QStringLiteral("S1");
    in.phv = QStringLiteral("5,6");
    in.cno = QStringLiteral("1");
    in.dbUser = QStringLiteral("SCOTT");
    in.captureId = QStringLiteral("CAP");
    in.execId = QStringLiteral("E'X");
    const QString own = QStringLiteral("         AND SQL.SQL_ID = 'S1' \r\n         AND SQL.PLAN_HASH_VALUE IN (5,6)\r\n"
                                       "         AND SQL.CNO =1\r\n         AND SQL.DBUSER = 'SCOTT'\r\n"
                                       "         AND SQL.CAPTURE_ID = 'CAP'\r\n         AND SQL.EXEC_ID = 'E''X' \r\n");
    EXPECT_EQ(conds("3"), own);
    // With isToBe set, mode 4 filters on the statement's own columns exactly as mode 3 does.
    in.isToBe = true;
    EXPECT_EQ(conds("4"), own);
    in.isToBe = false;
    in.phv = QStringLiteral("5");
    // Without isToBe, mode 4 filters on the BF_ columns. The capture ID moves into the EXEC_ID
    // comparison, and cno and execId, though still filled, add no condition. The single hash value
    // comes out as = 5, where 5,6 gave an IN list.
    EXPECT_EQ(conds("4"), QStringLiteral("         AND SQL.BF_SQL_ID = 'S1' \r\n         AND SQL.BF_PLAN_HASH_VALUE = 5\r\n"
                                         "         AND SQL.BF_DBUSER = 'SCOTT'\r\n"
                                         "      AND SQL.EXEC_ID = SQL.SNAP_DT||'='||'CAP'\r\n"));
    const auto q = plan::buildQxmSql("GETPLAN", "4", {}, in);
    EXPECT_TRUE(q.sql.contains(QStringLiteral("       FROM QXM.QXM$SQL_RUN SQL \r\n")));
    EXPECT_TRUE(q.sql.contains(QStringLiteral("AND SQL.BF_SQL_ID = ? \r\n")));
}

TEST(f_GetQXMSQL, NumberListsOnly)
{
    test::MessageTrap trap;
    QxmInput in;
    in.sqlId = QStringLiteral("S1");
    // phv and cno are not bound, so a value that is no list of numbers is refused: the SQL comes
    // back empty and the message quotes the rejected text.
    in.phv = QStringLiteral("1) OR (1=1");
    EXPECT_TRUE(mdSQL::f_GetQXMSQL("GETPLAN", "1", {}, in).sql.isEmpty());
    EXPECT_TRUE(trap.last().contains(QStringLiteral("1) OR (1=1")));
    // Emptied so that cno alone can cause the next refusal.
    in.phv.clear();
    in.cno = QStringLiteral("0; drop");
    EXPECT_TRUE(mdSQL::f_GetQXMSQL("GETPLAN", "3", {}, in).sql.isEmpty());
}

TEST(f_GetQXMSQL, Mode5ExplainRows)
{
    QxmInput in;
    in.expPlanTab = QStringLiteral("MY_SQL.PLAN_T");
    // The argument pairs a placeholder with its value around the double colon; the value ends up
    // in the text as a literal, which leaves params empty.
    const auto q = plan::buildQxmSql("GETPLAN", "5", QStringLiteral("@statement_id@::250114-104000"), in);
    EXPECT_TRUE(q.sql.startsWith(QStringLiteral("SELECT ID, PARENT, \r\n")));
    EXPECT_TRUE(q.sql.contains(QStringLiteral("'NoPlan - STATEMENT_ID : '||'250114-104000') ID, \r\n")));
    EXPECT_TRUE(q.sql.contains(QStringLiteral(" FROM MY_SQL.PLAN_T \r\n  WHERE STATEMENT_ID = ('250114-104000')  \r\n")));
    EXPECT_TRUE(q.sql.contains(QStringLiteral("USE_NL(C D SQL)")));
    // The one match is the end of the owner name MY_SQL, so no SQL. column prefix is left in mode
    // 5 and the table name came through whole.
    EXPECT_EQ(q.sql.count(QStringLiteral("SQL."), Qt::CaseInsensitive), 1);
    EXPECT_TRUE(q.params.isEmpty());
}

TEST(f_GetExplainSQL, Preparation)
{
    // Each row holds the input, the expected text and whether it is refused. INTO targets are
    // dropped when a FROM follows, as in rows five and six, but stay in row seven, which has none.
    // PX_GRANULE is cut through its closing bracket and left alone when that bracket is absent.
    const struct { const char* in; const char* out; bool refused; } cases[] = {
        {"", "", false},
        {"begin x; end;", "begin x; end;", true},
        {"DECLARE a number; begin null; end;", "DECLARE a number; begin null; end;", true},
        {" begin :x := 1; end;", " begin &x &= 1; end;", false},
        {"SELECT A INTO :X FROM T WHERE B = :B1", "SELECT A FROM T WHERE B = &b1", false},
        {"select a into :x, :y from t", "select a from t", false},
        {"SELECT A INTO :X", "SELECT A INTO &X", false},
        {"SELECT /*+ PX_GRANULE(0, BLOCK_RANGE, DYNAMIC) */ A FROM T", "SELECT /*+  */ A FROM T", false},
        {"SELECT PX_GRANULE(1, 2) A FROM T", "SELECT  A FROM T", false},
        {"SELECT PX_GRANULE(1 A FROM T", "SELECT PX_GRANULE(1 A FROM T", false},
        {"UPDATE T SET A = :1 WHERE B = :2 RETURNING C INTO :O1", "UPDATE T SET A = &1 WHERE B = &2 RETURNING C INTO &o1", false},
        {"A=1:B", "A=1", false},
        {"SELECT TO_CHAR(D,'HH24:MI:SS') FROM T", "SELECT TO_CHAR(D,'HH24&MI&SS') FROM T", false},
    };
    for (const auto& c : cases) {
        const auto e = plan::prepareExplain(QString::fromUtf8(c.in));
        EXPECT_EQ(e.text, QString::fromUtf8(c.out)) << c.in;
        EXPECT_EQ(e.refused, c.refused) << c.in;
    }
    // Tested outside the table because a const char* row would end at the embedded null character,
    // which has to be removed from the text.
    EXPECT_EQ(plan::prepareExplain(QStringLiteral("SELECT 1") + QChar(0) + QStringLiteral(" FROM DUAL")).text,
              QStringLiteral("SELECT 1 FROM DUAL"));
    test::MessageTrap trap;
    // Starts false, so a true value afterwards can only come from the call.
    bool refused = false;
    EXPECT_EQ(mdSQL::f_GetExplainSQL(QStringLiteral("BEGIN"), &refused), QStringLiteral("BEGIN"));
    EXPECT_TRUE(refused);
    EXPECT_EQ(trap.texts, QStringList{QStringLiteral("-- PL/SQL은 Explain plan을 제공하지 않습니다.")});
}

TEST(connectUser, UserIdItem)
{
    // An item closed by a semicolon is trimmed, a last item without one keeps its blanks, and the
    // item name is matched with its exact case.
    EXPECT_EQ(plan::connectUser(QStringLiteral("Provider=X;User ID= scott ;Password=****;")), QStringLiteral("scott"));
    EXPECT_EQ(plan::connectUser(QStringLiteral("Provider=X;User ID= scott ")), QStringLiteral(" scott "));
    EXPECT_EQ(plan::connectUser(QStringLiteral("Provider=X;user id=scott;")), QString());
}
