/*
 * Checks the text of the Oracle and Tibero dictionary queries, and a few dialog and help texts,
 * that the objinfo functions build. No statement is run here: a case sets up small inputs, calls a
 * builder, and compares the returned string in full, by fragment or by line index. The helpers in
 * the unnamed namespace supply the inputs and put expected text into CRLF form. Segment and LOB
 * queries mostly carry @@TNAME@@ and @@OWNER@@ tokens, which bindTokens later turns into
 * parameters, while the button queries carry their values as quoted literals. Because the strings
 * are compared exactly, blanks and line breaks count as much as the SQL itself.
 */
#include "objinfo/ButtonQueries.h"
#include "objinfo/ObjQueries.h"
#include "objinfo/SegQueries.h"
#include "objinfo/TiberoTemplates.h"

#include "MessageTrap.h"
#include "QtPrint.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

using namespace objinfo;

namespace {

// Builds the database description the builders branch on. The version text is derived from the
// major number, so "11" gives "11.2.0.4.0" and "6" gives "6.2.0.4.0", for Tibero as well as for
// Oracle. QLatin1String limits the arguments to Latin-1 text.
app::DbFacts facts(const char* type, const char* major)
{
    // Fields not set below keep whatever defaults DbFacts gives them, so a test that depends on
    // another field has to set it on the returned copy.
    app::DbFacts f;
    f.dbType = QLatin1String(type);
    f.majorVer = QLatin1String(major);
    f.verText = QLatin1String(major) + QStringLiteral(".2.0.4.0");
    return f;
}

// Wraps facts() with the subpartition flag. The default "NO" suits plain and singly partitioned
// objects; cases for subpartitioned objects pass "YES" together with a SUBPARTITION kind.
QueryCtx ctx(const char* type, const char* major, const char* subYN = "NO")
{
    QueryCtx c;
    c.facts = facts(type, major);
    c.subYN = QLatin1String(subYN);
    return c;
}

// The initializer is positional, so it follows the field order of ObjArgs. Swapping two string
// fields in that struct would still compile and silently change what these tests ask for. The kind
// is the one value that varies; a test needing another owner or name edits the returned copy.
ObjArgs args(const char* kind)
{
    return {QStringLiteral("SCOTT"), QStringLiteral("SALES"), QLatin1String(kind), {}, {}, QStringLiteral("SCOTT")};
}

// Splits on CRLF and keeps empty pieces, so indexes in the tests count from 0 and include blank
// lines. A text that ends in CRLF gives one extra empty piece at the end: "a\r\nb\r\n" has three.
QStringList lines(const QString& s) { return s.split(QStringLiteral("\r\n")); }

// Puts CRLF after every line, the last one included. When a builder leaves its final line open,
// the expected value has to append that line separately, as the partition key test does.
QString joined(std::initializer_list<const char*> ls)
{
    QString s;
    // Decoded as UTF-8, not Latin-1, because one of the expected SQL lines holds a Korean literal.
    for (const char* l : ls) s += QString::fromUtf8(l) + QStringLiteral("\r\n");
    return s;
}

} // namespace

// Pins the complete partition listing for a table. The cross join with the two-row V2 doubles the
// detail rows: GB '1' keeps the columns, while GB '2' blanks the grouping columns and puts the
// subtotal label in OWNER, so the outer GROUP BY folds those copies into one total row. Two
// partitions of 10 and 20 MB therefore give rows of 10, 20 and 30 MB. The total has a null
// PART_POSITION, which Oracle sorts last in ascending order.
TEST(SegmentList, PartitionedTableWholeText)
{
    const QString sql = segmentListQuery(args("PART_TABLE"), ctx("ORACLE", "11"));
    // Trailing blanks and double spaces belong to the expected value. An editor that trims or
    // reflows these literals breaks the comparison although the SQL would mean the same.
    const QString expected = joined({
        "SELECT  ", "  OWNER,  ", "  SEGMENT_NAME,  ", "  PARTITION_NAME, ", "  PART_POSITION, ", "  OBJECT_ID, ",
        "  SEGMENT_TYPE, ", "  TABLESPACE_NAME, ", "  \"EXTENT_TYPE-SSM\", CREATED, LAST_DDL_TIME, -- LOGGING, ",
        "  SUM(EXTENTS) EXTENTS, ", "  SUM(BLOCKS) BLOCKS, ", "  SUM(BYTES) BYTES, ", "  SUM(MB) MB, ", "  SUM(GB) GB  ",
        "  ,OBJECT_ID ", "FROM ( ", "        SELECT  /*+ DRIVING_SITE(D1) */ ",
        "        DECODE(V2.GB,'1',OWNER,'2','소 계') OWNER, ", "        DECODE(V2.GB,'1',SEGMENT_NAME) SEGMENT_NAME, ",
        "        DECODE(V2.GB,'1',PARTITION_NAME) PARTITION_NAME, ", "        DECODE(V2.GB,'1',PART_POSITION) PART_POSITION, ",
        "        DECODE(V2.GB,'1',SEGMENT_TYPE) SEGMENT_TYPE, ", "        DECODE(V2.GB,'1',TABLESPACE_NAME) TABLESPACE_NAME, ",
        "        DECODE(V2.GB,'1',OBJECT_ID) OBJECT_ID,  ",
        "        DECODE(V2.GB,'1',(SELECT EXTENT_MANAGEMENT||'_'||ALLOCATION_TYPE||'-'||SEGMENT_SPACE_MANAGEMENT FROM DBA_TABLESPACES D1 WHERE TABLESPACE_NAME = V1.TABLESPACE_NAME AND ROWNUM =1)) \"EXTENT_TYPE-SSM\", ",
        "        DECODE(V2.GB,'1',CREATED) CREATED, DECODE(V2.GB,'1',LAST_DDL_TIME) LAST_DDL_TIME, EXTENTS, BLOCKS, ",
        "        DECODE(V2.GB,'1',BYTES) BYTES, ", "        -- DECODE(V2.GB,'1',LOGGING) LOGGING, ", "        V1.MB, V1.GB ",
        "        FROM ( ", "        SELECT /*+ DRIVING_SITE(B) NO_MERGE(B) NO_MERGE(A) NO_MERGE(C) USE_HASH(A B C)  */ A.OWNER, ",
        "          SEGMENT_NAME, ", "          B.PARTITION_NAME, ", "          PART_POSITION, ", "          SEGMENT_TYPE, ",
        "          B.TABLESPACE_NAME, ", "          OBJECT_TYPE, ", "          CREATED, LAST_DDL_TIME, ", "          EXTENTS, ",
        "          BLOCKS, ", "          BYTES, ", "          OBJECT_ID, ", "          --LOGGING, ",
        "          ROUND(BYTES/1024/1024, 2) MB, ", "          ROUND(BYTES/1024/1024/1024, 2) GB  ",
        "        FROM DBA_SEGMENTS A,-- DBA_OBJECTS C, ",
        "        (SELECT OWNER, OBJECT_NAME, SUBOBJECT_NAME, OBJECT_TYPE, TO_CHAR(C.CREATED, 'YYMMDD-HH24MISS') CREATED, TO_CHAR(C.LAST_DDL_TIME, 'YYMMDD-HH24MISS') LAST_DDL_TIME, OBJECT_ID ",
        "         FROM DBA_OBJECTS C ", "         WHERE OBJECT_NAME = @@TNAME@@ ", "           AND OWNER LIKE @@OWNER@@ ",
        "           ) C, ",
        "        (SELECT  /*+ DRIVING_SITE(D) */ TABLE_NAME, PARTITION_NAME, PARTITION_POSITION PART_POSITION, LOGGING, TABLESPACE_NAME ",
        "         FROM DBA_TAB_PARTITIONS D ", "        WHERE TABLE_NAME = @@TNAME@@ AND TABLE_OWNER = @@OWNER@@) B ",
        "         WHERE A.PARTITION_NAME = B.PARTITION_NAME(+) ", "           AND A.OWNER = C.OWNER ",
        "           AND A.SEGMENT_NAME = C.OBJECT_NAME ", "           AND B.PARTITION_NAME = C.SUBOBJECT_NAME ",
        "           AND SEGMENT_NAME = @@TNAME@@ ", "           AND A.OWNER LIKE @@OWNER@@) V1, ",
        "        (SELECT '1' GB FROM SYS.DUAL UNION ALL SELECT '2' FROM SYS.DUAL) V2 ) ",
        "GROUP BY OWNER, SEGMENT_NAME, PARTITION_NAME, SEGMENT_TYPE, TABLESPACE_NAME, PART_POSITION, \"EXTENT_TYPE-SSM\", CREATED, LAST_DDL_TIME, OBJECT_ID ",
        "ORDER BY PART_POSITION "});
    EXPECT_EQ(sql, expected);
    // Bound, the values leave the text and '소 계' and the other literals stay.
    const BoundSql b = bindTokens(sql, args("PART_TABLE"));
    EXPECT_FALSE(b.sql.contains(QLatin1String("SCOTT")));
    // The count is per occurrence, not per distinct token: the text holds @@TNAME@@ three times
    // and @@OWNER@@ three times, hence six parameters. Adding or removing a filter in the query
    // changes this number.
    EXPECT_EQ(b.params.size(), 6);
    EXPECT_TRUE(b.sql.contains(QStringLiteral("'2','소 계'")));
}

