/*
 * Checks the SQL text layer of the object window without a server. Query builders return statement
 * templates that still carry @@ tokens, bindTokens turns those tokens into ? markers with
 * parameters in the same order, and the Tibero templates pass through a finisher that rewrites
 * marks before values are bound. The helpers ctx and args build the two inputs, database facts and
 * object identity, and evalDate computes a generated date expression by hand so that its result
 * can be compared. Exact text matters here, down to double blanks and \r\n, because many
 * expectations compare whole statements or their endings. Tests that may raise a message hold a
 * MessageTrap, so texts land in a list and can be counted.
 */
#include "objinfo/ObjQueries.h"
#include "objinfo/TiberoTemplates.h"
#include "db/OdbcText.h"

#include "MessageTrap.h"
#include "QtPrint.h"
#include "TestEnv.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace objinfo;

namespace {

// Sets the version and the database type and leaves the other facts at their defaults. The version
// stays text because an empty or unreadable one ("" or "x") is a case of its own in the tables
// below.
QueryCtx ctx(const char* major, const char* type = "ORACLE")
{
    QueryCtx c;
    c.facts.majorVer = QString::fromUtf8(major);
    c.facts.dbType = QString::fromUtf8(type);
    return c;
}

// The table owner is a copy of the owner, so an index built here always belongs to the same user
// as its table. The part is empty unless given, which bindTokens treats as a literal and not as a
// parameter.
ObjArgs args(const char* kind, const char* owner = "SCOTT", const char* name = "EMP", const char* part = "")
{
    ObjArgs a;
    a.owner = QString::fromUtf8(owner);
    a.name = QString::fromUtf8(name);
    a.kind = QString::fromUtf8(kind);
    a.part = QString::fromUtf8(part);
    a.tableOwner = a.owner;
    return a;
}

// Evaluates the year, month ... of the DATE arm for raw bytes, as the server would.
QString evalDate(const QString& expr, const QList<int>& bytes)
{
    QString e = expr;
    // The captured number is a 1-based character position in the hex text of the column, with two
    // characters to a byte. Position 1 is byte 0, position 3 is byte 1 and position 13 is byte 6,
    // hence (position - 1) / 2 below.
    static const QRegularExpression byteRe(QStringLiteral("TO_NUMBER\\(SUBSTR\\([A-Z0-9_.]+,(\\d+),2\\),'XX'\\)"));
    // Each replacement changes the length of the text, so the search starts again on the new text
    // instead of walking on with old offsets. It ends when no byte expression is left.
    for (auto m = byteRe.match(e); m.hasMatch(); m = byteRe.match(e))
        e.replace(m.capturedStart(), m.capturedLength(), QString::number(bytes[(m.captured(1).toInt() - 1) / 2]));
    // The arm begins with the type name it belongs to; without that label the rest is a plain
    // expression.
    e.remove(QStringLiteral("'DATE', "));
    // Now only numbers, + - * ( ) and the || joins with quoted separators are left.
    QString out;
    for (QString part : e.split(QStringLiteral("||"))) {
        part = part.trimmed();
        // A quoted piece is a separator such as '-' or ':', taken over without its two quotes and
        // not evaluated.
        if (part.startsWith(u'\'')) {
            out += part.mid(1, part.size() - 2);
            continue;
        }
        // "TO_CHAR(" is 8 characters and the closing parenthesis 1 more, so "TO_CHAR(10-1)" leaves
        // "10-1".
        if (part.startsWith(QLatin1String("TO_CHAR("))) part = part.mid(8, part.size() - 9);
        // a small evaluator for + - * and parentheses
        qsizetype i = 0;
        // The three functions call each other, sum to prod to atom and back to sum for a
        // parenthesis, so they must be declared before any of them is assigned. They share the
        // position i, which each moves past what it has read.
        std::function<long()> sum, prod, atom;
        atom = [&]() -> long {
            // Steps over the opening parenthesis, evaluates the inside, then steps over the
            // closing one. The text must be balanced, as nothing checks it.
            if (part[i] == u'(') { ++i; long v = sum(); ++i; return v; }
            qsizetype j = i;
            while (j < part.size() && part[j].isDigit()) ++j;
            // Blanks inside an expression are not skipped: on "1 + 2" the evaluation would stop
            // after the 1. The generated expressions therefore have to be written without them.
            long v = part.mid(i, j - i).toLong();
            i = j;
            return v;
        };
        // Products are finished before sum sees them, which gives * its precedence over + and -.
        prod = [&]() -> long { long v = atom(); while (i < part.size() && part[i] == u'*') { ++i; v *= atom(); } return v; };
        sum = [&]() -> long {
            long v = prod();
            // Works from left to right, so 10-3-2 is 5 and not 9.
            while (i < part.size() && (part[i] == u'+' || part[i] == u'-')) { const bool add = part[i] == u'+'; ++i; v = add ? v + prod() : v - prod(); }
            return v;
        };
        out += QString::number(sum());
    }
    return out;
}

} // namespace

