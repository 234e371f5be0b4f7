/*
 * Checks the pure functions behind the statistics dialog, without a window or a database. The
 * statement builders are compared with exact fragments, including CR LF line ends and the SQL
 * comments inside the text, over tables of database versions and dialog modes. Two further groups
 * cover the window placement arithmetic and the check for numeric input. The small helpers only
 * fill input structures, so each case names just what it varies.
 */
#include "sqlinfo/SqlStatSql.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

using sqlinfo::LiveStatsInput;

namespace {

// Fills the input by position: database type, major version, major and minor version, SQL_ID, plan
// hash, child number. The order has to follow the fields of LiveStatsInput, since nearly all are
// plain strings and a swap would still compile.
QString oracle(const char* major, const char* mm, const char* phv = "", const char* cno = "")
{
    return sqlinfo::liveStatsSql({QStringLiteral("ORACLE"), QLatin1String(major), QLatin1String(mm),
                                  QStringLiteral("abc123"), QLatin1String(phv), QLatin1String(cno)});
}
// Tibero cases leave the major-minor version empty; the form is chosen from the major number
// alone.
QString tibero(const char* major, const char* phv = "", const char* cno = "")
{
    return sqlinfo::liveStatsSql({QStringLiteral("TIBERO"), QLatin1String(major), QString(),
                                  QStringLiteral("abc123"), QLatin1String(phv), QLatin1String(cno)});
}

} // namespace

TEST(LiveStatsSql, OracleColumnsFollowTheVersion)
{
    // Each flag says whether one column text appears for that version. The flags do not simply
    // switch on with newer versions: the formatted FIRST_LOAD_TIME is expected for 8, 9 and 11
    // upwards but not for 10.1.
    const struct {
        const char* major;
        const char* mm;
        bool baseline, px, adaptive, bindAware, locked, formattedFirstLoad, fullText;
        const char* orderBy;
    } cases[] = {
        {"19", "19", true, true, true, true, true, true, true, "ORDER BY SQL_ID, HASH_VALUE, CHILD_NUMBER"},
        {"12", "12.1", true, true, true, true, true, true, true, "ORDER BY SQL_ID, HASH_VALUE, CHILD_NUMBER"},
        {"11", "11.2", true, true, false, true, true, true, true, "ORDER BY SQL_ID, HASH_VALUE, CHILD_NUMBER"},
        {"10", "10.1", false, false, false, false, false, false, true, "ORDER BY SQL_ID, HASH_VALUE, CHILD_NUMBER"},
        {"9", "9.2", false, false, false, false, false, true, false, "ORDER BY HASH_VALUE, CHILD_NUMBER"},
        {"8", "8.1", false, false, false, false, false, true, false, "ORDER BY HASH_VALUE, CHILD_NUMBER"},
        // facts that do not read: the newest form
        {"", "", true, true, true, true, true, true, true, "ORDER BY SQL_ID, HASH_VALUE, CHILD_NUMBER"},
        {"x", "", true, true, true, true, true, true, true, "ORDER BY SQL_ID, HASH_VALUE, CHILD_NUMBER"},
    };
    for (const auto& c : cases) {
        const QString sql = oracle(c.major, c.mm);
        SCOPED_TRACE(c.major);
        EXPECT_TRUE(sql.startsWith(QStringLiteral("SELECT  \r\n'V$SQL' GB,\r\n")));
        // Comparing contains() with the flag tests both directions, so a column that slips into a
        // version without it fails as well as a missing one.
        EXPECT_EQ(sql.contains(QStringLiteral("SQL_PLAN_BASELINE")), c.baseline);
        EXPECT_EQ(sql.contains(QStringLiteral("PX_SERVER_EXECS_AVG")), c.px);
        EXPECT_EQ(sql.contains(QStringLiteral("IS_RESOLVED_ADAPTIVE_PLAN")), c.adaptive);
        EXPECT_EQ(sql.contains(QStringLiteral("    IS_BIND_SENSITIVE, IS_BIND_AWARE, IS_SHAREABLE,\r\n")), c.bindAware);
        EXPECT_EQ(sql.contains(QStringLiteral("LOCKED_TOTAL, PINNED_TOTAL")), c.locked);
        EXPECT_EQ(sql.contains(QStringLiteral("TO_CHAR(TO_DATE(FIRST_LOAD_TIME, 'YYYY-MM-DD/HH24:MI:SS'),'YYMMDD-HH24MISS') FIRST_LOAD_TIME")),
                  c.formattedFirstLoad);
        EXPECT_EQ(sql.contains(QStringLiteral("DBMS_LOB.SUBSTR(SQL_FULLTEXT,3000,1) SQL_FULLTEXT")), c.fullText);
        EXPECT_TRUE(sql.endsWith(QStringLiteral(") V \r\n") + QLatin1String(c.orderBy)));
        EXPECT_TRUE(sql.contains(QStringLiteral("FROM ( \r\nSELECT * FROM V$SQL T \r\n  WHERE SQL_ID = 'abc123'\r\n")));
    }
}