// The four partition sources, each with its grouping and order, and the Tibero rewrite
TEST(SegmentList, PartitionSourcesAndTiberoRewrite)
{
    // One partition source per row: the kind and flag passed in, the lines of inline view B up to
    // its join condition, and the two closing lines of the statement.
    struct Case {
        const char* kind;
        const char* subYN;
        QStringList source;
        const char* group;
        const char* order;
    };
    // The join condition belongs to the source because it differs by level. In DBA_SEGMENTS the
    // PARTITION_NAME column holds the subpartition name for subpartition segments, so those cases
    // match it with SUBPART_NAME, while the partitioned index matches it with PARTITION_NAME. The
    // index cases also group by STATUS, which their sources provide.
    const QList<Case> cases = {
        {"TABLE SUBPARTITION", "YES",
         {"        (SELECT  /*+ DRIVING_SITE(D1) */ D1.TABLE_NAME, D2.PARTITION_NAME, D1.PARTITION_POSITION PART_POSITION,",
          "               D2.SUBPARTITION_NAME SUBPART_NAME, D2.SUBPARTITION_POSITION SUBPART_POSITION, D2.TABLESPACE_NAME ",
          "        FROM DBA_TAB_PARTITIONS D1, DBA_TAB_SUBPARTITIONS  D2",
          "        WHERE D1.TABLE_NAME = @@TNAME@@ AND D1.TABLE_OWNER = @@OWNER@@ AND D1.TABLE_OWNER = D2.TABLE_OWNER",
          "        AND D1.TABLE_NAME = D2.TABLE_NAME AND D1.PARTITION_NAME = D2.PARTITION_NAME ", "        ) B ",
          "         WHERE A.PARTITION_NAME = B.SUBPART_NAME "},
         "GROUP BY OWNER, SEGMENT_NAME, PARTITION_NAME, OBJECT_ID, SEGMENT_TYPE, TABLESPACE_NAME, PART_POSITION, \"EXTENT_TYPE-SSM\", CREATED, LAST_DDL_TIME ",
         "ORDER BY 5, 6 "},
        {"PART_INDEX", "NO",
         {"        (SELECT  /*+ DRIVING_SITE(D) */ INDEX_NAME, PARTITION_NAME, PARTITION_POSITION PART_POSITION, STATUS, LOGGING, TABLESPACE_NAME ",
          "         FROM DBA_IND_PARTITIONS D ", "        WHERE INDEX_NAME = @@TNAME@@ AND INDEX_OWNER = @@OWNER@@) B ",
          "         WHERE A.PARTITION_NAME = B.PARTITION_NAME "},
         "GROUP BY OWNER, SEGMENT_NAME, PARTITION_NAME, SEGMENT_TYPE, TABLESPACE_NAME, STATUS, PART_POSITION, \"EXTENT_TYPE-SSM\", CREATED, LAST_DDL_TIME, OBJECT_ID ",
         "ORDER BY PART_POSITION "},
        {"INDEX SUBPARTITION", "YES",
         {"        (SELECT  /*+ DRIVING_SITE(D1) */ D1.INDEX_NAME, D2.PARTITION_NAME, D1.PARTITION_POSITION PART_POSITION,",
          "               D2.SUBPARTITION_NAME SUBPART_NAME, D2.SUBPARTITION_POSITION SUBPART_POSITION, D2.TABLESPACE_NAME, D2.STATUS",
          "        FROM DBA_IND_PARTITIONS D1, DBA_IND_SUBPARTITIONS D2",
          "        WHERE D1.INDEX_NAME = @@TNAME@@ AND D1.INDEX_OWNER = @@OWNER@@ AND D1.INDEX_NAME = D2.INDEX_NAME ",
          "        AND D1.INDEX_OWNER = D2.INDEX_OWNER AND D1.PARTITION_NAME = D2.PARTITION_NAME ", "        ) B ",
          "         WHERE A.PARTITION_NAME = B.SUBPART_NAME "},
         "GROUP BY OWNER, SEGMENT_NAME, PARTITION_NAME, OBJECT_ID, SEGMENT_TYPE, TABLESPACE_NAME, STATUS, PART_POSITION, \"EXTENT_TYPE-SSM\", CREATED, LAST_DDL_TIME ",
         "ORDER BY 5, 6 "},
    };
    for (const Case& k : cases) {
        const QString sql = segmentListQuery(args(k.kind), ctx("ORACLE", "11", k.subYN));
        // The source lines are joined into one block before the search, so they must appear next
        // to each other and in this order. Looking for them one by one would miss a line slipped
        // in between.
        EXPECT_TRUE(sql.contains(k.source.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))) << k.kind << "\n" << qPrintable(sql);
        // endsWith fixes the grouping and the order as the last two lines, each closed by CRLF, so
        // nothing may follow the ORDER BY.
        EXPECT_TRUE(sql.endsWith(QString::fromUtf8(k.group) + QStringLiteral("\r\n") + QString::fromUtf8(k.order) + QStringLiteral("\r\n")))
            << k.kind;
        const bool sub = QLatin1String(k.subYN) == QLatin1String("YES");
        // Comparing two booleans tests both directions at once: the SUBPART_NAME column has to be
        // there when the flag is YES and must be absent when it is NO.
        EXPECT_EQ(sql.contains(QLatin1String("DECODE(V2.GB,'1',SUBPART_NAME) SUBPART_NAME")), sub) << k.kind;
        // STATUS is expected for PART_INDEX and INDEX SUBPARTITION, whose names contain INDEX, and
        // not for TABLE SUBPARTITION, whose source selects no such column.
        EXPECT_EQ(sql.contains(QLatin1String("  STATUS, \r\n")), QLatin1String(k.kind).contains(QLatin1String("INDEX")));
    }
    // Tibero: plain substring replacements of the Oracle text
    const QString tb = segmentListQuery(args("TABLE SUBPARTITION"), ctx("TIBERO", "6", "YES"));
    // The Oracle text is the starting point for recomputing the Tibero text below, so the two
    // builders' calls must differ in nothing but the context.
    QString ora = segmentListQuery(args("TABLE SUBPARTITION"), ctx("ORACLE", "11", "YES"));
    EXPECT_TRUE(tb.contains(QLatin1String("D2.SUBPARTITION_NO SUBPART_POSITION")));
    EXPECT_TRUE(tb.contains(QLatin1String("AND D1.OWNER = @@OWNER@@ AND D1.OWNER = D2.OWNER")));
    EXPECT_TRUE(tb.contains(QLatin1String("SELECT '1' GB FROM DUAL UNION ALL SELECT '2' FROM DUAL")));
    // The replacements work on substrings, so PARTITION_POSITION also matches inside
    // SUBPARTITION_POSITION and turns it into SUBPARTITION_NO. The alias PART_POSITION does not
    // contain that string and survives, which keeps the outer select and its grouping valid. None
    // of the results creates a new match for a later replacement, so their order does not matter.
    ora.replace(QLatin1String("SYS.DUAL"), QLatin1String("DUAL")).replace(QLatin1String("PARTITION_POSITION"), QLatin1String("PARTITION_NO"))
        .replace(QLatin1String("TABLE_OWNER"), QLatin1String("OWNER")).replace(QLatin1String("INDEX_OWNER"), QLatin1String("OWNER"));
    EXPECT_EQ(tb, ora);
    // A single partition has no list
    EXPECT_TRUE(segmentListQuery(args("TAB_PARTITION"), ctx("ORACLE", "11")).isEmpty());
}