// The result has one letter and a comma for each token, in the order of the text: o for the owner,
// t for the table name, p for the partition and s for the subpartition.
TEST(mdProc, GetBindOrder)
{
    // Case does not matter and a repeated token is listed again, because each occurrence needs its
    // own value. A mode other than OBJINFO, here CSQL, gives an empty order even with a token in
    // the text.
    const struct { const char* mode; const char* text; const char* order; } cases[] = {
        {"OBJINFO", "A @@OWNER@@ B @@TNAME@@", "o,t,"},
        {"OBJINFO", "@@owner@@ x @@tname@@ @@OWNER@@ @@TNAME@@", "o,t,o,t,"},
        {"OBJINFO", "x @@PNAME@@", "p,"},
        {"OBJINFO", "@@SUBPNAME@@ @@PNAME@@ @@TNAME@@ @@OWNER@@", "s,p,t,o,"},
        {"OBJINFO", "no tokens", ""},
        {"CSQL", "@@OWNER@@", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mdProc::f_GetBindOrder(QString::fromUtf8(c.mode), QString::fromUtf8(c.text)), QString::fromUtf8(c.order))
            << c.text;
}

// One call gives four results that have to agree: the statement with markers, the same text with
// quoted values for the log, the parameters, and a header line for each bound value.
TEST(ObjQueries, BindTokensMarkersParametersAndLog)
{
    ObjArgs a = args("TAB_PARTITION", "SCOTT", "EMP", "P01");
    // The '' at the end is a literal of the template. It must come through unchanged and must not
    // be counted as an empty value.
    const BoundSql b = bindTokens(QStringLiteral("W ") + kOwnerTok + QStringLiteral(" AND ") + kNameTok
                                      + QStringLiteral(" AND ") + kPartTok + QStringLiteral(" AND X = ''"),
                                  a);
    EXPECT_EQ(b.sql, QStringLiteral("W ? AND ? AND ? AND X = ''"));
    EXPECT_EQ(b.logText, QStringLiteral("W 'SCOTT' AND 'EMP' AND 'P01' AND X = ''"));
    ASSERT_EQ(b.params.size(), 3);
    // Parameter names count from 1 in marker order, so the third marker belongs to pBVAL3.
    EXPECT_EQ(b.params[0].name, QStringLiteral("pBVAL1"));
    EXPECT_EQ(b.params[2].name, QStringLiteral("pBVAL3"));
    EXPECT_EQ(b.params[2].value.toString(), QStringLiteral("P01"));
    EXPECT_EQ(b.headerLines, QStringLiteral("-- OWNER : 'SCOTT'\r\n-- TNAME : 'EMP'\r\n-- PARTNAME : 'P01'\r\n"));
}

// Values put into the text earlier (the table owner of an index) are values: their "@@" and tokens stay.
TEST(ObjQueries, BindTokensFindTokensInTheTemplateOnly)
{
    // Each case holds the template, the object, the expected statement, the expected log text and
    // the bound values in order. Tokens inside a string literal, a quoted name or either kind of
    // SQL comment stay as they are, and the apostrophe in "don't" within a comment opens no
    // literal. A bare @@ outside them is dropped, as in "A@@B".X@@ becoming "A@@B".X. The last two
    // cases put tokens or @@ into the values, which must not be searched again after they are
    // filled in.
    const struct { QString text; ObjArgs a; const char* sql; const char* log; QStringList params; } cases[] = {
        {"O = " + quoteLit("A@@B") + " AND N = " + kNameTok, args("INDEX", "S", "I"),
         "O = 'A@@B' AND N = ?", "O = 'A@@B' AND N = 'I'", {"I"}},
        {"O = " + quoteLit("X@@TNAME@@") + " AND W = " + kOwnerTok + " AND N = " + kNameTok, args("INDEX", "S", "I"),
         "O = 'X@@TNAME@@' AND W = ? AND N = ?", "O = 'X@@TNAME@@' AND W = 'S' AND N = 'I'", {"S", "I"}},
        {"O = " + quoteLit("it's @@OWNER@@") + " AND N = " + kNameTok, args("INDEX", "S", "I"),
         "O = 'it''s @@OWNER@@' AND N = ?", "O = 'it''s @@OWNER@@' AND N = 'I'", {"I"}},
        {"-- " + kOwnerTok + "\r\nN = " + kNameTok, args("TABLE", "S", "T"),
         "-- @@OWNER@@\r\nN = ?", "-- @@OWNER@@\r\nN = 'T'", {"T"}},
        {"/* don't " + kNameTok + " */ N = " + kNameTok, args("TABLE", "S", "T"),
         "/* don't @@TNAME@@ */ N = ?", "/* don't @@TNAME@@ */ N = 'T'", {"T"}},
        {"\"A@@B\".X@@ = " + kOwnerTok, args("TABLE", "S@@", "T"), "\"A@@B\".X = ?", "\"A@@B\".X = 'S@@'", {"S@@"}},
        {"N = " + kNameTok + " P = " + kPartTok, args("TAB_PARTITION", "S", "@@PNAME@@", "x;y"),
         "N = ? P = ?", "N = '@@PNAME@@' P = 'x;y'", {"@@PNAME@@", "x;y"}},
    };
    for (const auto& c : cases) {
        const BoundSql b = bindTokens(c.text, c.a);
        EXPECT_EQ(b.sql, QString::fromUtf8(c.sql)) << c.sql;
        EXPECT_EQ(b.logText, QString::fromUtf8(c.log)) << c.sql;
        // Compared as a list, so a wrong order fails as well as a wrong value.
        QStringList values;
        for (const db::Param& p : b.params) values << p.value.toString();
        EXPECT_EQ(values, c.params) << c.sql;
        // The marker scan that a statement goes through later must find exactly as many markers as
        // there are parameters; one more or less would shift every value behind it.
        int markers = 0;
        db::rewriteMarkers(b.sql, &markers);
        EXPECT_EQ(markers, b.params.size()) << c.sql;
    }
}

// Each block is a single rule on its own text, with the rule stated at its head.
TEST(ObjQueries, BindTokensEdgeCases)
{
    {   // an empty partition stays an empty literal and gets no parameter
        const BoundSql b = bindTokens(kNameTok + QStringLiteral(" ") + kPartTok, args("TABLE"));
        EXPECT_EQ(b.sql, QStringLiteral("? ''"));
        EXPECT_EQ(b.params.size(), 1);
    }
    {   // a value standing twice is bound twice, with two header lines
        const BoundSql b = bindTokens(kOwnerTok + QStringLiteral(",") + kOwnerTok, args("TABLE"));
        EXPECT_EQ(b.sql, QStringLiteral("?,?"));
        EXPECT_EQ(b.params.size(), 2);
        // The header follows the parameters and not the distinct names, so a doubled value shows
        // up in the log as two lines.
        EXPECT_EQ(b.headerLines.count(QStringLiteral("-- OWNER")), 2);
    }
    {   // owner equal to the name: each token keeps its own value
        const BoundSql b = bindTokens(kOwnerTok + QStringLiteral(" ") + kNameTok, args("TABLE", "EMP", "EMP"));
        EXPECT_EQ(b.headerLines, QStringLiteral("-- OWNER : 'EMP'\r\n-- TNAME : 'EMP'\r\n"));
    }
    {   // a quote in a name is a value, never statement text; the log doubles it
        const BoundSql b = bindTokens(QStringLiteral("X = ") + kNameTok, args("TABLE", "SCOTT", "O'NEIL"));
        EXPECT_EQ(b.sql, QStringLiteral("X = ?"));
        EXPECT_EQ(b.params[0].value.toString(), QStringLiteral("O'NEIL"));
        EXPECT_EQ(b.logText, QStringLiteral("X = 'O''NEIL'"));
    }
    {   // an owner equal to a literal of the text ('NONE') leaves that literal alone
        const BoundSql b = bindTokens(QStringLiteral("DECODE(T, 'NONE','0') ") + kOwnerTok, args("INDEX", "NONE"));
        // Values go in at token positions; nothing searches the text for the owner's value. A
        // replacement by value would have hit 'NONE' here.
        EXPECT_EQ(b.sql, QStringLiteral("DECODE(T, 'NONE','0') ?"));
        EXPECT_EQ(b.params.size(), 1);
    }
    {   // the cluster's DB-link slot goes; a "@@" inside a value stays in the value
        const BoundSql b = bindTokens(QStringLiteral("FROM DBA_CLUSTERS@@ D1 WHERE ") + kNameTok, args("CLUSTER", "S", "C@@1"));
        EXPECT_EQ(b.sql, QStringLiteral("FROM DBA_CLUSTERS D1 WHERE ?"));
        // Two kinds of @@ meet in this text: the one behind DBA_CLUSTERS belongs to the template
        // and goes, the one in C@@1 came with the name and stays.
        EXPECT_EQ(b.logText, QStringLiteral("FROM DBA_CLUSTERS D1 WHERE 'C@@1'"));
    }
    {   // a blank owner stays a literal
        const BoundSql b = bindTokens(kOwnerTok, args("TABLE", "  "));
        EXPECT_EQ(b.sql, QStringLiteral("'  '"));
        // No marker and no parameter, so the two still match at zero.
        EXPECT_TRUE(b.params.isEmpty());
    }
}

// The builders return templates: the tokens are still in the text, and filling them is left to
// bindTokens.
TEST(ObjQueries, IndexFormCGoldenAndTibero)
{
    const ObjArgs a = args("IDX_PARTITION", "SCOTT", "EMP_X1", "P01");
    EXPECT_EQ(indexObjectQuery(a, ctx("11")),
              QStringLiteral("SELECT  /*+ DRIVING_SITE(D) */  *  \r\nFROM DBA_IND_PARTITIONS D \r\n"
                             "WHERE INDEX_OWNER = @@OWNER@@  AND INDEX_NAME = @@TNAME@@  AND PARTITION_NAME = @@PNAME@@"));
    // Tibero names the owner column of this view OWNER where Oracle has INDEX_OWNER; the rest of
    // the statement is the same.
    EXPECT_EQ(indexObjectQuery(a, ctx("6", "TIBERO")),
              QStringLiteral("SELECT  /*+ DRIVING_SITE(D) */  *  \r\nFROM DBA_IND_PARTITIONS D \r\n"
                             "WHERE OWNER = @@OWNER@@  AND INDEX_NAME = @@TNAME@@  AND PARTITION_NAME = @@PNAME@@"));
}

// A column that a server version does not have would make the whole statement fail, so each
// builder leaves such pieces out below a certain version.
TEST(ObjQueries, VersionPiecesOfIndexAndTableQueries)
{
    // The flags show the thresholds: comp and tabCols start at 9, hist at 10 and vis at 11. An
    // empty or unreadable version is treated like 11 and gets every piece.
    const struct { const char* major; bool vis, comp, hist, tabCols; } cases[] = {
        {"8", false, false, false, false}, {"9", false, true, false, true}, {"10", false, true, true, true},
        {"11", true, true, true, true},    {"", true, true, true, true},    {"x", true, true, true, true},
    };
    for (const auto& c : cases) {
        const QString formA = indexObjectQuery(args("INDEX"), ctx(c.major));
        EXPECT_EQ(formA.contains(QLatin1String("  D.VISIBILITY, \r\n")), c.vis) << c.major;
        EXPECT_EQ(formA.contains(QLatin1String("  D.COMPRESSION, \r\n")), c.comp) << c.major;
        const QString cols = indexColumnQuery(args("INDEX"), ctx(c.major));
        EXPECT_EQ(cols.contains(QLatin1String("  D2.HISTOGRAM,  \r\n")), c.hist) << c.major;
        EXPECT_EQ(cols.contains(QLatin1String("FROM DBA_IND_COLUMNS D1, DBA_TAB_COLS D2 \r\n")), c.tabCols) << c.major;
        const QString table = tableObjectQuery(args("TABLE"), ctx(c.major));
        EXPECT_EQ(table.contains(QLatin1String("COMPRESSION, \r\n")), c.comp) << c.major;
        // COMPRESS_FOR starts at the same version as index visibility, so the vis flag serves for
        // both.
        EXPECT_EQ(table.contains(QLatin1String("COMPRESS_FOR")), c.vis) << c.major;
        // STATTYPE_LOCKED shares its threshold, 10, with the histogram columns.
        EXPECT_EQ(table.contains(QLatin1String("STATTYPE_LOCKED")), c.hist) << c.major;
        const QString list = indexListQuery(args("TABLE"), ctx(c.major));
        EXPECT_EQ(list.contains(QLatin1String("  D.VISIBILITY, ")), c.vis) << c.major;
        const QString tcols = tableColumnQuery(args("TABLE"), ctx(c.major));
        EXPECT_EQ(tcols.contains(QLatin1String("D.HISTOGRAM, ")), c.hist) << c.major;
        // The "--" belongs to the statement and turns the column name behind it into an SQL
        // comment, so rows are not sorted by name. From 9 on, hidden and virtual columns come
        // first in the sort order.
        EXPECT_EQ(tcols.endsWith(c.tabCols ? QLatin1String("ORDER BY D.HIDDEN_COLUMN DESC, D.VIRTUAL_COLUMN DESC, D.COLUMN_ID --, D.COLUMN_NAME ")
                                           : QLatin1String("ORDER BY D.COLUMN_ID--, D.COLUMN_NAME ")),
                  true)
            << c.major;
    }
    // COMPRESSION of form A is Oracle's only
    EXPECT_FALSE(indexObjectQuery(args("INDEX", "S", "I"), ctx("11", "")).contains(QLatin1String("D.COMPRESSION")));
}

TEST(ObjQueries, IndexColumnQueryOfAPartition)
{
    // With a partition given, the column statistics come from a further view, joined as D3.
    const QString q = indexColumnQuery(args("IDX_PARTITION", "SCOTT", "EMP_X1", "P01"), ctx("11"));
    EXPECT_TRUE(q.contains(QLatin1String("  D3.HISTOGRAM,  \r\n")));
    EXPECT_TRUE(q.contains(QLatin1String("  TO_CHAR(D2.NUM_DISTINCT,'999,999,999,999')  \"DISTINCT\", ")));
    EXPECT_TRUE(q.contains(QLatin1String("  D3.NUM_NULLS, D3.NUM_DISTINCT, \r\n")));
    EXPECT_TRUE(q.contains(QLatin1String("    , DBA_PART_COL_STATISTICS D3 \r\n")));
    // The (+) keeps this an outer join: a column without statistics for the partition still
    // appears, with empty figures.
    EXPECT_TRUE(q.contains(QStringLiteral("  AND D3.PARTITION_NAME(+) = @@PNAME@@ \r\n")));
    EXPECT_TRUE(q.endsWith(QLatin1String("ORDER BY COLUMN_POSITION")));
    // For a whole index the extra view must not appear at all, not even in the FROM list.
    const QString whole = indexColumnQuery(args("INDEX"), ctx("11"));
    EXPECT_FALSE(whole.contains(QLatin1String("D3")));
}

TEST(ObjQueries, TableQueriesShapes)
{
    // The @@ behind DBA_CLUSTERS is part of the template at this stage and is removed later by
    // bindTokens.
    const QString cl = tableObjectQuery(args("CLUSTER", "S", "C1"), ctx("11"));
    EXPECT_EQ(cl, QStringLiteral("SELECT * FROM DBA_CLUSTERS@@ D1 \r\nWHERE OWNER LIKE @@OWNER@@ \r\n  AND CLUSTER_NAME = @@TNAME@@"));
    // the cluster keeps its text on Tibero
    EXPECT_EQ(tableObjectQuery(args("CLUSTER", "S", "C1"), ctx("6", "TIBERO")), cl);
    const QString t = tableObjectQuery(args("TABLE"), ctx("11"));
    EXPECT_EQ(t.count(QLatin1String("  TABLESPACE_NAME, \r\n")), 2);
    EXPECT_TRUE(t.endsWith(QLatin1String("WHERE OWNER LIKE @@OWNER@@ \r\n  AND TABLE_NAME = @@TNAME@@")));
    const QString part = tableObjectQuery(args("TAB_PARTITION", "S", "T", "P1"), ctx("11"));
    EXPECT_TRUE(part.endsWith(QLatin1String("FROM DBA_TAB_PARTITIONS D \r\nWHERE TABLE_OWNER = @@OWNER@@  AND TABLE_NAME = @@TNAME@@\r\n  AND PARTITION_NAME = @@PNAME@@")));
    // Both kinds describe a table as a whole, so they share one statement; a kind naming a single
    // partition has its own, as above.
    EXPECT_EQ(tableObjectQuery(args("TABLE SUBPARTITION"), ctx("11")), tableObjectQuery(args("PART_TABLE"), ctx("11")));
    // The partition's column statistics come from the partition; others read the column view itself
    const QString pc = tableColumnQuery(args("TAB_PARTITION", "S", "T", "P1"), ctx("11"));
    EXPECT_TRUE(pc.contains(QLatin1String(", DBA_PART_COL_STATISTICS C \r\n")));
    EXPECT_TRUE(pc.contains(QLatin1String("  AND C.PARTITION_NAME = @@PNAME@@ \r\n")));
    const QString tc = tableColumnQuery(args("TABLE"), ctx("11"));
    EXPECT_FALSE(tc.contains(QLatin1String("C.NUM")));
    EXPECT_TRUE(tc.contains(QLatin1String("TO_CHAR(D.NUM_DISTINCT")));
    // An empty text means that there is no such query for this kind: the index list belongs to the
    // table and not to one of its partitions.
    EXPECT_TRUE(indexListQuery(args("TAB_PARTITION"), ctx("11")).isEmpty());
    const QString il = indexListQuery(args("TABLE"), ctx("11"));
    EXPECT_EQ(il.count(QLatin1String("  D.DEGREE, ")), 2);
    // The closing ORDER BY is commented out within the statement, so the text ends in an SQL
    // comment and nothing may be appended on the same line.
    EXPECT_TRUE(il.endsWith(QLatin1String("D.INDEX_NAME)  --ORDER BY D.INDEX_NAME  ")));
}

// An Oracle DATE is stored in seven bytes: century and year with 100 added, month and day as they
// are, and hour, minute and second with 1 added.
TEST(ObjQueries, DateDecodeYears)
{
    const QString e = dateDecode(QStringLiteral("C.LOW_VALUE"));
    // (120 - 100) * 100 + (124 - 100) gives 2024, and the time bytes 10, 6 and 1 give 9, 5 and 0.
    // Numbers are not padded, so the result is 9:5:0.
    EXPECT_EQ(evalDate(e, {120, 124, 3, 7, 10, 6, 1}), QStringLiteral("2024-3-7 9:5:0"));
    // A year before 2000 has century byte 119: 19 * 100 + 99 is 1999. The highest time bytes, 24,
    // 60 and 60, must come out as 23:59:59.
    EXPECT_EQ(evalDate(e, {119, 199, 12, 31, 24, 60, 60}), QStringLiteral("1999-12-31 23:59:59"));
    // The same in hexadecimal, as a dump shows it: 0x78 and 0x71 are 120 and 113, which is 2013,
    // and 0x0B, 0x15 and 0x1F are 11, 21 and 31, each less 1.
    EXPECT_EQ(evalDate(e, {0x78, 0x71, 5, 7, 0x0B, 0x15, 0x1F}), QStringLiteral("2013-5-7 10:20:30"));
}

TEST(ObjQueries, DispatchByKind)
{
    test::MessageTrap trap;
    // Kinds are compared with their case, so "index" and "Table" are as unknown as SEQUENCE. The
    // answer still has three entries, all empty, and callers can index it without a check.
    for (const char* k : {"SEQUENCE", "index", "Table"})
        EXPECT_EQ(fullFillQueries(args(k), ctx("11")), QStringList({QString(), QString(), QString()})) << k;
    const QStringList idx = fullFillQueries(args("INDEX SUBPARTITION"), ctx("11"));
    EXPECT_EQ(idx[0], indexObjectQuery(args("PART_INDEX"), ctx("11")));
    // The third entry is the index list, which an index window has no use for.
    EXPECT_TRUE(idx[2].isEmpty());
    EXPECT_TRUE(trap.texts.isEmpty());
}

// The templates are chosen by group, name and number. Placeholders in the list are replaced by
// bind tokens, which is why the results still contain @@OWNER@@ and @@TNAME@@ for bindTokens to
// find.
TEST(mdSQL, GetTBSQLTemplatesAndMessages)
{
    test::MessageTrap trap;
    const QueryCtx c = ctx("6", "TIBERO");
    const auto ph = placeholders(args("PART_TABLE", "SCOTT", "EMP"));
    const QString v1 = mdSQL::f_GetTBSQL("INDEX", "OBJINFO2", 1, ph, {}, c);
    // For this template the number makes no difference, so 7 has to give the same text as 1.
    EXPECT_EQ(mdSQL::f_GetTBSQL("INDEX", "OBJINFO2", 7, ph, {}, c), v1);
    EXPECT_TRUE(v1.contains(QLatin1String("WHERE INDEX_OWNER LIKE @@OWNER@@ \r\n  AND INDEX_NAME = @@TNAME@@ \r\n")));
    EXPECT_TRUE(v1.endsWith(QLatin1String("ORDER BY COLUMN_POSITION\r\n")));
    EXPECT_TRUE(trap.texts.isEmpty());
    // Number 4 has no template. Two messages follow in this order, the first from the finisher for
    // its empty input and the second from the lookup for its empty result.
    EXPECT_TRUE(mdSQL::f_GetTBSQL("TABLE", "OBJINFO1", 4, ph, {}, c).isEmpty());
    EXPECT_EQ(trap.texts, QStringList({QStringLiteral("[mdProc.f_MakeTBSQL] 처리할 SQL이 없습니다."),
                                       QStringLiteral("수행할 적절한 SQL이 생성되지 않았습니다. (f_GetTBSQL)")}));
    const QString t1 = mdSQL::f_GetTBSQL("TABLE", "OBJINFO1", 1, ph, {}, c);
    EXPECT_TRUE(t1.endsWith(QLatin1String("WHERE OWNER LIKE @@OWNER@@ \r\n  AND TABLE_NAME = @@TNAME@@")));
    EXPECT_TRUE(mdSQL::f_GetTBSQL("TABLE", "OBJINFO3", 1, ph, {}, c).endsWith(QLatin1String("--ORDER BY D.INDEX_NAME  ")));
    // a placeholder missing from the list stays unfilled; the finisher leaves its bare name
    const QString p3 = mdSQL::f_GetTBSQL("TABLE", "OBJINFO1", 3, {{QStringLiteral("@@OWNER@@"), QStringLiteral("S")}}, {}, c);
    EXPECT_TRUE(p3.endsWith(QLatin1String("  AND TABLE_NAME = 'OBJNAME' \r\n  AND PARTITION_NAME = 'PARTNAME'")));
}

// The object kind, passed separately from the placeholders, selects the view: the table's LOBs,
// their partitions or their subpartitions.
TEST(mdSQL, LobTemplateForms)
{
    test::MessageTrap trap;
    QueryCtx c = ctx("10", "TIBERO");
    const auto ph = placeholders(args("TABLE"));
    const QString plain = mdSQL::f_GetTBSQL("ETC", "OBJINFO6", 1, ph, QStringLiteral("TAB_PARTITION"), c);
    EXPECT_TRUE(plain.contains(QLatin1String("FROM DBA_LOBS D1\r\n")));
    EXPECT_EQ(plain.count(QLatin1String("PARTITIONED")), 2);
    // On Tibero the Oracle version gates pass, so a "9" still gets the second PARTITIONED.
    c.facts.majorVer = QStringLiteral("9");
    EXPECT_EQ(mdSQL::f_GetTBSQL("ETC", "OBJINFO6", 1, ph, QStringLiteral("TABLE"), c).count(QLatin1String("PARTITIONED")), 2);
    EXPECT_TRUE(mdSQL::f_GetTBSQL("ETC", "OBJINFO6", 1, ph, QStringLiteral("PART_TABLE"), c)
                    .endsWith(QLatin1String("ORDER BY LOB_NAME, PARTITION_NAME, PARTITION_NO\r\n")));
    // A subpartitioned table is recognised by this flag of the context.
    c.subYN = QStringLiteral("YES");
    EXPECT_TRUE(mdSQL::f_GetTBSQL("ETC", "OBJINFO6", 1, ph, QStringLiteral("TABLE SUBPARTITION"), c)
                    .contains(QLatin1String("FROM DBA_LOB_SUBPARTITIONS D1\r\n")));
}

// Runs the finisher on small texts: gate marks and the inst_id mark vanish, names are rewritten
// for Tibero, and any @@ still left is dropped.
TEST(mdSQL, MakeTBSQLFinisher)
{
    test::MessageTrap trap;
    app::DbFacts f;
    f.instNo = QStringLiteral("2");
    // The version decides over _APM_: 6, 106 and an empty version turn it into _TPR_, while 5 and
    // 105 leave it. A three-digit version thus counts like its last digit here. The lower-case
    // _apm_ and v# show that case is ignored, and the instance number 2 fills @@instid@@ together
    // with its equals sign.
    const struct { const char* major; const char* in; const char* out; } cases[] = {
        {"6", "A##1%%##6%%B##inst_id##C", "ABC"},
        {"6", "INST_ID @@instid@@", "INST_ID = 2"},
        {"6", "FROM _apm_X, v#SQL", "FROM _TPR_X, V$SQL"},
        {"106", "_APM_", "_TPR_"},
        {"5", "_APM_", "_APM_"},
        {"105", "_APM_", "_APM_"},
        {"", "_APM_", "_TPR_"},
        {"6", "A@@B", "AB"},
    };
    for (const auto& c : cases) {
        f.majorVer = QString::fromUtf8(c.major);
        EXPECT_EQ(mdSQL::f_MakeTBSQL(QString::fromUtf8(c.in), true, f), QString::fromUtf8(c.out)) << c.in << " " << c.major;
    }
    // With the flag off, an empty text comes back empty and without a message.
    EXPECT_TRUE(mdSQL::f_MakeTBSQL({}, false, f).isEmpty());
    EXPECT_TRUE(trap.texts.isEmpty());
}

// The name contains everything that the finisher would rewrite: V#, _APM_ and @@. It has to reach
// the parameter unchanged, which works because the finisher sees the template with tokens and the
// value is bound afterwards.
TEST(mdSQL, ValuesNeverPassTheFinisher)
{
    test::MessageTrap trap;
    ObjArgs a = args("TABLE", "SYS", "V#_APM_@@X");
    QueryCtx c = ctx("6", "TIBERO");
    const QString q = tableObjectQuery(a, c);
    const BoundSql b = bindTokens(q, a);
    EXPECT_EQ(b.params.size(), 2);
    EXPECT_EQ(b.params[1].value.toString(), QStringLiteral("V#_APM_@@X"));
    EXPECT_FALSE(b.sql.contains(QLatin1String("V#")));
}

// Each case gives a minimum for Oracle and one for Tibero, and the one for the connected type
// counts. A 0 sets no minimum, so Tibero 6 passes the pair 11 and 0. Tibero 106 is compared as 6
// and 105 as 5. A version that cannot be read passes, so it never hides a newer feature.
TEST(VersionGate, OracleTiberoAndUnreadable)
{
    const struct { const char* type; const char* major; int ora; int tb; bool pass; } cases[] = {
        {"ORACLE", "10", 10, 0, true}, {"ORACLE", "9", 10, 0, false}, {"ORACLE", "", 11, 0, true},
        {"ORACLE", "x", 11, 0, true},  {"TIBERO", "6", 11, 0, true},  {"TIBERO", "106", 0, 6, true},
        {"TIBERO", "6", 0, 6, true},   {"TIBERO", "105", 0, 6, false}, {"TIBERO", "5", 11, 6, false},
    };
    for (const auto& c : cases) {
        app::DbFacts f;
        f.dbType = QString::fromUtf8(c.type);
        f.majorVer = QString::fromUtf8(c.major);
        EXPECT_EQ(app::versionAtLeast(f, c.ora, c.tb), c.pass) << c.type << " " << c.major;
    }
}
