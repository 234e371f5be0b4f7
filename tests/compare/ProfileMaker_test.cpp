#include "compare/ProfileMaker.h"

#include "QtPrint.h"
#include "TestEnv.h"

#include <QDir>
#include <QDateTime>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {
const QString kOrange = QStringLiteral("----------- Bind Values for Orange ------------------------");
const QString kRule = QString(30, u'-');
}

TEST(ProfileMaker, BindOutputText)
{
    struct Case {
        const char* what;
        QStringList lines;
        QString want;
    };
    const QString crlf = QStringLiteral("\r\n");
    const Case cases[] = {
        // The separator row alone: its CR becomes a line break; the value list takes it from its
        // third character on.
        {"no binds", {u'\r' + kOrange},
         crlf + kOrange + crlf + crlf + kRule + crlf + crlf + kOrange.mid(2) + crlf + crlf + crlf},
        {"a name at positions 1 and 3",
         {QStringLiteral("1/!/:B1/!/NUMBER/!/10"), QStringLiteral("2/!/:B2/!/VARCHAR2(32)/!/A"),
          QStringLiteral("3/!/:B1/!/NUMBER/!/10"), u'\r' + kOrange, QStringLiteral("1/!/:B1/!/NUMBER/!/10"),
          QStringLiteral("2/!/:B2/!/VARCHAR2(32)/!/A")},
         QStringLiteral("1\t:B1\tNUMBER\t10\r\n2\t:B2\tVARCHAR2(32)\tA\r\n3\t:B1\tNUMBER\t10\r\n\r\n") + kOrange
             + QStringLiteral("\r\n1\t:B1\tNUMBER\t10\r\n2\t:B2\tVARCHAR2(32)\tA\r\n\r\n") + kRule
             + QStringLiteral("\r\n10\r\nA\r\n10\r\n\r\n") + kOrange.mid(2) + QStringLiteral("\r\n10\r\nA\r\n\r\n\r\n")},
        // The value is what follows the last separator, slashes and all
        {"a date value", {QStringLiteral("1/!/:D/!/DATE/!/2024/01/31")},
         QStringLiteral("1\t:D\tDATE\t2024/01/31\r\n\r\n") + kRule + QStringLiteral("\r\n2024/01/31\r\n\r\n\r\n")},
        // A line break inside a value ends a line of its own
        {"LF in a value", {QStringLiteral("1/!/:B/!/VARCHAR2/!/x\ny")},
         QStringLiteral("1\t:B\tVARCHAR2\tx\r\ny\r\n\r\n") + kRule + QStringLiteral("\r\nx\r\n\r\n\r\n\r\n")},
        // CR LF, a lone CR and LF then CR LF each end lines as a line break does; a CR closing a line adds one
        {"mixed line ends", {QStringLiteral("1/!/:A/!/C/!/p\r\nqq\rrrr"), QStringLiteral("2/!/:B/!/C/!/s\n\r\nt\r")},
         QStringLiteral("1\t:A\tC\tp\r\nqq\r\nrrr\r\n2\t:B\tC\ts\r\n\r\nt\r\n\r\n\r\n") + kRule
             + QStringLiteral("\r\np\r\n\r\nr\r\ns\r\n\r\n\r\n\r\n\r\n\r\n")},
        {"no lines", {}, QStringLiteral("\r\n") + kRule + QStringLiteral("\r\n\r\n\r\n")},
    };
    for (const Case& c : cases) EXPECT_EQ(compare::bindOutputText(c.lines), c.want) << c.what;
}

TEST(ProfileMaker, OutputsOfARow)
{
    compare::ProfileValues v;
    v.name = compare::profileName(QStringLiteral("250114-104000"), QStringLiteral("0abcd1234efgh"));
    v.category = QStringLiteral("APP");
    v.desc = QStringLiteral("P_APP_0abcd1234efghApplied by PC1");
    v.sqlText = QStringLiteral("SELECT 'A' FROM DUAL");
    const QString tpl = compare::profileTemplate(false, false);
    const QStringList binds{u'\r' + kOrange};

    // No outline row: hints and script empty, binds filled
    compare::BindProfOut o = compare::bindProfOutputs(tpl, &binds, {}, v);
    EXPECT_TRUE(o.hint.isEmpty());
    EXPECT_TRUE(o.prof.isEmpty());
    EXPECT_FALSE(o.bind.isEmpty());

    // A failed bind statement leaves the bind output empty
    compare::OutlineRow outline{true, QStringLiteral("FULL(T)\r\n"), QStringLiteral("<outline_data><hint>x</hint></outline_data>")};
    o = compare::bindProfOutputs(tpl, nullptr, outline, v);
    EXPECT_TRUE(o.bind.isEmpty());
    EXPECT_EQ(o.hint, QStringLiteral("FULL(T)\r\n"));
    EXPECT_TRUE(o.prof.contains(QStringLiteral("    V_NAME := 'QXM_250114_0abcd1234efgh'; \r\n")));
    EXPECT_TRUE(o.prof.contains(QStringLiteral("    V_SQL_FULLTEXT := 'SELECT ''A'' FROM DUAL'; \r\n")));
    EXPECT_TRUE(o.prof.contains(QStringLiteral("    V_XML := '<outline_data><hint>x</hint></outline_data>';  \r\n")));
    EXPECT_TRUE(o.prof.contains(QStringLiteral("    V_CATEGORY := 'DEFAULT'; \r\n")));

    // SQL holding the later placeholders keeps them; the patch form takes the hints
    v.sqlText = QStringLiteral("SELECT '@XML@', '@HINT@', '@DESC@' FROM DUAL");
    o = compare::bindProfOutputs(compare::profileTemplate(true, true), &binds, outline, v);
    EXPECT_TRUE(o.prof.contains(QStringLiteral("    V_SQL_FULLTEXT := 'SELECT ''@XML@'', ''@HINT@'', ''@DESC@'' FROM DUAL'; \r\n")));
    EXPECT_TRUE(o.prof.contains(QStringLiteral("    V_HINT := 'FULL(T)\r\n';  \r\n")));
    EXPECT_TRUE(o.prof.contains(QStringLiteral("    V_CATEGORY := 'APP'; \r\n")));
    EXPECT_FALSE(o.prof.contains(QStringLiteral("<outline_data>")));
}