// Covers the listing for objects that are not handled as partitioned. It has no V2 copy and so no
// total row. An index takes STATUS and LOGGING from DBA_INDEXES, while a table gets an empty
// LOGGING column so that the column name remains. The context varies by version and database to
// show which parts of the text depend on them.
TEST(SegmentList, ObjectFormByKindAndVersion)
{
    const QString idx9 = segmentListQuery(args("INDEX"), ctx("ORACLE", "9"));
    // The NVL pair near the end makes a plain object match itself: both PARTITION_NAME and
    // SUBOBJECT_NAME are null then, and null = null is not true in SQL. Replacing both with '1'
    // lets the row through, and named partitions still match by name.
    const QString expected = joined({
        "SELECT  /*+ DRIVING_SITE(D) FIRST_ROWS */ D.OWNER,", "  SEGMENT_NAME,", "  PARTITION_NAME,", "  SEGMENT_TYPE,",
        "  D.TABLESPACE_NAME,", "  STATUS,", "  LOGGING,",
        "  (SELECT  /*+ DRIVING_SITE(D1) */ EXTENT_MANAGEMENT||'_'||ALLOCATION_TYPE||'-'||SEGMENT_SPACE_MANAGEMENT ",
        "FROM DBA_TABLESPACES D1 WHERE TABLESPACE_NAME = D.TABLESPACE_NAME AND ROWNUM =1) \"EXTENT_TYPE-SSM\", ",
        "  OBJECT_TYPE, CREATED, LAST_DDL_TIME, ", "  EXTENTS, ", "  BLOCKS,", "  BYTES,", "  LOGGING,",
        "  ROUND(BYTES/1024/1024, 2) MB,", "  ROUND(BYTES/1024/1024/1024, 2) GB ", "From DBA_SEGMENTS D, ",
        "        (SELECT OWNER, OBJECT_NAME, SUBOBJECT_NAME, OBJECT_TYPE, TO_CHAR(C.CREATED, 'YYMMDD-HH24MISS') CREATED, TO_CHAR(C.LAST_DDL_TIME, 'YYMMDD-HH24MISS') LAST_DDL_TIME ",
        "         FROM DBA_OBJECTS C ", "         WHERE OBJECT_NAME = @@TNAME@@ ", "           AND OWNER LIKE @@OWNER@@ ",
        "           ) C ", "     ,DBA_INDEXES I", "WHERE SEGMENT_NAME = @@TNAME@@ ", "  AND D.OWNER = I.OWNER ",
        "  AND D.SEGMENT_NAME = I.INDEX_NAME ", "  AND D.OWNER LIKE @@OWNER@@ ", "  AND D.OWNER = C.OWNER ",
        "  AND D.SEGMENT_NAME = C.OBJECT_NAME ", "  AND NVL(D.PARTITION_NAME, '1') = NVL(C.SUBOBJECT_NAME, '1') ",
        "ORDER BY 1,2,3  "});
    EXPECT_EQ(idx9, expected);
    // For version 8 the tablespace expression is expected to stop at ALLOCATION_TYPE. The version
    // 9 text above goes on with SEGMENT_SPACE_MANAGEMENT under the same column alias.
    const QString idx8 = segmentListQuery(args("INDEX"), ctx("ORACLE", "8"));
    EXPECT_TRUE(idx8.contains(QLatin1String("  (SELECT  /*+ DRIVING_SITE(D1) */ EXTENT_MANAGEMENT||'_'||ALLOCATION_TYPE \r\n")));
    const QString table = segmentListQuery(args("TABLE"), ctx("TIBERO", "6"));
    EXPECT_TRUE(table.contains(QLatin1String("LAST_DDL_TIME, '' LOGGING \r\n")));
    EXPECT_FALSE(table.contains(QLatin1String("DBA_INDEXES")));
    EXPECT_TRUE(table.contains(QLatin1String("SYS")) == false);   // no rewrite on the object form
    // The empty literal survives binding.
    EXPECT_TRUE(bindTokens(table, args("TABLE")).sql.contains(QLatin1String("'' LOGGING")));
}

// Covers the partition key query and how the steps map to result slots. In the checked steps, step
// n fills index n - 1 of the list: 4 fills [3], 5 fills [4] and 6 fills [5].
TEST(SegmentList, PartitionKeysAndSteps)
{
    const QString keys = partKeyQuery(args("PART_TABLE"));
    // The last line is appended outside joined() because the query ends without CRLF. ORDER BY 1
    // sorts on the literal KEY_TYPE, and 'PART_KEY' comes before 'SUBPART_KEY', so the partition
    // columns are listed first and each group follows its column position.
    EXPECT_EQ(keys, joined({"SELECT  /*+ DRIVING_SITE(D1) */ 'PART_KEY' KEY_TYPE, COLUMN_POSITION, COLUMN_NAME, (SELECT COMMENTS FROM DBA_COL_COMMENTS PT WHERE PT.COLUMN_NAME = D1.COLUMN_NAME AND PT.OWNER = D1.OWNER AND PT.TABLE_NAME = D1.NAME) COMMENTS",
                            "FROM DBA_PART_KEY_COLUMNS D1 ", "WHERE NAME = @@TNAME@@ ", "  AND OWNER = @@OWNER@@ ", "UNION ALL ",
                            "SELECT  /*+ DRIVING_SITE(D2) */ 'SUBPART_KEY', COLUMN_POSITION, COLUMN_NAME, (SELECT COMMENTS FROM DBA_COL_COMMENTS PT WHERE PT.COLUMN_NAME = D2.COLUMN_NAME AND PT.OWNER = D2.OWNER AND PT.TABLE_NAME = D2.NAME) COMMENTS",
                            "FROM DBA_SUBPART_KEY_COLUMNS D2", "WHERE NAME = @@TNAME@@ ", "  AND OWNER LIKE @@OWNER@@ "})
                        + QStringLiteral("ORDER BY 1, COLUMN_POSITION "));
    // Joining the returned list without a separator gives an empty string just when no entry has
    // text, so one comparison covers the whole list whatever its length.
    for (int step : {0, 1, 3, 7}) {
        const QStringList t = stepQueries(step, args("PART_TABLE"), ctx("ORACLE", "11"));
        EXPECT_EQ(t.join(QString()), QString()) << step;
    }
    // Indexing with [3] requires the list to have at least four entries, so these three lines
    // depend on slots being present even for steps that leave others empty.
    EXPECT_FALSE(stepQueries(4, args("TABLE"), ctx("ORACLE", "11"))[3].isEmpty());
    EXPECT_FALSE(stepQueries(5, args("TABLE"), ctx("ORACLE", "11"))[4].isEmpty());
    EXPECT_FALSE(stepQueries(6, args("TABLE"), ctx("ORACLE", "11"))[5].isEmpty());
}

