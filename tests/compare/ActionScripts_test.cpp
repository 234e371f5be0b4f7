/*
 * Checks the SQL texts returned by manualCompareScript, planCompareScript and topSqlScript as
 * plain strings, without a database. Expected fragments include the trailing spaces and CRLF line
 * ends, so a whitespace change in a builder fails here as well. Each test uses an owner name
 * chosen to be easy to find in the result. The last test changes one TopSqlInput step by step, so
 * its checks depend on the order of those changes.
 */
#include "compare/ActionScripts.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

using namespace compare;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
}

TEST(ActionScripts, ManualCompareNamesTheOwnerSevenTimesAndKeepsPlaceholders)
{
    const QString s = manualCompareScript(QStringLiteral("REPO9"));
    // The count catches an owner left out or put in once too often. Each QXMF$PLAN_HASH call uses
    // the name twice, as schema prefix and as quoted argument, so the two calls checked below
    // account for four of the seven.
    EXPECT_EQ(s.count(QStringLiteral("REPO9")), 7);
    EXPECT_TRUE(s.contains(QStringLiteral(
        "REPO9.QXMF$PLAN_HASH('', ASIS_T.TASK_GB, '', '', '', ASIS_T.CAPTURE_ID, '', 'REPO9', 'N', 'HASH_PLAN') BF_PLAN_HASH, \r\n")));
    EXPECT_TRUE(s.contains(QStringLiteral(
        "REPO9.QXMF$PLAN_HASH('', TOBE_T.TASK_GB, '', '', '', TOBE_T.CAPTURE_ID, ASIS_T.CAPTURE_ID, 'REPO9', 'N', 'HASH_PLAN') AF_PLAN_HASH, \r\n")));
    // The bracketed names are for the user of the script to fill in, so they must come through
    // unchanged.
    EXPECT_TRUE(s.contains(QStringLiteral("AND ASIS_T.PRJ_NM = '[PRJ_NM]' \r\n")));
    EXPECT_TRUE(s.contains(QStringLiteral("AND ASIS_T.TASK_NM IN ('[TASK_NM1]', '[TASK_NM2]') \r\n")));
    EXPECT_TRUE(s.contains(QStringLiteral("BF_BUFF_GET, AF_BUFF_GET, AF_BUFF_GET_PLAN, AF_BUFF_GET_PLAN, \r\n")));
    EXPECT_TRUE(s.startsWith(QStringLiteral(" \r\n") + QString(108, QLatin1Char('-')) + QStringLiteral(" \r\n-- Script for Manual Compare. \r\n")));
    EXPECT_TRUE(s.endsWith(QStringLiteral("\r\n;\r\n")));
}

TEST(ActionScripts, PlanCompareNamesTheOwnerSevenTimes)
{
    const QString s = planCompareScript(QStringLiteral("REPO9"));
    EXPECT_EQ(s.count(QStringLiteral("REPO9")), 7);
    EXPECT_TRUE(s.contains(QStringLiteral("QXMF$GETPLAN('RUN_PLAN_HASH', 'REPO9.QXM$', NULL, SQL_ID,")));
    EXPECT_TRUE(s.contains(QStringLiteral("FROM REPO9.QXM$SQL  t1 \r\n")));
    EXPECT_TRUE(s.contains(QStringLiteral("V_NAME := ''QXM_'||SQL_ID||'''; ")));
    EXPECT_TRUE(s.contains(QStringLiteral("DBMS_SQLDIAG.CREATE_SQL_PATCH( ")));
    // This view is qualified with the fixed owner SYSTEM, so it adds nothing to the seven above.
    EXPECT_TRUE(s.contains(QStringLiteral("FROM SYSTEM.QXMV$SQL_PLAN_STATISTICS_ALL T  \r\n")));
    EXPECT_TRUE(s.endsWith(QStringLiteral(" \r\n") + QString(71, QLatin1Char('-')) + QStringLiteral("\r\n")));
    // Section 1 is wholly commented
    const QString sec1 = s.section(S("-- 1. AS-IS SQL INfo. / SQL_PLAN 저장. "), 1).section(S("-- 2. 운영"), 0, 0);
    // The two section() calls cut out the text after the first heading and before the second.
    // Lines are tested untrimmed, so "--" has to stand in the first column; an indented comment
    // would fail.
    for (const QString& line : sec1.split(QStringLiteral("\r\n"))) {
        if (line.trimmed().isEmpty() || line.startsWith(QStringLiteral("---"))) continue;
        EXPECT_TRUE(line.startsWith(QStringLiteral("--"))) << line.toStdString();
    }
}

