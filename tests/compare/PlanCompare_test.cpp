/*
 * Tests the comparison of two execution plans, AS-IS and TO-BE. A plan's digest ignores the blanks
 * at both ends of its lines, so plans that differ only in indentation count as the same. For
 * display, stored plans pass through unchanged and the two digests choose a colour, whereas
 * original plans are first brought to a normal form steered by options and get no colour. A
 * separate step widens runs of blanks in the text meant for the diff.
 */
#include "compare/PlanCompare.h"
#include "QtPrint.h"
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using compare::PlanViewOptions;

TEST(PlanCompare, DigestTrimsEveryLine)
{
    // A fixed digest notices a change that would alter both sides of the next comparison alike,
    // such as another way of joining the lines.
    EXPECT_EQ(compare::f_GetHashMD5(QStringLiteral(" a \r\nb ")), QLatin1String("65d5f03c46e62e3f2babbe712d2ce464"));
    EXPECT_EQ(compare::f_GetHashMD5(QStringLiteral("  HASH JOIN\r\n    INDEX")),
              compare::f_GetHashMD5(QStringLiteral("HASH JOIN  \r\nINDEX")));
    // A lone LF is no line end, and an added line is a different plan
    EXPECT_NE(compare::f_GetHashMD5(QStringLiteral("a \nb")), compare::f_GetHashMD5(QStringLiteral("a\nb")));
    // The closing CR LF opens one more, empty line, and that alone changes the digest, so a caller
    // has to treat line ends the same way for both plans.
    EXPECT_NE(compare::f_GetHashMD5(QStringLiteral("a\r\nb")), compare::f_GetHashMD5(QStringLiteral("a\r\nb\r\n")));
}