// The LOB listing reads one of three views: DBA_LOBS for a plain table, DBA_LOB_PARTITIONS for a
// partitioned one and DBA_LOB_SUBPARTITIONS when the flag is YES. For the plain form, version 9
// has neither extra column line, version 10 has PARTITIONED, and version 11 adds the SECUREFILE
// group after it.
TEST(LobList, ThreeFormsByVersionAndTibero)
{
    const QString plain10 = lobListQuery(args("TABLE"), ctx("ORACLE", "10"));
    // SIZE_MB is a scalar subquery over DBA_SEGMENTS matched on owner and segment name, so a LOB
    // stored in several segments gets their sum and still gives one row.
    EXPECT_EQ(plain10, joined({"SELECT /*+ DRIVING_SITE(D1) */ ", "OWNER, SEGMENT_NAME, COLUMN_NAME,",
                               " (SELECT ROUND(SUM(BYTES)/1024/1024,1) MB ",
                               "FROM DBA_SEGMENTS DS WHERE DS.OWNER = D1.OWNER AND DS.SEGMENT_NAME = D1.SEGMENT_NAME) SIZE_MB, ",
                               "TABLESPACE_NAME, CHUNK, PCTVERSION, INDEX_NAME, CACHE, IN_ROW, LOGGING, RETENTION",
                               "    , PARTITIONED", "FROM DBA_LOBS D1", "WHERE  TABLE_NAME = @@TNAME@@ ", "  AND OWNER = @@OWNER@@ "}));
    const QString plain9 = lobListQuery(args("TABLE"), ctx("ORACLE", "9"));
    EXPECT_FALSE(plain9.contains(QLatin1String("PARTITIONED")));
    EXPECT_FALSE(plain9.contains(QLatin1String("SECUREFILE")));
    const QString plain11 = lobListQuery(args("TABLE"), ctx("ORACLE", "11"));
    EXPECT_TRUE(plain11.contains(QLatin1String("    , PARTITIONED\r\n    , SECUREFILE, ENCRYPT, COMPRESSION, DEDUPLICATION\r\nFROM DBA_LOBS D1")));

    // The owner with a quote shows how the partition form treats tableOwner: it goes into the text
    // as a literal with the quote doubled, O'NE becoming 'O''NE', while the table name in the same
    // WHERE clause stays a token for bindTokens.
    ObjArgs a = args("PART_TABLE");
    a.tableOwner = QStringLiteral("O'NE");
    const QString part = lobListQuery(a, ctx("ORACLE", "11", "NO"));
    EXPECT_TRUE(part.endsWith(joined({"    , SECUREFILE, ENCRYPT, COMPRESSION, DEDUPLICATION", "FROM DBA_LOB_PARTITIONS D1",
                                      "WHERE  TABLE_NAME = @@TNAME@@ ", "  AND TABLE_OWNER = 'O''NE' ",
                                      "ORDER BY LOB_NAME, PARTITION_NAME, PARTITION_POSITION"})));
    EXPECT_TRUE(part.contains(QLatin1String("PARTITION_POSITION, \r\n (SELECT ROUND(SUM(BYTES)/1024/1024,1) MB \r\n")));
    EXPECT_FALSE(part.contains(QLatin1String(", PARTITIONED")));
    // Pairs the subpartition form with version 9. Unlike the Oracle partition form above, its
    // owner filter keeps the @@OWNER@@ token.
    const QString sub = lobListQuery(args("TABLE SUBPARTITION"), ctx("ORACLE", "9", "YES"));
    // The analytic count repeats the number of subpartitions on each row of a LOB partition
    // without collapsing the rows: a partition with four subpartitions shows 4 on four rows.
    EXPECT_TRUE(sub.contains(QLatin1String("COUNT(*) OVER (PARTITION BY TABLE_OWNER, TABLE_NAME, LOB_PARTITION_NAME) \"SUBPART_COUNT/PART\", \r\n")));
    EXPECT_TRUE(sub.endsWith(joined({"FROM DBA_LOB_SUBPARTITIONS D1", "WHERE  TABLE_NAME = @@TNAME@@ ", "  AND TABLE_OWNER = @@OWNER@@ ",
                                     "ORDER BY LOB_NAME, SUBPARTITION_NAME, SUBPARTITION_POSITION"})));

    // Created just before the Tibero call so that messages raised while building that text would
    // be collected; the last check requires that there are none.
    test::MessageTrap msgs;
    const QString tb = lobListQuery(args("PART_TABLE"), ctx("TIBERO", "6", "NO"));
    EXPECT_TRUE(tb.contains(QLatin1String("FROM DBA_LOB_PARTITIONS D1")));
    EXPECT_TRUE(tb.contains(QLatin1String("WHERE OWNER = @@OWNER@@ ")));
    EXPECT_TRUE(msgs.texts.isEmpty());
}

// Covers the queries behind the constraint and trigger grids and the column drill-down. These
// statements hold owner and table as literals, so quoting is part of what is tested. Their DESC1
// column assembles a readable description for the row inside the SQL.
TEST(ButtonQueries, ConstraintsTriggersAndDrillDown)
{
    const QString c8 = gridOutSql(QStringLiteral("CONSTRAINT"), QStringLiteral("SCOTT"), QStringLiteral("EMP"), facts("ORACLE", "8"));
    // The DECODE spells out four constraint types and falls back to the raw code, so a type
    // outside P, C, U and R shows its own letter. CHR(10) separates the lines of the description
    // within one column value.
    EXPECT_EQ(c8, joined({"SELECT OWNER, CONSTRAINT_NAME, CONSTRAINT_TYPE, TABLE_NAME, ", "SEARCH_CONDITION, ",
                          "    R_OWNER, R_CONSTRAINT_NAME,  ", "    DELETE_RULE, STATUS, DEFERRABLE, DEFERRED, VALIDATED, GENERATED, ",
                          "    BAD, RELY, LAST_CHANGE, ", "    'CONSTRAINT_NAME : '||OWNER||'.'||CONSTRAINT_NAME||CHR(10)|| ",
                          "    'CONSTRAINT_TYPE : '||DECODE(CONSTRAINT_TYPE, 'P', 'PRIMARY KEY', 'C', 'CHECK OR NOT NULL', 'U', 'UNIQUE KEY', 'R', 'FOREIGN KEY', CONSTRAINT_TYPE)||CHR(10)|| ",
                          "    'STATUS : '||STATUS||CHR(10)|| ",
                          "    'LAST_CHANGE : '||TO_CHAR(LAST_CHANGE, 'YYMMDD-HH24MISS')||CHR(10)||CHR(10)||'-------------------------------------------' DESC1",
                          "FROM DBA_CONSTRAINTS T ", "WHERE OWNER = 'SCOTT' ", "  AND TABLE_NAME = 'EMP'"}));
    // Version 9 is expected to insert the index and view columns as one line right after
    // LAST_CHANGE; the fragment spans both lines to fix that position.
    const QString c9 = gridOutSql(QStringLiteral("CONSTRAINT"), QStringLiteral("SCOTT"), QStringLiteral("EMP"), facts("ORACLE", "9"));
    EXPECT_TRUE(c9.contains(QLatin1String("    BAD, RELY, LAST_CHANGE, \r\n    INDEX_OWNER , INDEX_NAME, INVALID, VIEW_RELATED, \r\n")));
    // Tibero gets its own column list instead of a rewritten Oracle text. The owner O'K also
    // checks that the embedded literal comes out as 'O''K'.
    const QString ct = gridOutSql(QStringLiteral("CONSTRAINT"), QStringLiteral("O'K"), QStringLiteral("EMP"), facts("TIBERO", "6"));
    EXPECT_EQ(ct, joined({"SELECT T.OWNER, T.CONSTRAINT_NAME, T.CON_TYPE, T.CONSTRAINT_TYPE, T.STATUS, T.TABLE_NAME, NVL(T.SEARCH_CONDITION, ' ') SEARCH_CONDITION, T.R_OWNER, T.R_CONSTRAINT_NAME, T.DELETE_RULE, T.GENERATED, T.INDEX_OWNER, T.INDEX_NAME, ",
                          "'CONSTRAINT_NAME : ' || T.OWNER || '.' || T.CONSTRAINT_NAME || CHR(10) || 'CONSTRAINT_TYPE : ' ||T.CONSTRAINT_TYPE|| CHR(10) DESC1 ",
                          "FROM DBA_CONSTRAINTS T ", "WHERE T.OWNER = 'O''K' ", "  AND T.TABLE_NAME = 'EMP' "}));
    const QString to = gridOutSql(QStringLiteral("TRIGGER"), QStringLiteral("SCOTT"), QStringLiteral("EMP"), facts("ORACLE", "11"));
    // The Oracle form filters on TABLE_OWNER, the owner of the table, so triggers that another
    // schema has put on the table are found too. The DECODE adds a line break after WHEN_CLAUSE
    // just when there is one, which avoids an empty line in DESC1.
    EXPECT_TRUE(to.endsWith(joined({"WHEN_CLAUSE||DECODE(WHEN_CLAUSE,NULL,NULL,CHR(10)) DESC1 ", "FROM DBA_TRIGGERS T ",
                                    "WHERE TABLE_OWNER = 'SCOTT' ", "  AND BASE_OBJECT_TYPE = 'TABLE' ", "  AND TABLE_NAME = 'EMP'"})));
    const QString tt = gridOutSql(QStringLiteral("TRIGGER"), QStringLiteral("SCOTT"), QStringLiteral("EMP"), facts("TIBERO", "6"));
    // The Tibero form filters on the trigger's own schema and takes DESC1 from DBA_SOURCE. The
    // join on name and owner returns a row for each matching source row, so one trigger can appear
    // more than once.
    EXPECT_EQ(tt, joined({"SELECT T.OWNER, T.TRIGGER_NAME, T.TRIGGER_TYPE, T.TRIGGERING_EVENT, T.STATUS, T.TABLE_OWNER, T.TABLE_NAME, T.WHEN_CLAUSE, T.REFERENCING_NAMES, DS.TEXT DESC1 ",
                          "FROM DBA_TRIGGERS T, DBA_SOURCE DS ", "WHERE T.OWNER = 'SCOTT' ", "  AND T.TABLE_NAME = 'EMP' ",
                          "  AND T.TRIGGER_NAME = DS.NAME  ", "  AND T.OWNER = DS.OWNER "}));
    // The kind is matched with its exact case, so "Trigger" gives an empty string. An unsupported
    // database type gives the same result, which makes empty text the sign that there is no query
    // to run.
    EXPECT_TRUE(gridOutSql(QStringLiteral("Trigger"), QStringLiteral("S"), QStringLiteral("E"), facts("ORACLE", "11")).isEmpty());
    EXPECT_TRUE(gridOutSql(QStringLiteral("TRIGGER"), QStringLiteral("S"), QStringLiteral("E"), facts("DB2", "11")).isEmpty());
    // The result is more than a statement: a column name, the separator @@@, then the SQL. @CON@
    // is still unfilled and has to be replaced by a constraint name before the SQL is useful. NVL
    // covers constraints whose columns have no position, as with check constraints.
    EXPECT_EQ(constraintDrillSql(QStringLiteral("SCOTT"), QStringLiteral("EMP")),
              joined({"CONSTRAINT_NAME@@@SELECT ", "'  '||RPAD(NVL(POSITION,1),4) \"[POSITION]\", COLUMN_NAME \"[COLUMN_NAME]\"",
                      "FROM DBA_CONS_COLUMNS ", "WHERE OWNER = 'SCOTT'", "  AND TABLE_NAME = 'EMP'",
                      "  AND CONSTRAINT_NAME = '@CON@'", "ORDER BY 1"}));
}