TEST(ActionScripts, TopSqlByNameAndPlanChoice)
{
    TopSqlInput in;
    // The repository owner and the work table's owner differ on purpose: SCOTT must qualify the
    // functions, and OWN1 the work table.
    in.repOwner = QStringLiteral("SCOTT");
    in.table = {QStringLiteral("OWN1"), QStringLiteral("WORK1")};
    in.prjNm = QStringLiteral("P'1");
    in.bfTask = QStringLiteral("T1");
    in.bfExec = QStringLiteral("E1");
    in.bfDbUser = QStringLiteral("APP");
    QString s = topSqlScript(in);
    EXPECT_TRUE(s.contains(QStringLiteral("\r\n--INSERT INTO OWN1.WORK1 \r\n")));
    EXPECT_TRUE(s.contains(QStringLiteral("  AND T1.CAPTURE_ID NOT IN (SELECT BF_CAPTURE_ID FROM OWN1.WORK1) \r\n")));
    EXPECT_TRUE(s.contains(QStringLiteral("  AND PRJ_NM = 'P''1'\r\n  AND TASK_NM = 'T1'\r\n  AND EXEC_NM = 'E1'\r\n")));
    EXPECT_TRUE(s.contains(QStringLiteral("AND DBUSER = 'APP' \r\n")));
    EXPECT_TRUE(s.contains(QStringLiteral(
        "SCOTT.QXMF$PLAN_HASH('', T1.TASK_GB, '', '', '', T1.CAPTURE_ID, '', 'SCOTT', 'N', 'HASH_PLAN') BF_PLAN_HASH, \r\n")));
    EXPECT_TRUE(s.contains(QStringLiteral(
        "SCOTT.QXMF$PLAN_HASH('', T2.TASK_GB, '', '', '', T2.CAPTURE_ID, T1.CAPTURE_ID, 'SCOTT', 'N', 'HASH_PLAN') AF_PLAN_HASH, \r\n")));
    EXPECT_TRUE(s.contains(QStringLiteral("SCOTT.QXMF$SQL_HASH(T1.SQL_FULLTEXT, 'FULL_HASH') BF_SQL_HASH, \r\n")));
    // The owner appears in lower case here although SCOTT was given, so a case-sensitive search
    // for the owner misses this line.
    EXPECT_TRUE(s.contains(QStringLiteral("        from scott.qxm$sql \r\n")));
    EXPECT_TRUE(s.contains(QStringLiteral("                when executions <=10  then '10' \r\n")));
    EXPECT_TRUE(s.contains(QStringLiteral("                else '10s+' \r\n")));
    // planComp has not been set yet, so this pins its default, "<>".
    EXPECT_TRUE(s.contains(QStringLiteral("  AND ((TOBE_EXEC_RST = 'SUCCESS' AND T1.PLAN_HASH_VALUE <> T2.PLAN_HASH_VALUE) \r\n")));
    EXPECT_TRUE(s.contains(QStringLiteral("    T1.PRJ_NM, \r\n    T1.TASK_NM BF_TASK, \r\n")));
    EXPECT_TRUE(s.contains(QStringLiteral("    CAST('N' AS VARCHAR2(10)) PLAN_CHECK, \r\n")));
    EXPECT_TRUE(s.contains(QStringLiteral("    TO_CHAR(SYSDATE, 'YYMMDD-HH24MISS') CREATED \r\nFROM ( \r\n")));
    EXPECT_EQ(s.count(QStringLiteral("T1.TUNE_TYPE")), 1);
    EXPECT_TRUE(s.startsWith(QStringLiteral(" \r\n")));
    EXPECT_TRUE(s.endsWith(QStringLiteral("\r\n;\r\n")));

    in.planComp = QStringLiteral("=");
    s = topSqlScript(in);
    EXPECT_TRUE(s.contains(QStringLiteral("  AND ((TOBE_EXEC_RST = 'SUCCESS' AND T1.PLAN_HASH_VALUE = T2.PLAN_HASH_VALUE) \r\n")));
    // planComp changes only the comparison of the PLAN_HASH_VALUE columns; this condition on the
    // computed hashes stays "<>".
    EXPECT_TRUE(s.contains(QStringLiteral("  AND BF_PLAN_HASH <> AF_PLAN_HASH -- value from qxmf$plan_hash \r\n")));
    in.planComp = QStringLiteral("ALL");
    s = topSqlScript(in);
    EXPECT_FALSE(s.contains(QStringLiteral("TOBE_EXEC_RST = 'SUCCESS' AND T1.PLAN_HASH_VALUE")));
    // "ALL" is a choice and no SQL operator. The condition has to disappear, and the word must not
    // be put between the two columns.
    EXPECT_FALSE(s.contains(QStringLiteral(" ALL T2.PLAN_HASH_VALUE")));
}