TEST(LiveStatsSql, OracleTenSharesTheExecutionsLineAndKeepsItsComments)
{
    const QString sql = oracle("19", "19");
    // The rate divides executions by the interval in days times 86400, the seconds in a day. An
    // interval of zero is decoded to 1, which avoids a division by zero: 86400 executions over
    // half a day give 2, and over a zero interval 1.
    EXPECT_TRUE(sql.contains(QStringLiteral(
        "    TO_CHAR(TO_DATE(LAST_LOAD_TIME, 'YYYY-MM-DD/HH24:MI:SS'),'YYMMDD-HH24MISS') LAST_LOAD_TIME, "
        "TO_CHAR(LAST_ACTIVE_TIME, 'YYMMDD-HH24MISS') LAST_ACTIVE_TIME, TRIM(TO_CHAR(EXECUTIONS,'99,999,999,999,999')) "
        "EXECUTIONS, ROUND(EXECUTIONS/(DECODE((LAST_ACTIVE_TIME-TO_DATE(LAST_LOAD_TIME,'YYYY-MM-DD/HH24:MI:SS')),0,1,"
        "(LAST_ACTIVE_TIME-TO_DATE(LAST_LOAD_TIME,'YYYY-MM-DD/HH24:MI:SS')))*86400),5) \"EXEC/초\",\r\n")));
    // The SQL comment runs to the end of its line, so the CR LF placement is part of the meaning:
    // a lost line break would comment out the columns after it.
    EXPECT_TRUE(sql.contains(QStringLiteral("\r\n-- DECODE(PROGRAM_ID, 0, NULL, (SELECT LOWER(OWNER||'.'||OBJECT_NAME||'.'||PROCEDURE_NAME")));
    EXPECT_TRUE(sql.contains(QStringLiteral("IS_OBSOLETE, CHILD_LATCH, -- PROGRAM_ID, PROGRAM_LINE#,\r\n")));
    EXPECT_TRUE(sql.contains(QStringLiteral("    RAWTOHEX(BIND_DATA) BIND_DATA\r\nFROM ( \r\n")));
    // CPU_TIME is in microseconds, so dividing by 1000 gives milliseconds, and zero executions
    // count as one. With 2000 over 4 executions the result is .5, which Oracle formats as " .500";
    // replacing ' .' by '0.' makes it "0.500".
    EXPECT_TRUE(sql.contains(QStringLiteral(
        "    TRIM(REPLACE(' '||TO_CHAR(ROUND(CPU_TIME/DECODE(EXECUTIONS,0,1,EXECUTIONS)/1000,3),'99,999,999,999,999.999'),"
        "' .','0.')) \"CPU_TIME_AVG(ms)\", ")));
    // The share of the elapsed time gets the same treatment inside its bracket: "(.5%)" is turned
    // into "(0.5%)".
    EXPECT_TRUE(sql.contains(QStringLiteral(
        "    TRIM(REPLACE(' '||TO_CHAR(ROUND(APPLICATION_WAIT_TIME/DECODE(EXECUTIONS,0,1,EXECUTIONS)/1000,3),"
        "'99,999,999,999,999.9'),' .','0.'))||REPLACE(' ('||ROUND(APPLICATION_WAIT_TIME*100/DECODE(ELAPSED_TIME,0,1,"
        "ELAPSED_TIME),1)||'%)','(.','(0.') APPLICATION_WAIT_TIME,\r\n")));
    const QString nine = oracle("9", "9.2");
    EXPECT_TRUE(nine.contains(QStringLiteral(
        "ROUND(((ELAPSED_TIME-CPU_TIME)*100/DECODE(ELAPSED_TIME,0,1,ELAPSED_TIME)),1)||'%' WAIT_RATIO,")));
    // The form for version 9 measures the interval up to SYSDATE, where the newer one uses
    // LAST_ACTIVE_TIME.
    EXPECT_TRUE(nine.contains(QStringLiteral("(SYSDATE-TO_DATE(LAST_LOAD_TIME")));
    const QString eight = oracle("8", "8.1");
    EXPECT_TRUE(eight.contains(QStringLiteral(
        "TRIM(TO_CHAR(ROUND(BUFFER_GETS/DECODE(EXECUTIONS,0,1,EXECUTIONS),1),'99,999,999,999,999')) BUFFER_GETS_AVG")));
    EXPECT_TRUE(eight.contains(QStringLiteral(", OUTLINE_CATEGORY\r\nFROM ( ")));
}