// objFilter reduces owner, name, base name, partition and subpartition to one object and an
// optional subobject, and objectInfoSql turns that into a WHERE clause. The three filters here
// show the choice for a whole object, a partition and a subpartition.
TEST(ButtonQueries, ObjectInfoAndFilters)
{
    const ObjFilter whole = objFilter(QStringLiteral("SCOTT"), QStringLiteral("EMP"), {}, {}, {});
    // The DECODE in the ORDER BY gives the row without a subobject the key 'A' and the others the
    // object name. For EMP, 'A' sorts before 'EMP', so the object itself precedes its partitions.
    // The blank line before FROM is part of the exact text.
    EXPECT_EQ(objectInfoSql(whole, facts("ORACLE", "11")),
              QStringLiteral("SELECT OWNER, OBJECT_NAME, SUBOBJECT_NAME, OBJECT_TYPE, OBJECT_ID, \r\nDATA_OBJECT_ID, \r\n"
                             "TO_CHAR(CREATED,'YYMMDD-HH24MISS') CREATED, TO_CHAR(LAST_DDL_TIME,'YYMMDD-HH24MISS') LAST_DDL_TIME, TO_CHAR(TO_DATE(timestamp,'YYYY-MM-DD:HH24:MI:SS'),'YYMMDD-HH24MISS') TIMESTAMP, STATUS, TEMPORARY \r\n"
                             "\r\n FROM DBA_OBJECTS WHERE OWNER = 'SCOTT' AND OBJECT_NAME = 'EMP'\r\n"
                             "ORDER BY OWNER, DECODE(SUBOBJECT_NAME, NULL, 'A', OBJECT_NAME), SUBOBJECT_NAME "));
    // Here the name is the partition P01 and the base name is SALES. The filter has to look up
    // SALES as the object and P01 as the subobject, since DBA_OBJECTS stores a partition under its
    // table's name.
    const ObjFilter part = objFilter(QStringLiteral("SCOTT"), QStringLiteral("P01"), QStringLiteral("SALES"), QStringLiteral("P01"), {});
    const QString tb = objectInfoSql(part, facts("TIBERO", "6"));
    EXPECT_FALSE(tb.contains(QLatin1String("DATA_OBJECT_ID")));
    EXPECT_TRUE(tb.contains(QStringLiteral("OBJECT_NAME = 'SALES'\r\n AND SUBOBJECT_NAME = 'P01'\r\n\r\nORDER BY")));
    // When partition and subpartition are both given, the deeper one wins: SP1 becomes the
    // subobject and P01 is dropped. The name X is not used either, because a base name is present.
    const ObjFilter sub = objFilter(QStringLiteral("SCOTT"), QStringLiteral("X"), QStringLiteral("SALES"), QStringLiteral("P01"), QStringLiteral("SP1"));
    EXPECT_EQ(sub.objectName, QStringLiteral("SALES"));
    EXPECT_EQ(sub.subObject, QStringLiteral("SP1"));
}

// Two sources are covered. REAL pivots the current V$ statistics, one row per statistic, into
// columns; LOG reads per-snapshot deltas from the history view. The boolean picks the subquery
// form: false gives "=" with ROWNUM =1, so a single id is compared, and true gives IN, so several
// matching ids are accepted.
TEST(ButtonQueries, SegmentStatisticsForms)
{
    const ObjFilter f = objFilter(QStringLiteral("SCOTT"), QStringLiteral("EMP"), {}, {}, {});
    const QString real = segStatSql(QStringLiteral("REAL"), f, false, facts("ORACLE", "11"), {});
    const QStringList rl = lines(real);
    // The cache hit ratio is guarded by DECODE, which returns 'N/A' for zero logical reads and so
    // avoids a division by zero. With 1000 logical and 50 physical reads it gives (1 - 50/1000) *
    // 100 = 95.
    EXPECT_EQ(rl.first(), QStringLiteral("SELECT TIMESTAMP, OBJNAME, TS#, OBJ#, DATAOBJ#, LOGICAL_READS, PHYSICAL_READS, DECODE(LOGICAL_READS,0, 'N/A', ROUND((1 - ((PHYSICAL_READS)/LOGICAL_READS))*100,1)) \"BUFF_CACHE_HIT(%)\", PHYSICAL_WRITES, PHYSICAL_READS_DIRECT, PHYSICAL_WRITES_DIRECT, DB_BLOCK_CHANGES, ITL_WAITS, ROW_LOCK_WAITS, BUFFER_BUSY_WAITS, GC_BUFFER_BUSY, GC_CR_BLOCKS_SERVED, GC_CR_BLOCKS_RECEIVED, GC_CU_BLOCKS_SERVED, GC_CU_BLOCKS_RECEIVED, SPACE_USED, SPACE_ALLOCATED, TABLE_SCANS"));
    EXPECT_TRUE(real.contains(QStringLiteral("FROM V$SEGSTAT V\r\nWHERE OBJ# = (SELECT OBJECT_ID FROM DBA_OBJECTS \r\nWHERE OWNER = 'SCOTT' AND OBJECT_NAME = 'EMP' AND ROWNUM =1 ) \r\nGROUP BY TS#, OBJ#, DATAOBJ# \r\n)\r\nORDER BY OBJ#, DATAOBJ#, TIMESTAMP")));
    // This is the pivot step: rows for other statistics contribute 0 to the sum, so after GROUP BY
    // the column holds the value of this one statistic. The name must match the view's spelling
    // and case exactly, or the column stays 0.
    EXPECT_TRUE(real.contains(QStringLiteral("SUM(DECODE(STATISTIC_NAME,'ITL waits',VALUE,0)) ITL_WAITS,")));
    EXPECT_EQ(rl[2], QStringLiteral("SELECT /*+ DRIVING_SITE(V) */ TO_CHAR(SYSDATE, 'YYMMDD-HH24MISS') TIMESTAMP,"));

    const ObjFilter pf = objFilter(QStringLiteral("SCOTT"), QStringLiteral("P1"), QStringLiteral("SALES"), QStringLiteral("P1"), {});
    const QString tb = segStatSql(QStringLiteral("REAL"), pf, true, facts("TIBERO", "6"), {});
    // The Tibero text guards the division differently, using 1 as the divisor when there are no
    // logical reads. No reads of either kind then give 100 rather than 'N/A'.
    EXPECT_TRUE(tb.contains(QStringLiteral("ROUND((1 - (PHYSICAL_READS/DECODE(LOGICAL_READS,0,1,LOGICAL_READS)))*100,1) \"BUFF_CACHE_HIT(%)\"")));
    EXPECT_TRUE(tb.contains(QStringLiteral("SUM(DECODE(STATISTICS_NAME,'CCC Buffer Busy',VALUE,0)) CCC_BUFFER_BUSY,")));
    // Tibero identifies the segment by ID instead of OBJ# and groups by ID, NAME and TYPE. With
    // the flag true the subquery has no ROWNUM limit, so it may return more than one id.
    EXPECT_TRUE(tb.contains(QStringLiteral("FROM V$SEGMENT_STATISTICS V\r\nWHERE ID IN (SELECT OBJECT_ID FROM DBA_OBJECTS \r\nWHERE OWNER = 'SCOTT' AND OBJECT_NAME = 'SALES'\r\n AND SUBOBJECT_NAME = 'P1'\r\n) \r\nGROUP BY ID, NAME, TYPE ")));

    // The last argument, "2", ends up as the unquoted INSTANCE_NUMBER filter in the history query.
    const QString log = segStatSql(QStringLiteral("LOG"), f, true, facts("ORACLE", "11"), QStringLiteral("2"));
    // The outer list names both figures, each read from the history view.
    EXPECT_TRUE(log.contains(QStringLiteral("DB_BLOCK_CHANGES, ITL_WAITS, ROW_LOCK_WAITS")));
    EXPECT_TRUE(log.contains(QStringLiteral("DB_BLOCK_CHANGES_DELTA DB_BLOCK_CHANGES,")));
    EXPECT_TRUE(log.contains(QStringLiteral("ITL_WAITS_DELTA ITL_WAITS\r\n")));
    // The history ratio takes direct reads out of the physical reads first, since they bypass the
    // buffer cache. For 1000 logical, 50 physical and 30 direct reads it gives (1 - 20/1000) * 100
    // = 98.
    EXPECT_TRUE(log.contains(QStringLiteral("ROUND((1 - ((PHYSICAL_READS-PHYSICAL_READS_DIRECT)/LOGICAL_READS))*100,1)")));
    EXPECT_TRUE(log.endsWith(QStringLiteral("FROM DBA_HIST_SEG_STAT V\r\nWHERE DBID = (SELECT DBID FROM V$DATABASE)\r\nAND INSTANCE_NUMBER = 2\r\n"
                                            "AND DATAOBJ# IN (SELECT DATAOBJ# FROM DBA_HIST_SEG_STAT_OBJ \r\nWHERE OWNER = 'SCOTT' AND OBJECT_NAME = 'EMP' AND DBID = (SELECT DBID FROM V$DATABASE))\r\n)\r\nORDER BY OBJ#, DATAOBJ#, TIMESTAMP ")));
    // Same history query with the flag false: the DATAOBJ# comparison becomes "=", and ROWNUM =1
    // is added because a scalar subquery that returns two rows would raise an error.
    const QString log1 = segStatSql(QStringLiteral("LOG"), f, false, facts("ORACLE", "11"), QStringLiteral("1"));
    EXPECT_TRUE(log1.contains(QStringLiteral("AND DATAOBJ# = (SELECT DATAOBJ# FROM DBA_HIST_SEG_STAT_OBJ \r\nWHERE OWNER = 'SCOTT' AND OBJECT_NAME = 'EMP' AND DBID = (SELECT DBID FROM V$DATABASE) AND ROWNUM =1 )")));
    // There is no history form for Tibero, and the mode is compared with exact case; both
    // situations give empty text.
    EXPECT_TRUE(segStatSql(QStringLiteral("LOG"), f, false, facts("TIBERO", "6"), QStringLiteral("1")).isEmpty());
    EXPECT_TRUE(segStatSql(QStringLiteral("Real"), f, false, facts("ORACLE", "11"), {}).isEmpty());
}

