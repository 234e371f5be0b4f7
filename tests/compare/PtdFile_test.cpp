/*
 * Checks the PTD text file that gathers the SQL, plans, hints, script and binds of a comparison
 * into named tabs. One test compares a whole file with a stored fixture; the others take the
 * pieces on their own: line counts, tab bodies, file names, and the plan and original SQL tabs.
 * Line ends matter throughout, because the STMT count in a tab's header depends on them and the
 * tab builders do not treat a lone LF alike.
 */
#include "compare/PtdFile.h"

#include "QtPrint.h"
#include "TestEnv.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(PtdFile, WholeFileOfAnExample)
{
    compare::PtdTexts t;
    t.sql = QStringLiteral("SELECT '@var1@'\nFROM DUAL");   // LF line ends; a placeholder of the tab text stays
    t.oldPlan = QStringLiteral("SELECT STATEMENT  (Cost=2)\r\n  TABLE ACCESS FULL SYS.DUAL (Cost=2 Card=1)\r\n  FILTER");
    t.newPlan = QStringLiteral("SELECT STATEMENT\r\n  FAST DUAL");
    t.hints = QStringLiteral("FULL(@\"SEL$1\" \"DUAL\"@\"SEL$1\")");
    t.profile = QStringLiteral("DECLARE\r\nEND\r\n;\r\n");
    t.binds = QStringLiteral("1\t:B1\tNUMBER\t10\r\n------------------------------\r\n10\r\n\r\n");
    // Opened without the Text flag, so CR LF pairs reach the comparison unchanged on every
    // platform.
    QFile f(test::sourceDir() + QStringLiteral("/tests/support/fixtures/compare/ptd_example.PTD"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString want = QString::fromUtf8(f.readAll());
    const QString got = compare::ptdFileText(t, QStringLiteral("QXMREP"), QStringLiteral("250114-140509"));
    EXPECT_EQ(got, want);
    // The stamp 250114-140509 is written with a full year and without its seconds.
    EXPECT_TRUE(got.contains(QStringLiteral("\r\nDATE=2025-01-14 14:05\r\n")));
    EXPECT_TRUE(got.contains(QStringLiteral("NAME=[ TuneDesc ]\r\nSTMT=26\r\n")));
    EXPECT_TRUE(got.contains(QStringLiteral("NAME=-- Temp --\r\nSTMT=4\r\n")));
}

TEST(PtdFile, LineCountsAndNames)
{
    struct Case {
        QString text;
        int want;
    };
    // The count is the number of LF characters plus one: three breaks give 4, a closing break
    // gives 5, and an empty text still counts as 1.
    const Case cases[] = {
        {QString(), 1},
        {QStringLiteral("\r\na\r\nb\r\nc"), 4},
        {QStringLiteral("\r\na\r\nb\r\nc\r\n"), 5},
        {QStringLiteral("a\nb"), 2},   // LF alone ends a line
        {QStringLiteral("a\rb"), 1},   // a lone CR does not
    };
    for (const Case& c : cases) EXPECT_EQ(compare::ptdLineCount(c.text), c.want) << c.text.toStdString();
    // A text with lone LF is written as it is
    EXPECT_EQ(compare::f_GetPtdBody(QStringLiteral("x"), QStringLiteral("a\nb")),
              QStringLiteral("NAME=x\r\nSTMT=2\r\na\nb\r\nVAR=0\r\nTREE=0\r\nTEXT=0\r\nGRID=0\r\nSCHEMA=0\r\nTRACE=1\r\n@trace2@\r\n"));

    EXPECT_EQ(compare::ptdFileName(QStringLiteral("0"), QStringLiteral("250114-140509"), QStringLiteral("1abc"),
                                   QStringLiteral("11"), QStringLiteral("2def"), QStringLiteral("22")),
              QStringLiteral("0.250114-140509_1abc (11) - 2def (22).PTD"));
    // Path separators in an id become underscores, so ..\x turns into .._x and the result stays a
    // single file name.
    EXPECT_EQ(compare::ptdFileName(QStringLiteral("7"), QStringLiteral("250114-140510"), QStringLiteral("..\\x"),
                                   QStringLiteral("1"), QStringLiteral("a/b"), QStringLiteral("2")),
              QStringLiteral("7.250114-140510_.._x (1) - a_b (2).PTD"));
}

TEST(PtdFile, PlanAndOriginalTabs)
{
    const QString rule = QString(77, u'-');
    struct Case {
        const char* name;
        // Both tab builders share this signature, so one table can drive them.
        QString (*tab)(const QString&);
        QString text, want;
    };
    // The plan tab repeats the plan below a rule of 77 dashes if it holds a parenthesis. There
    // each line is cut at its first parenthesis and trimmed, so "  1 TABLE T (a(b))" becomes "1
    // TABLE T", while a line without one keeps its spaces. Only CR LF separates lines here, so " a
    // (1)\n b (2)" counts as one line and shrinks to "a". The original tab instead turns each lone
    // LF or CR into CR LF.
    const Case cases[] = {
        {"plan without (", compare::ptdPlanTab, QStringLiteral("A\r\n  B"), QStringLiteral("\r\nA\r\n  B\r\n")},
        {"plan lines cut before (", compare::ptdPlanTab, QStringLiteral("0 SELECT  (Cost=2)\r\n  1 TABLE T (a(b))\r\n  FILTER "),
         QStringLiteral("\r\n0 SELECT  (Cost=2)\r\n  1 TABLE T (a(b))\r\n  FILTER \r\n\r\n") + rule
             + QStringLiteral("\r\n0 SELECT\r\n1 TABLE T\r\n  FILTER ")},
        {"plan ending with a line end", compare::ptdPlanTab, QStringLiteral("X (1)\r\n"),
         QStringLiteral("\r\nX (1)\r\n\r\n\r\n") + rule + QStringLiteral("\r\nX\r\n")},
        {"plan with a lone LF", compare::ptdPlanTab, QStringLiteral(" a (1)\n b (2)"),
         QStringLiteral("\r\n a (1)\n b (2)\r\n\r\n") + rule + QStringLiteral("\r\na")},
        {"SQL with CR LF", compare::ptdOriginalTab, QStringLiteral("A\r\nB\r\n"), QStringLiteral("\r\nA\r\nB\r\n")},
        {"SQL with LF, lone CR and CR LF", compare::ptdOriginalTab, QStringLiteral("A\nB\rC\r\nD\n\r"),
         QStringLiteral("\r\nA\r\nB\r\nC\r\nD\r\n\r\n")},
        {"empty SQL", compare::ptdOriginalTab, QString(), QStringLiteral("\r\n")},
    };
    for (const Case& c : cases) EXPECT_EQ(c.tab(c.text), c.want) << c.name;
}