TEST(LiveStatsSql, OraclePlanHashConditionAndNoChildCondition)
{
    const QString sql = oracle("19", "19", "1234567", "2");
    // The plan hash is written as a bare number. The child number 2 is passed too but adds no
    // condition for Oracle, and passing it alone gives the same statement as passing nothing.
    EXPECT_TRUE(sql.contains(QStringLiteral("  WHERE SQL_ID = 'abc123'\r\n    AND PLAN_HASH_VALUE = 1234567\r\n) V \r\n")));
    EXPECT_FALSE(sql.contains(QStringLiteral("AND CHILD_NUMBER")));
    EXPECT_EQ(oracle("19", "19", "", "2"), oracle("19", "19"));
    // a quote in the SQL_ID cannot end the literal
    const QString q = sqlinfo::liveStatsSql({QStringLiteral("ORACLE"), QStringLiteral("19"), QStringLiteral("19"),
                                             QStringLiteral("a'b"), {}, {}});
    EXPECT_TRUE(q.contains(QStringLiteral("  WHERE SQL_ID = 'a''b'\r\n")));
}

TEST(LiveStatsSql, TiberoByRelease)
{
    // 105 and 5 select the older form, 106, 6 and 7 the newer one, and a version that is empty
    // counts as newer.
    const struct {
        const char* major;
        bool newer;
    } cases[] = {{"106", true}, {"6", true}, {"7", true}, {"105", false}, {"5", false}, {"", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.major);
        const QString sql = tibero(c.major, "99", "3");
        EXPECT_TRUE(sql.startsWith(QStringLiteral("SELECT   \r\n    'V$SQL' GB,\r\n")));
        EXPECT_TRUE(sql.endsWith(QStringLiteral(") V \r\nORDER BY SQL_ID, PLAN_HASH_VALUE")));
        EXPECT_TRUE(sql.contains(QStringLiteral("FROM ( \r\nSELECT * FROM V$SQLSTATS T \r\n")));
        EXPECT_EQ(sql.contains(QStringLiteral("PX_SERVER_EXECS_AVG")), c.newer);
        EXPECT_EQ(sql.contains(QStringLiteral("\"EXEC/초\"")), !c.newer);
        EXPECT_EQ(sql.contains(QStringLiteral("FIRST_LOAD_TIME")), !c.newer);
        EXPECT_EQ(sql.contains(QStringLiteral("FROM V$SQLTEXT ST WHERE ST.SQL_ID = V.SQL_ID AND PIECE = 0")), !c.newer);
        EXPECT_EQ(sql.contains(QStringLiteral("\"CPU_TIME_AVG(ms)\"")), c.newer);
        // Both forms get plan hash 99 and child number 3. The newer one filters by both, child
        // number first, and quotes the SQL_ID; the older one uses neither and writes the SQL_ID
        // without quotes, as a number.
        if (c.newer) {
            EXPECT_TRUE(sql.contains(QStringLiteral(
                "  WHERE SQL_ID = 'abc123'\r\n    AND CHILD_NUMBER = 3\r\n    AND PLAN_HASH_VALUE = 99\r\n) V ")));
        }
        else
            EXPECT_TRUE(sql.contains(QStringLiteral("  WHERE SQL_ID = abc123\r\n) V ")));
        EXPECT_TRUE(sql.contains(QStringLiteral("TEMP_SGMT_READ_TIME, TEMP_SGMT_WRITE_TIME\r\nFROM ( ")));
    }
    EXPECT_TRUE(sqlinfo::tiberoNumericSqlId(QStringLiteral("105")));
    EXPECT_FALSE(sqlinfo::tiberoNumericSqlId(QStringLiteral("6")));
}

namespace {
// Leaving out the identity or the capture id keeps it empty, which is how the cases test the
// statement without those conditions.
sqlinfo::RepStatsInput rep(int mode, sqlinfo::StmtIdentity id = {}, const char* cap = "")
{
    sqlinfo::RepStatsInput in;
    in.mode = mode;
    in.owner = QStringLiteral("QXMREP");
    in.captureId = QLatin1String(cap);
    in.id = id;
    return in;
}
} // namespace