// Checks the segment growth query by line index, first for a whole table and then for a partition.
// Both forms are read at the same indexes, so adding a line to the builder shifts the numbers
// below and they have to be updated together.
TEST(ButtonQueries, SizeHistoryWholeAndPartition)
{
    SizeHistoryArgs a{QStringLiteral("SCOTT"), QStringLiteral("EMP"), {}, {}, {}, {}, QStringLiteral("1234"),
                      QStringLiteral("1"), QStringLiteral("240301-000000"), QStringLiteral("240308-000000")};
    const QStringList w = lines(sizeHistorySql(a));
    EXPECT_EQ(w[3], QStringLiteral("   lower(d1.owner||'.'||d1.object_name) object_name, "));
    // The inner sum belongs to the GROUP BY and the outer one is analytic over the grouped rows,
    // so each row also shows the total for its instance. Dividing twice by 1024 converts bytes to
    // MB: 3145728 becomes 3.
    EXPECT_EQ(w[13], QStringLiteral("   round(sum(sum(space_used_delta)) over (partition by sn.instance_number)/1024/1024,1) used_inst_sum_mb, "));
    EXPECT_EQ(w[21], QStringLiteral("and sn.dbid = 1234"));
    // This filter and the next one are expected as SQL comments. Rows from other instances
    // therefore stay in the result, and the time window below does the selecting.
    EXPECT_EQ(w[22], QStringLiteral("-- and sn.instance_number = 1"));
    EXPECT_EQ(w[23], QStringLiteral("--and sn.snap_id between  and  "));
    // Oracle date arithmetic counts in days, so 5/1440 is five minutes. The window is widened on
    // both sides, here from 240229-235500 to 240308-000500, which keeps snapshots that finished
    // slightly off the requested times.
    EXPECT_EQ(w[24], QStringLiteral(" and sn.end_interval_time between to_date('240301-000000','yymmdd-hh24miss')-5/1440 and to_date('240308-000000','yymmdd-hh24miss')+5/1440 "));
    EXPECT_EQ(w[25], QStringLiteral("and d1.owner = 'SCOTT' "));
    EXPECT_EQ(w[26], QStringLiteral("and d1.object_name = 'EMP'"));
    EXPECT_EQ(w[35], QStringLiteral("group by sn.dbid, sn.snap_id, sn.startup_time, sn.instance_number, sn.end_interval_time, d1.owner, d1.object_name, d2.ts# "));
    EXPECT_EQ(w[37], QStringLiteral("order by sn.snap_id, sn.instance_number "));
    EXPECT_EQ(w.size(), 39);
    // The same struct now describes a partition. The base name supplies the object name in the
    // filter and the partition name switches the text to subobject level. The quote in the base
    // name checks that it is doubled.
    a.name = QStringLiteral("P1");
    a.baseName = QStringLiteral("O'BASE");
    a.partName = QStringLiteral("P1");
    const QStringList p = lines(sizeHistorySql(a));
    EXPECT_EQ(p[3], QStringLiteral("   lower(d1.owner||'.'||d1.object_name||'.'||d1.subobject_name) object_name, "));
    EXPECT_EQ(p[14], QStringLiteral("   round(sum(sum(space_allocated_delta)) over (partition by d1.owner||'.'||d1.object_name||'.'||d1.subobject_name)/1024/1024,1) alloc_subobj_sum_mb "));
    EXPECT_EQ(p[26], QStringLiteral(" and d1.object_name = 'O''BASE'"));
    // subobject_name has to join the GROUP BY because the partition form selects it outside an
    // aggregate; Oracle rejects the statement otherwise.
    EXPECT_EQ(p[35], QStringLiteral("group by sn.dbid, sn.snap_id, sn.startup_time, sn.instance_number, sn.end_interval_time, d1.owner, d1.object_name, d1.subobject_name, d2.ts# "));
}

// Covers the period a user types as from::to, and the confirmation question built from it.
TEST(ButtonQueries, SnapPeriodAnswers)
{
    struct Case { const char* answer; bool ok; const char* from; const char* to; };
    // Blanks around either part are dropped, and exactly two parts are required, so one or three
    // fail. Both parts must be real timestamps: 240230 has the right shape but there is no 30
    // February, and text such as x' OR '1'='1 is refused before it could reach a statement.
    const Case cases[] = {{"240301-000000::240308-000000", true, "240301-000000", "240308-000000"},
                          {" 240301-000000 :: 240308-000000 ", true, "240301-000000", "240308-000000"},
                          {"240301-000000", false, "", ""},
                          {"240301-000000::240308-000000::1", false, "", ""},
                          {"240230-000000::240308-000000", false, "", ""},
                          {"240301-000000::x' OR '1'='1", false, "", ""},
                          {"::", false, "", ""}};
    for (const Case& c : cases) {
        QString f, t;
        EXPECT_EQ(parseSnapPeriod(QString::fromUtf8(c.answer), &f, &t), c.ok) << c.answer;
        // The outputs are compared just for accepted answers. What f and t hold after a refusal is
        // not fixed here, so callers should rely on the return value first.
        if (c.ok) {
            EXPECT_EQ(f, QLatin1String(c.from));
            EXPECT_EQ(t, QLatin1String(c.to));
        }
    }
    EXPECT_EQ(sizeHistoryQuestion(true, QStringLiteral("S"), QStringLiteral("T"), {}, {}, {}, QStringLiteral("TABLE"),
                                  QStringLiteral("A"), QStringLiteral("B")),
              QStringLiteral("S.T (TABLE)에 대해, \r\n\r\nA부터 B까지 기간에 대해 조회하시겠습니까?"));
    // With the flag false the question gains a line naming the partition level, and the heading
    // shows the base table T instead of the partition name P. The first call has no base name and
    // shows its own name.
    EXPECT_EQ(sizeHistoryQuestion(false, QStringLiteral("S"), QStringLiteral("P"), QStringLiteral("T"), QStringLiteral("P"), {},
                                  QStringLiteral("TAB_PARTITION"), QStringLiteral("A"), QStringLiteral("B")),
              QStringLiteral("S.T (TAB_PARTITION)에 대해, \r\npartition 레벨의 크기 이력 정보를\r\n\r\nA부터 B까지 기간에 대해 조회하시겠습니까?"));
}