TEST(ProfileMaker, FoldersAndNames)
{
    struct Case {
        QString prj, task, exec;
        bool profiles;
        QString want;
    };
    const Case cases[] = {
        {QStringLiteral("P1"), QStringLiteral("T1"), QStringLiteral("E1"), true, QStringLiteral("/L/P1/T1/E1/SQL_PROFILES")},
        {QStringLiteral("P1"), QStringLiteral("T1"), QStringLiteral("E1"), false, QStringLiteral("/L/P1/T1/E1")},
        // Values never leave their folder
        {QStringLiteral(".."), QStringLiteral("a/b"), QStringLiteral("c\\..\\d"), false, QStringLiteral("/L/a_b/c_.._d")},
        {QString(), QStringLiteral("."), QStringLiteral("E"), true, QStringLiteral("/L/E/SQL_PROFILES")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compare::makerFolder(QStringLiteral("/L"), c.prj, c.task, c.exec, c.profiles), c.want) << c.want.toStdString();

    EXPECT_EQ(compare::profileFileName(3, QStringLiteral("250114-104000"), QStringLiteral("s1"), QStringLiteral("p1"),
                                       QStringLiteral("s2")),
              QStringLiteral("3.250114-104000_s1 (p1) - s2.SQL"));
    EXPECT_EQ(compare::profileFileName(40000, QStringLiteral("250114-104000"), QStringLiteral("../s"), QStringLiteral("p"),
                                       QString()),
              QStringLiteral("40000.250114-104000_.._s (p) - .SQL"));
}

TEST(ProfileMaker, FolderChain)
{
    test::ScopedGlobals env;
    const QString log = env.path(QStringLiteral("Log2"));
    const QString folder = log + QStringLiteral("/P/T/E/SQL_PROFILES");
    EXPECT_EQ(compare::makeMakerFolder(log, folder), QString());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(compare::makeMakerFolder(log, folder), QString());   // all there already

    // A file where a level should be: that level is named
    test::writeFile(log + QStringLiteral("/Q"), "x");
    EXPECT_EQ(compare::makeMakerFolder(log, log + QStringLiteral("/Q/T/E")), log + QStringLiteral("/Q"));
}

TEST(ProfileMaker, BatchWalk)
{
    const QSet<int> blank{2, 5};
    QList<int> made, shown;
    compare::BatchWalk w;
    w.hasRowNumber = [&](int i) { return !blank.contains(i); };
    w.makeRow = [&](int i, QString* failed) {
        made << i;
        if (i == 3) return compare::RowResult::Skipped;
        if (i >= 4) {
            *failed = QStringLiteral("row %1").arg(i);
            return compare::RowResult::Failed;
        }
        return compare::RowResult::Written;
    };
    w.progress = [&](int i) { shown << i; };
    compare::BatchResult r = compare::walkBatch(6, w);
    EXPECT_EQ(made, (QList<int>{1, 3, 4, 6}));
    EXPECT_EQ(shown, (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(r.firstFailure, QStringLiteral("row 4"));   // the first only
    EXPECT_EQ(r.written, 1);
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(r.blank, 2);

    // A folder that could not be made is the first failure
    r = compare::walkBatch(6, w, QStringLiteral("folder"));
    EXPECT_EQ(r.firstFailure, QStringLiteral("folder"));
}

// Without a clock of its own the maker takes the local time of the current second, every time it asks.
TEST(ProfileMaker, MakerClockIsTheLocalSecond)
{
    auto prev = compare::setMakerClock(nullptr);
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const QDateTime t = compare::makerNow();
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    EXPECT_EQ(t.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(t.time().msec(), 0);
    EXPECT_GE(t.toSecsSinceEpoch(), before);
    EXPECT_LE(t.toSecsSinceEpoch(), after);
    EXPECT_EQ(t.toString(QStringLiteral("yyMMdd-HHmmss")),
              QDateTime::fromSecsSinceEpoch(t.toSecsSinceEpoch()).toString(QStringLiteral("yyMMdd-HHmmss")));
    compare::setMakerClock(prev);

    // The second kept for a batch follows the clock: the same second again, the next one, an hour on,
    // and back, each the local time of that second.
    const qint64 base = 1767225599;   // the last second of a year in UTC
    for (const qint64 s : {base, base, base + 1, base + 3600, base}) {
        const QDateTime l = compare::localSecond(s);
        EXPECT_EQ(l.timeSpec(), Qt::LocalTime) << s;
        EXPECT_EQ(l.time().msec(), 0) << s;
        EXPECT_EQ(l.toSecsSinceEpoch(), s);
        EXPECT_EQ(l.toString(QStringLiteral("yyMMdd-HHmmss")),
                  QDateTime::fromSecsSinceEpoch(s).toString(QStringLiteral("yyMMdd-HHmmss")));
    }
}