TEST(RepStatsSql, SidesAndConditionsByMode)
{
    sqlinfo::StmtIdentity full{QStringLiteral("s1"), QStringLiteral("11"), QStringLiteral("2"), QStringLiteral("SCOTT"),
                               QStringLiteral("C9"), QStringLiteral("E7"), false};
    // Differs from full only in tobeRun. In mode 7 that flag decides whether the conditions use
    // the run table's own columns or its BF_ columns.
    sqlinfo::StmtIdentity fullSet = full;
    fullSet.tobeRun = true;
    // Shared by mode 6 and by mode 7 with tobeRun set, which are expected to filter alike and
    // differ only in the table read.
    const QString plainConds = QStringLiteral(
        "  WHERE 1 = 1\r\n    AND SQL_ID = 's1'\r\n    AND PLAN_HASH_VALUE = 11\r\n    AND CNO = 2\r\n"
        "    AND DBUSER = 'SCOTT'\r\n      AND CAPTURE_ID = 'C9'\r\n      AND EXEC_ID = 'E7'\r\n");
    // Modes 4 and 6 read QXM$SQL, modes 5 and 7 QXM$SQL_RUN. The first of each pair filters by
    // capture id alone and keeps that condition even when the id is empty; the other two add a
    // condition per filled identity field. The BF_ form of mode 7 drops CNO and builds the EXEC_ID
    // from SNAP_DT and the capture id, so E7 does not appear in it.
    const struct {
        sqlinfo::RepStatsInput in;
        QString from, tail;
        bool tobe;
    } cases[] = {
        {rep(4, full, "B1"), QStringLiteral("FROM QXMREP.QXM$SQL T\r\n"), QStringLiteral("  WHERE 1 = 1\r\n    AND CAPTURE_ID = 'B1'\r\n"), false},
        {rep(5, full, "A1"), QStringLiteral("FROM QXMREP.QXM$SQL_RUN T\r\n"), QStringLiteral("  WHERE 1 = 1\r\n    AND CAPTURE_ID = 'A1'\r\n"), true},
        {rep(5, full, ""), QStringLiteral("FROM QXMREP.QXM$SQL_RUN T\r\n"), QStringLiteral("  WHERE 1 = 1\r\n    AND CAPTURE_ID = ''\r\n"), true},
        {rep(6, full), QStringLiteral("FROM QXMREP.QXM$SQL T\r\n"), plainConds, false},
        {rep(6, {}), QStringLiteral("FROM QXMREP.QXM$SQL T\r\n"), QStringLiteral("  WHERE 1 = 1\r\n"), false},
        {rep(6, {{}, {}, {}, QStringLiteral("SCOTT"), {}, {}, false}), QStringLiteral("FROM QXMREP.QXM$SQL T\r\n"),
         QStringLiteral("  WHERE 1 = 1\r\n    AND DBUSER = 'SCOTT'\r\n"), false},
        {rep(7, fullSet), QStringLiteral("FROM QXMREP.QXM$SQL_RUN T\r\n"), plainConds, true},
        {rep(7, full), QStringLiteral("FROM QXMREP.QXM$SQL_RUN T\r\n"),
         QStringLiteral("  WHERE 1 = 1\r\n    AND BF_SQL_ID = 's1'\r\n    AND BF_PLAN_HASH_VALUE = 11\r\n"
                        "    AND BF_DBUSER = 'SCOTT'\r\n      AND EXEC_ID = SNAP_DT||'='||'C9'\r\n"),
         true},
        {rep(7, {}), QStringLiteral("FROM QXMREP.QXM$SQL_RUN T\r\n"), QStringLiteral("  WHERE 1 = 1\r\n"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.mode);
        const QString sql = sqlinfo::repStatsSql(c.in);
        // Checking the end of the statement proves that no further condition follows; on a failure
        // the last 300 characters are printed, where the conditions stand.
        EXPECT_TRUE(sql.endsWith(c.from + c.tail)) << sql.right(300).toStdString();
        EXPECT_TRUE(sql.startsWith(QStringLiteral("SELECT  \r\n") +
                                   (c.tobe ? QStringLiteral("    'QXM$SQL_RUN (TOBE)' GB,\r\n") : QStringLiteral("    'QXM$SQL (ASIS)' GB,\r\n")) +
                                   QStringLiteral("    PRJ_NM, TASK_NM, TASK_GB, EXEC_NM, SRC_GB, SNAP_DT,\r\n")));
        EXPECT_EQ(sql.contains(QStringLiteral("    BF_SQL_ID, BF_PLAN_HASH_VALUE,\r\n")), c.tobe);
        EXPECT_EQ(sql.contains(QStringLiteral("    T.EXEC_ID,\r\n")), c.tobe);
        EXPECT_EQ(sql.contains(QStringLiteral("    BF_DBUSER, TM_STOP,\r\n")), c.tobe);
        EXPECT_EQ(sql.contains(QStringLiteral("    FIRST_LOAD_TIME, LAST_LOAD_TIME,\r\n")), !c.tobe);
        EXPECT_EQ(sql.contains(QStringLiteral("    EXACT_SIGN, FORCE_SIGN, CAPTURE_ID, EXEC_ID\r\n    ,TOBE_TASK_NM, TOBE_EXEC_NM, "
                                              "TOBE_EXEC_DT, TOBE_EXEC_RST, TOBE_EXEC_DESC \r\nFROM ")),
                  !c.tobe);
        EXPECT_TRUE(sql.contains(QStringLiteral("    CNO CHILD_NUMBER, --CNO_CNT,\r\n")));
        EXPECT_TRUE(sql.contains(QStringLiteral("    --SQL_ID_GRP, GRP_CNT, GRP_NO, GRP_EXECS,  \r\n    MODULE, ACTION, DBUSER, --AF_DBUSER,\r\n")));
        EXPECT_FALSE(sql.contains(QStringLiteral("ORDER BY")));
    }
    // modes 4 and 5 do not read the current statement
    EXPECT_EQ(sqlinfo::repStatsSql(rep(4, full, "B1")), sqlinfo::repStatsSql(rep(4, {}, "B1")));
    // a quote in a value stays inside its literal
    EXPECT_TRUE(sqlinfo::repStatsSql(rep(4, {}, "x'y")).endsWith(QStringLiteral("    AND CAPTURE_ID = 'x''y'\r\n")));
}

TEST(StatPlacement, HeightWidthAndBesideTheAsIsWindow)
{
    // The width becomes 10000 and the height grows by 1.6, so 3000 becomes 4800. A prevLeft of -1
    // means no neighbouring window; otherwise mode 5 moves to 700 + 6500 = 7200. On a screen 16000
    // high the window must end by 15100: a height of 8000 moves the top to 7100, while 16000
    // cannot fit, so the top stays at 1000 and the height is cut to 14100.
    const struct {
        int mode;
        sqlinfo::StatPlacement loaded;
        int prevLeft, screenH;
        sqlinfo::StatPlacement want;
    } cases[] = {
        {4, {100, 200, 5000, 3000}, -1, 16000, {100, 200, 10000, 4800}},
        {5, {100, 200, 5000, 3000}, 700, 16000, {7200, 200, 10000, 4800}},
        {5, {100, 200, 5000, 3000}, -1, 16000, {100, 200, 10000, 4800}},
        {4, {100, 200, 5000, 3000}, 700, 16000, {100, 200, 10000, 4800}},   // only mode 5 moves
        // does not fit: moved up to end 900 above the bottom
        {1, {0, 10000, 5000, 5000}, -1, 16000, {0, 7100, 10000, 8000}},
        // taller than the screen less 900: stays, cut to end 900 above the bottom
        {1, {0, 1000, 5000, 10000}, -1, 16000, {0, 1000, 10000, 14100}},
    };
    for (const auto& c : cases) {
        const auto p = sqlinfo::statPlacement(c.mode, c.loaded, c.prevLeft, c.screenH);
        EXPECT_EQ(p.left, c.want.left);
        EXPECT_EQ(p.top, c.want.top);
        EXPECT_EQ(p.width, c.want.width);
        EXPECT_EQ(p.height, c.want.height);
    }
}

TEST(StatChecks, NumbersOnly)
{
    // An empty result means the value is accepted, and otherwise it is the message to show. Empty
    // input passes too, since an empty plan hash simply adds no condition.
    EXPECT_TRUE(sqlinfo::checkNumber(QStringLiteral("Plan Hash"), QStringLiteral("123")).isEmpty());
    EXPECT_TRUE(sqlinfo::checkNumber(QStringLiteral("Plan Hash"), QString()).isEmpty());
    // The plan hash goes into the statement without quotes, so anything but digits would become
    // part of the condition.
    EXPECT_EQ(sqlinfo::checkNumber(QStringLiteral("Plan Hash"), QStringLiteral("1 OR 1=1")),
              QStringLiteral("Plan Hash 값은 숫자여야 합니다. : 1 OR 1=1"));
    EXPECT_FALSE(sqlinfo::checkNumber(QStringLiteral("Plan Hash"), QStringLiteral("1,2")).isEmpty());
    // The third argument allows a comma-separated list, which the line above shows to be refused
    // by default.
    EXPECT_TRUE(sqlinfo::checkNumber(QStringLiteral("Plan Hash"), QStringLiteral("1,2"), true).isEmpty());
}