// Covers the query for default gathering options and the rule that decides whether an option value
// is quoted when it is put into a call.
TEST(ButtonQueries, StatsDefaultsAndValueForms)
{
    const QString o11 = statsDefaultsSql(facts("ORACLE", "11"));
    // The last four option lines start with -- and carry their own leading comma, so the active
    // list ends cleanly at NO_INVALIDATE. Their line breaks matter: without the CRLF before "from
    // dual", the comment would swallow the FROM clause.
    EXPECT_EQ(o11, joined({"select  ", "   dbms_stats.get_param('ESTIMATE_PERCENT') ESTIMATE_PERCENT, ",
                           "   dbms_stats.get_param('METHOD_OPT') METHOD_OPT, ", "   dbms_stats.get_param('DEGREE') DEGREE, ",
                           "   dbms_stats.get_param('GRANULARITY') GRANULARITY, ", "   'TRUE' CASCADE, ",
                           "   dbms_stats.get_param('NO_INVALIDATE') NO_INVALIDATE ",
                           "--     ,dbms_stats.get_param('AUTOSTATS_TARGET') AUTOSTATS_TARGET ",
                           "--     ,dbms_stats.get_prefs('PUBLISH') PUBLISH ", "--     ,dbms_stats.get_prefs('INCREMENTAL') INCREMENTAL ",
                           "--     ,dbms_stats.get_prefs('STALE_PERCENT') STALE_PERCENT ", "from dual"}));
    const QString o10 = statsDefaultsSql(facts("ORACLE", "10"));
    EXPECT_FALSE(o10.contains(QLatin1String("PUBLISH")));
    const QString tb = statsDefaultsSql(facts("TIBERO", "6"));
    // Tibero uses STAT_ parameter names but keeps the same column aliases, so the result can be
    // read by the same names. GRANULARITY is commented out there and yields no column.
    EXPECT_TRUE(tb.contains(QLatin1String("get_param('STAT_ESTIMATE_PERCENT') ESTIMATE_PERCENT")));
    EXPECT_TRUE(tb.contains(QLatin1String("\r\n--   dbms_stats.get_param('STAT_GRANULARITY') GRANULARITY, \r\n")));

    struct Case { const char* v; bool null; const char* out; };
    // Bare values are DBMS_STATS constants, the words NULL, TRUE and FALSE, and numbers within the
    // range these rows mark out: -32768 passes, while 32767.5 and 40000 are quoted. Case matters,
    // so null and dbms_stats.auto become strings. Other text is quoted with inner quotes doubled,
    // and a missing value gives ''.
    const Case cases[] = {{"DBMS_STATS.AUTO_SAMPLE_SIZE", false, "DBMS_STATS.AUTO_SAMPLE_SIZE"},
                          {"100", false, "100"}, {"0.5", false, "0.5"}, {"-32768", false, "-32768"},
                          {"NULL", false, "NULL"}, {"TRUE", false, "TRUE"}, {"FALSE", false, "FALSE"},
                          {"null", false, "'null'"}, {"40000", false, "'40000'"}, {"32767.5", false, "'32767.5'"},
                          {"FOR ALL COLUMNS SIZE AUTO", false, "'FOR ALL COLUMNS SIZE AUTO'"},
                          {"dbms_stats.auto", false, "'dbms_stats.auto'"}, {"it's", false, "'it''s'"}, {"", true, "''"}};
    for (const Case& c : cases) EXPECT_EQ(statsArgValue(QString::fromUtf8(c.v), c.null), QString::fromUtf8(c.out)) << c.v;
}

// Covers the generated gather commands and the help text shown with them.
TEST(ButtonQueries, StatsStatementsAndHelp)
{
    // Two option lists are kept because the table and index calls take different arguments;
    // METHOD_OPT appears just in the first. Each list begins with a comma since it is pasted
    // directly behind the object name, and an empty list leaves a valid two-argument call.
    StatsArgs a{QStringLiteral(", ESTIMATE_PERCENT=>100, METHOD_OPT=>'X'"), QStringLiteral(", ESTIMATE_PERCENT=>100")};
    EXPECT_EQ(statsStatements(QStringLiteral("SCOTT"), QStringLiteral("EMP"), QStringLiteral("TABLE"), {}, {}, a),
              QStringLiteral("-- For This Table\r\nEXECUTE DBMS_STATS.GATHER_TABLE_STATS('SCOTT', 'EMP', ESTIMATE_PERCENT=>100, METHOD_OPT=>'X'); "));
    // For an index with a known base table, two commands are expected, the table's first and then
    // the index's, each with its own option list.
    EXPECT_EQ(statsStatements(QStringLiteral("SCOTT"), QStringLiteral("EMP_PK"), QStringLiteral("INDEX"), QStringLiteral("EMP"), {}, a),
              QStringLiteral("-- For Base Table\r\nEXECUTE DBMS_STATS.GATHER_TABLE_STATS('SCOTT', 'EMP', ESTIMATE_PERCENT=>100, METHOD_OPT=>'X'); \r\n\r\n"
                             "-- For this Index\r\nEXECUTE DBMS_STATS.GATHER_INDEX_STATS('SCOTT', 'EMP_PK', ESTIMATE_PERCENT=>100); "));
    // No base table known: only the index's own statement, never GATHER_TABLE_STATS(.., '')
    EXPECT_EQ(statsStatements(QStringLiteral("O'K"), QStringLiteral("I"), QStringLiteral("INDEX"), {}, {}, {}),
              QStringLiteral("-- For this Index\r\nEXECUTE DBMS_STATS.GATHER_INDEX_STATS('O''K', 'I'); "));
    // An index partition gets no command at all, not even the one for the whole index.
    EXPECT_TRUE(statsStatements(QStringLiteral("S"), QStringLiteral("I"), QStringLiteral("INDEX"), {}, QStringLiteral("P1"), {}).isEmpty());
    const QStringList help = lines(statsHelpText());
    EXPECT_EQ(help.first(), QStringLiteral("-- Input arguments: "));
    // The rule line is 91 dashes here, while the one statsMonitorText puts before the help is 92,
    // so the two checks are not interchangeable.
    EXPECT_EQ(help[1], QString(91, u'-'));
    EXPECT_EQ(help.last(), QStringLiteral("   ORA-20005: object statistics are locked"));
    // Starts at 2 because the title and the rule line are the two lines meant to begin with
    // dashes; any later line that did so would fail, and the index is printed to locate it.
    for (int i = 2; i < help.size(); ++i) EXPECT_FALSE(help[i].startsWith(QLatin1String("--"))) << i;
    EXPECT_TRUE(statsMonitorText(QStringLiteral("S")).startsWith(QStringLiteral("\r\nS\r\n\r\n") + QString(92, u'-') + QStringLiteral("\r\n-- Input")));
}