// The stored plan hash, the explain-plan hash and this digest agree on the shared plan cases.
TEST(PlanCompare, DigestOfEveryPlanHashCase)
{
    QFile f(QDir(test::sourceDir()).filePath(QStringLiteral("tests/support/fixtures/plan_hash_cases")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString name;
    QStringList norm;
    int seen = 0;
    // A "case " line opens a case, "norm " lines collect its plan lines and a "digest " line
    // triggers the check; other lines are ignored. The order matters, since the digest is compared
    // with the norm lines read so far.
    for (const QString& line : QString::fromLatin1(f.readAll()).split(u'\n')) {
        if (line.startsWith(QLatin1String("case "))) {
            name = line.mid(5);
            norm.clear();
        } else if (line.startsWith(QLatin1String("norm "))) {
            // mid(5) cuts the tag and its one blank only, so blanks that belong to the plan line
            // survive.
            norm << line.mid(5);
        } else if (line.startsWith(QLatin1String("digest "))) {
            ++seen;
            const QString digest = line.mid(7);
            EXPECT_EQ(compare::f_GetHashMD5(norm.join(QStringLiteral("\r\n"))), digest) << name.toStdString();
            // The same lines with three blanks in front and two behind have to give the same
            // digest, which tests the trimming on real plan lines as well.
            QStringList padded;
            for (const QString& l : norm) padded << QStringLiteral("   ") + l + QStringLiteral("  ");
            EXPECT_EQ(compare::f_GetHashMD5(padded.join(QStringLiteral("\r\n"))), digest) << name.toStdString() << " padded";
        }
    }
    // Fails when the file holds no digest line, as the loop would then pass without having
    // compared anything.
    EXPECT_GT(seen, 0);
}

namespace {
// The letters may stand in any order but must be upper case; a letter that is absent switches its
// option off.
PlanViewOptions opts(const char* flags)
{
    const QString f = QLatin1String(flags);
    PlanViewOptions o;
    o.idPid = f.contains(u'I');
    o.cost = f.contains(u'C');
    o.trim = f.contains(u'T');
    o.owner = f.contains(u'O');
    o.partition = f.contains(u'P');
    return o;
}
} // namespace

TEST(PlanCompare, NormalFormRules)
{
    // Options: I id, pid(x); C Cost(x); T Trim; O Owner(x); P Partition(x)
    const struct { const char* opts; const char* in; const char* out; } cases[] = {
        {"O", "TABLE ACCESS FULL OF 'APP.ORDERS'", "TABLE ACCESS FULL ORDERS"},
        {"", "TABLE ACCESS FULL OF 'APP.ORDERS'", "TABLE ACCESS FULL APP.ORDERS"},
        {"C", "HASH JOIN  (starts=1 cr=10)", "HASH JOIN"},
        {"", "HASH JOIN  (starts=1 cr=10)", "HASH JOIN   (starts=1 cr=10)"},
        // two blanks become three, four become six, wherever they stand
        {"", "A  B    C", "A   B      C"},
        {"T", "   NESTED LOOPS", "NESTED LOOPS"},
        {"", "   NESTED LOOPS", "    NESTED LOOPS"},
        // the statement line never shows
        {"", "0   0     SELECT STATEMENT   OPTIMIZER_MODE = ALL_ROWS", ""},
        {"ICTOP", "0   0     SELECT STATEMENT   OPTIMIZER_MODE = ALL_ROWS", ""},
        // identifier columns: away with the option, else a digit before six blanks keeps none of them
        {"ICO", "1   0      TABLE ACCESS FULL OF 'APP.EMP'  (starts=1 cr=7 rows=14 )", "   TABLE ACCESS FULL EMP"},
        {"", "1   0      TABLE ACCESS FULL OF 'APP.EMP'", "1    0   TABLE ACCESS FULL APP.EMP"},
        {"I", "12", "12"},
        // partitions
        {"P", "   PARTITION RANGE ALL  (starts=1)", ""},
        {"", "   PARTITION RANGE ALL", "    PARTITION RANGE ALL"},
        {"P", "TABLE ACCESS BY LOCAL INDEX ROWID", "TABLE ACCESS BY INDEX ROWID"},
        {"P", "TABLE ACCESS BY GLOBAL INDEX ROWID", "TABLE ACCESS BY INDEX ROWID"},
        {"", "TABLE ACCESS BY LOCAL INDEX ROWID", "TABLE ACCESS BY LOCAL INDEX ROWID"},
        {"P", "INDEX RANGE SCAN OF 'IX' (Part: 1 4) (starts=1)", "INDEX RANGE SCAN IX   (starts=1)"},
        {"P", "INDEX RANGE SCAN OF 'IX' (part: 1 4)", "INDEX RANGE SCAN IX (part: 1 4)"},
        {"P", "TABLE ACCESS FULL OF 'SALES' PARTITION: 1 4  (starts=1 rows=5)", "TABLE ACCESS FULL SALES   (starts=1 rows=5)"},
        {"PC", "TABLE ACCESS FULL OF 'SALES' PARTITION: 1 4  (starts=1 rows=5)", "TABLE ACCESS FULL SALES"},
        {"P", "TABLE ACCESS FULL OF 'SALES' partition: KEY KEY", "TABLE ACCESS FULL SALES"},
        // owners outside "OF '...'"
        {"OC", "INDEX RANGE SCAN APP.IX1", "INDEX RANGE SCAN IX1"},
        {"O", "VIEW SYS.VW_NSO_1  (starts=1 time=0.1ms)", "VIEW VW_NSO_1   (starts=1 time=0.1ms)"},
        {"OC", "APP.T", "T"},
        // quotes go in any case
        {"", "INDEX UNIQUE SCAN of 'APP.PK'", "INDEX UNIQUE SCAN APP.PK"},
    };
    // How blanks grow: the three before NESTED LOOPS are one pair, which becomes three, and a
    // single one, so four come out. With C the bracket goes together with the blanks before it, so
    // "HASH JOIN" has none left at its end. With P the bracket "(Part: 1 4)" goes but "(part: 1
    // 4)" stays, while "PARTITION:" is removed in lower case too.
    for (const auto& c : cases) {
        const QString out = QString::fromUtf8(c.out);
        // The table leaves out the closing CR LF, which is added here. A line that is dropped
        // altogether has to give an empty text without one.
        EXPECT_EQ(compare::f_GetCompPlan(QString::fromUtf8(c.in), opts(c.opts)), out.isEmpty() ? out : out + QStringLiteral("\r\n"))
            << c.opts << " | " << c.in;
    }
}

TEST(PlanCompare, NormalFormDropsBlankLinesAndEndsEveryLine)
{
    // An empty plan gives no line at all, not a lone CR LF.
    EXPECT_EQ(compare::f_GetCompPlan(QString(), {}), QString());
    EXPECT_EQ(compare::f_GetCompPlan(QStringLiteral("A\r\n\r\n   \r\nB"), {}), QStringLiteral("A\r\nB\r\n"));
    // A closing CR LF in the input is not doubled, so the result equals that of the same plan
    // without one.
    EXPECT_EQ(compare::f_GetCompPlan(QStringLiteral("A\r\nB\r\n"), {}), QStringLiteral("A\r\nB\r\n"));
}

TEST(PlanCompare, ViewOfStoredAndOriginalPlans)
{
    // The first two differ in outer blanks alone and so share a digest, while the third is another
    // plan.
    const QString a = QStringLiteral("SELECT STATEMENT\r\n  TABLE ACCESS FULL EMP");
    const QString aPadded = QStringLiteral("SELECT STATEMENT  \r\n    TABLE ACCESS FULL EMP ");
    const QString b = QStringLiteral("SELECT STATEMENT\r\n  INDEX RANGE SCAN EMP_IX");
    // An empty side sets both panes and paints, ASIS sets its own pane and paints nothing, TOBE
    // sets its own pane and paints. Two empty plans count as the same. In the last case the TO-BE
    // plan is empty and the AS-IS digest was not made, so the colour is "same" although an AS-IS
    // text was given.
    const struct { const char* side; QString asis, tobe; bool setA, setB, paint; quint32 colour; } cases[] = {
        {"", a, aPadded, true, true, true, compare::kPlanSame},
        {"", a, b, true, true, true, compare::kPlanDiff},
        {"", {}, {}, true, true, true, compare::kPlanSame},
        {"", a, {}, true, true, true, compare::kPlanDiff},
        {"", {}, b, true, true, true, compare::kPlanDiff},
        {"ASIS", a, b, true, false, false, 0},
        // the AS-IS digest is not made by a TO-BE view, so it counts as empty
        {"TOBE", a, a, false, true, true, compare::kPlanDiff},
        {"TOBE", a, {}, false, true, true, compare::kPlanSame},
    };
    for (const auto& c : cases) {
        // The false asks for stored plans, so the texts have to come back exactly as given, the
        // padded one with its blanks.
        const auto v = compare::planApplyFilter(QLatin1String(c.side), false, {}, c.asis, c.tobe);
        EXPECT_EQ(v.setAsis, c.setA) << c.side << " | " << c.asis.toStdString() << " | " << c.tobe.toStdString();
        EXPECT_EQ(v.setTobe, c.setB) << c.side << " | " << c.asis.toStdString() << " | " << c.tobe.toStdString();
        // A text is compared only when its pane is to be set, and the colour only when painting is
        // asked for; otherwise the value has no meaning to this loop.
        if (c.setA) {
            EXPECT_EQ(v.asis, c.asis);
        }
        if (c.setB) {
            EXPECT_EQ(v.tobe, c.tobe);
        }
        EXPECT_EQ(v.paintKinds, c.paint) << c.side << " | " << c.asis.toStdString() << " | " << c.tobe.toStdString();
        if (c.paint) {
            EXPECT_EQ(v.kindColour, c.colour) << c.side << " | " << c.asis.toStdString() << " | " << c.tobe.toStdString();
        }
    }
    // A caller that colours the kind boxes itself gets the same texts and no kind colour.
    for (const auto& c : cases) {
        const auto v = compare::planApplyFilter(QLatin1String(c.side), false, {}, c.asis, c.tobe, false);
        EXPECT_EQ(v.setAsis, c.setA) << c.side;
        EXPECT_EQ(v.setTobe, c.setB) << c.side;
        // Here the text of a pane that is not set is checked as well: it has to be empty, so an
        // input for the other side does not come through.
        EXPECT_EQ(v.asis, c.setA ? c.asis : QString()) << c.side;
        EXPECT_EQ(v.tobe, c.setB ? c.tobe : QString()) << c.side;
        EXPECT_FALSE(v.paintKinds) << c.side;
    }

    // Original plans: both panes normalised whatever the side, the kind boxes left alone
    PlanViewOptions o;
    o.owner = true;
    for (const char* side : {"", "ASIS", "TOBE"}) {
        // The TO-BE input is a statement line alone, which the normal form removes. Its text is
        // therefore empty while setTobe is still true, so the pane is to be emptied rather than
        // left with its old plan.
        const auto v = compare::planApplyFilter(QLatin1String(side), true, o, QStringLiteral("TABLE ACCESS FULL OF 'APP.T'"),
                                                QStringLiteral("0   0     SELECT STATEMENT   OPTIMIZER_MODE = ALL_ROWS"));
        EXPECT_TRUE(v.setAsis && v.setTobe) << side;
        EXPECT_EQ(v.asis, QStringLiteral("TABLE ACCESS FULL T\r\n")) << side;
        EXPECT_EQ(v.tobe, QString()) << side;
        EXPECT_FALSE(v.paintKinds) << side;
    }
}

TEST(PlanCompare, DiffInputDoublesBlankPairs)
{
    // Pairs of blanks are doubled: two give four, three give five because the odd one stays
    // single, and four give eight. This differs from f_GetCompPlan, where a pair becomes three.
    EXPECT_EQ(compare::diffInputText(QStringLiteral("A  B   C\r\n    D")), QStringLiteral("A    B     C\r\n        D"));
}