// The histogram kind decides how the delta column is computed, and the partition fields decide
// which dictionary view is read. One argument struct is changed step by step, so each check
// depends on the assignments before it.
TEST(ButtonQueries, HistogramByKindAndPartition)
{
    HistogramArgs a{QStringLiteral("SCOTT"), QStringLiteral("EMP"), QStringLiteral("DEPTNO"), QStringLiteral("FREQUENCY"),
                    QStringLiteral("FREQUENCY"), {}, {}, QStringLiteral("NO")};
    // For FREQUENCY the delta is the next endpoint value minus the current one. Values 1, 3 and 8
    // give 2, 5 and 0, because LEAD falls back to the row's own value at the end, and the
    // percentages are 28.57, 71.43 and 0. RTRIM turns a plain '0' into null, which NVL sets back
    // to '0'.
    EXPECT_EQ(histogramSql(a, QStringLiteral("ORACLE")),
              QStringLiteral("SELECT V.*, ROUND(ENDPOINT_DELTA_VAL*100/SUM(ENDPOINT_DELTA_VAL) OVER (),2) DEL_VAL_PCT FROM (")
                  + joined({"SELECT 'FREQUENCY' HISTOGRAM,  T.* ",
                            ", NVL(RTRIM((LEAD(ENDPOINT_VALUE,1,ENDPOINT_VALUE) OVER (ORDER BY ENDPOINT_NUMBER) - ENDPOINT_VALUE), '0'),'0') ENDPOINT_DELTA_VAL",
                            "From DBA_TAB_HISTOGRAMS T ", "WHERE OWNER = 'SCOTT' ", "  AND TABLE_NAME = 'EMP' ",
                            "  AND COLUMN_NAME = 'DEPTNO' "})
                  + QStringLiteral("ORDER BY ENDPOINT_NUMBER) V"));
    // HEIGHT BALANCED looks backwards with LAG, so the same values 1, 3 and 8 give 0, 2 and 5: the
    // zero moves from the last row to the first.
    a.kind = a.label = QStringLiteral("HEIGHT BALANCED");
    EXPECT_TRUE(histogramSql(a, QStringLiteral("ORACLE")).contains(QStringLiteral(", NVL(RTRIM((ENDPOINT_VALUE - LAG(ENDPOINT_VALUE,1,ENDPOINT_VALUE) OVER (ORDER BY ENDPOINT_NUMBER)), '0'),'0') ENDPOINT_DELTA_VAL\r\n")));
    // HYBRID computes no difference, but the column keeps its name so that the result has the same
    // shape as for the other kinds.
    a.kind = a.label = QStringLiteral("HYBRID");
    EXPECT_TRUE(histogramSql(a, QStringLiteral("ORACLE")).contains(QStringLiteral("SELECT 'HYBRID' HISTOGRAM,  T.* \r\n, '' ENDPOINT_DELTA_VAL\r\n")));
    a.partName = QStringLiteral("P1");
    EXPECT_TRUE(histogramSql(a, QStringLiteral("ORACLE")).contains(QStringLiteral("From DBA_PART_HISTOGRAMS T \r\nWHERE OWNER = 'SCOTT' \r\n  AND TABLE_NAME = 'EMP' \r\n  AND PARTITION_NAME = 'P1' \r\n")));
    a.subYN = QStringLiteral("YES");   // no subpartition name: the partition's histograms
    EXPECT_TRUE(histogramSql(a, QStringLiteral("ORACLE")).contains(QStringLiteral("From DBA_PART_HISTOGRAMS T ")));
    // The subpartition view needs both the YES flag and a subpartition name. The filter then uses
    // SUBPARTITION_NAME in place of PARTITION_NAME, although partName is still set.
    a.subPartName = QStringLiteral("SP1");
    EXPECT_TRUE(histogramSql(a, QStringLiteral("ORACLE")).contains(QStringLiteral("From DBA_SUBPART_HISTOGRAMS T \r\nWHERE OWNER = 'SCOTT' \r\n  AND TABLE_NAME = 'EMP' \r\n  AND SUBPARTITION_NAME = 'SP1' \r\n")));
    // The struct still carries HYBRID and both partition names, yet the Tibero text is the plain
    // table-level query, so none of them influences it.
    EXPECT_EQ(histogramSql(a, QStringLiteral("TIBERO")),
              joined({"SELECT * FROM DBA_TAB_HISTOGRAMS T ", "WHERE OWNER = 'SCOTT' ", "  AND TABLE_NAME = 'EMP' ",
                      "  AND COLUMN_NAME = 'DEPTNO' ", "ORDER BY ENDPOINT_NUMBER "}));
    EXPECT_TRUE(histogramSql(a, QStringLiteral("DB2")).isEmpty());
}

// Covers the default snapshot period, the queries that turn a period into snapshot ids, and the
// choice of the Tibero snapshot table by release.
TEST(SnapIds, RangeStatementsAndRelease)
{
    app::Globals g;
    // The range runs from seven days before the given time to one hour after it. The start crosses
    // the leap day: 1 March 2024 minus seven days is 23 February.
    setSnapRange(g, QDateTime(QDate(2024, 3, 1), QTime(0, 30, 0)));
    EXPECT_EQ(g.gv_SnapFrom, QStringLiteral("240223-003000"));
    EXPECT_EQ(g.gv_SnapTo, QStringLiteral("240301-013000"));
    // Near midnight at the end of the year the extra hour has to carry into the day, month and
    // year: 231231 at 23:15 becomes 240101 at 00:15.
    setSnapRange(g, QDateTime(QDate(2023, 12, 31), QTime(23, 15, 0)));
    EXPECT_EQ(g.gv_SnapFrom, QStringLiteral("231224-231500"));
    EXPECT_EQ(g.gv_SnapTo, QStringLiteral("240101-001500"));

    const QStringList o = lines(snapIdSql(QStringLiteral("ORACLE"), QStringLiteral("240223-003000"), QStringLiteral("240301-013000"),
                                          QStringLiteral("99"), QStringLiteral("2")));
    // The text ends in ")" without CRLF, so 28 is the true number of lines. The database id and
    // instance filter is checked at two depths, since the inner lookup and the enclosing query
    // each need it.
    EXPECT_EQ(o.size(), 28);
    EXPECT_EQ(o[9], QStringLiteral("                  WHERE BEGIN_INTERVAL_TIME <= TO_DATE('240223-003000', 'YYMMDD-HH24MISS') "));
    EXPECT_EQ(o[10], QStringLiteral("                    AND DBID = 99 AND INSTANCE_NUMBER = 2"));
    EXPECT_EQ(o[26], QStringLiteral("      WHERE DBID = 99 AND INSTANCE_NUMBER = 2"));
    EXPECT_EQ(o[27], QStringLiteral(")"));
    // Tibero gets no database id: that argument is empty, and the expected filter names just the
    // instance.
    const QStringList t = lines(snapIdSql(QStringLiteral("TIBERO"), QStringLiteral("A"), QStringLiteral("B"), {}, QStringLiteral("1")));
    EXPECT_EQ(t.size(), 25);
    EXPECT_EQ(t[6], QStringLiteral("                  FROM SYS._APM_SNAPSHOT T1 "));
    EXPECT_EQ(t[8], QStringLiteral("                    AND INSTANCE_NUMBER = 1"));
    EXPECT_TRUE(snapIdSql(QStringLiteral("DB2"), {}, {}, {}, {}).isEmpty());

    struct Rel { const char* major; bool tpr; };
    // The release test cannot be a plain "6 or higher", because 105 would pass. In these rows 105
    // behaves like 5 and 106 like 6, so versions above 100 have to be judged by the part after the
    // hundred.
    for (const Rel& r : {Rel{"5", false}, Rel{"6", true}, Rel{"7", true}, Rel{"105", false}, Rel{"106", true}}) {
        app::DbFacts f = facts("TIBERO", r.major);
        const QString s = tbSnapIdSql(QStringLiteral("A"), QStringLiteral("B"), f);
        // The two checks together require exactly one naming scheme in the text: _TPR_SNAPSHOT
        // from release 6 on, the _APM_ table before that.
        EXPECT_EQ(s.contains(QLatin1String("SYS._TPR_SNAPSHOT A")), r.tpr) << r.major;
        EXPECT_EQ(s.contains(QLatin1String("_APM_")), !r.tpr) << r.major;
    }
    // The lower bound is one less than the smallest id in the window, so the snapshot before the
    // period is included: ids 100 to 107 give 99 and 107.
    EXPECT_EQ(tbSnapIdSql(QStringLiteral("A"), QStringLiteral("B"), facts("TIBERO", "5")),
              joined({"SELECT /*+ INDEX(A (BEGIN_INTERVAL_TIME SNAP_ID)) */", "    Min (SNAP_ID) - 1, Max(SNAP_ID)",
                      "FROM SYS._APM_SNAPSHOT A", "WHERE THREAD# = 0",
                      "  AND BEGIN_INTERVAL_TIME BETWEEN TO_DATE('A','YYMMDD-HH24MISS') AND TO_DATE('B','YYMMDD-HH24MISS')",
                      "ORDER BY THREAD#, BEGIN_INTERVAL_TIME"}));
}
