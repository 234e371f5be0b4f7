/*
 * Builds the dictionary statements that describe an index, table, cluster or partition, and turns
 * tokenised text into something that can be run. The builders write Oracle text to suit the
 * object's kind and the database release, with tokens where the owner, name, partition and
 * subpartition belong. On Tibero they return a template text instead, apart from the object
 * queries of clusters and index partitions. fullFillQueries puts the results into three fixed
 * places, and bindTokens replaces the tokens with bind markers while collecting the parameters and
 * a readable copy for the log. An empty text means that the kind has no such statement.
 */
#include "objinfo/ObjQueries.h"
#include "objinfo/TiberoTemplates.h"

#include <algorithm>

namespace objinfo {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Pieces joined in order; line() ends its piece with CR LF, part() does not.
struct Text {
    // The builders also run replacements directly on this string. A replacement touches only what
    // has been added so far, so its place among the line() and part() calls decides which aliases
    // or columns change.
    QString s;
    Text& line(const QString& p) { s += p; s += kCrLf; return *this; }
    Text& part(const QString& p) { s += p; return *this; }
};

// Takes a plain C string so that the column lists below can be arrays of literals walked by a
// loop.
QString L(const char* s) { return QString::fromUtf8(s); }

// The table owner as the texts use it: the owner's token when it is the owner, else a literal
QString tableOwnerRef(const ObjArgs& a)
{
    // The token later becomes a bind value. There is no token for a table owner that differs from
    // the object's owner, so that one is written as a quoted literal, which bindTokens copies
    // unchanged.
    return a.tableOwner == a.owner ? kOwnerTok : quoteLit(a.tableOwner);
}

} // namespace

// Doubles each quote and then adds the outer pair: O'NEIL becomes 'O''NEIL', and an empty value
// becomes ''. Doubling has to come first, or the outer quotes would be doubled too.
QString quoteLit(const QString& v)
{
    QString s = v;
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + u'\'';
}

// Yields one search-and-result pair for the middle of a DECODE, so the caller writes the comma
// before it and the default after it. Column statistics keep a DATE as seven raw bytes: century
// and year plus 100, month, day, then hour, minute and second plus 1. Hex 787C030F0D1F01 gives
// 100*(120-100)+124-100 = 2024, then 3, 15, 13-1, 31-1 and 1-1, shown as 2024-3-15 12:30:0 without
// zero padding.
QString dateDecode(const QString& x)
{
    // Cuts two hex digits out of the raw value and converts them to a number. SUBSTR counts from
    // 1, so the seven bytes start at the odd positions 1 to 13.
    auto byte = [&x](int pos) {
        return QStringLiteral("TO_NUMBER(SUBSTR(%1,%2,2),'XX')").arg(x).arg(pos);
    };
    // The subtractions for the time stand in parentheses because || and - have equal precedence in
    // Oracle and would otherwise be evaluated from left to right. The seven-argument arg() fills
    // all places in one pass.
    return QStringLiteral("'DATE', TO_CHAR(100*(%1-100)+%2-100)||'-'||%3||'-'||%4||' '||(%5-1)||':'||(%6-1)||':'||(%7-1)")
        .arg(byte(1), byte(3), byte(5), byte(7), byte(9), byte(11), byte(13));
}

// Describes the index itself. The Oracle text is written first for each kind; an unknown kind
// leaves with an empty text before the Tibero step, so no template is requested for it.
QString indexObjectQuery(const ObjArgs& a, const QueryCtx& c)
{
    Text t;
    if (a.kind == QLatin1String("INDEX")) {
        t.line(L("SELECT  /*+ DRIVING_SITE(D) */  "));
        for (const char* p : {"  D.OWNER, ", "  D.INDEX_NAME, ", "  D.INDEX_TYPE, ", "  D.TABLESPACE_NAME, ",
                              "  D.TABLE_OWNER, ", "  D.TABLE_NAME, ", "  D.TABLE_TYPE, ", "  D.UNIQUENESS, "})
            t.line(L(p));
        // Columns that an older release lacks must stay out of the text, since a single unknown
        // column makes the whole statement fail. The other release checks in these builders serve
        // the same purpose.
        if (c.atLeast(11)) t.line(L("  D.VISIBILITY, "));
        t.line(L("  D.STATUS, "));
        for (const char* p : {"  TO_CHAR(D2.NUM_ROWS,'999,999,999,999') TAB_ROWS, ",
                              "  TO_CHAR(D.NUM_ROWS,'999,999,999,999') NUM_ROWS, ",
                              "  TO_CHAR(D.DISTINCT_KEYS,'999,999,999,999') DISTINCT_KEYS, ",
                              "  D.BLEVEL, TO_CHAR(D.CLUSTERING_FACTOR,'999,999,999,999') CLUSTERING_FACTOR, ",
                              "  D.LEAF_BLOCKS,"})
            t.line(L(p));
        // Clustering factor per table block: 5000 over 200 blocks gives 25. The inner DECODE turns
        // 0 blocks into 1 to avoid a division by zero, and an unknown block count leaves the ratio
        // empty.
        t.line(L("  ROUND(DECODE(D2.BLOCKS,NULL,NULL,D.CLUSTERING_FACTOR/DECODE(D2.BLOCKS,0,1,D2.BLOCKS)),2) CF_RATIO, "));
        t.line(L("  ROUND(DECODE(D2.BLOCKS,NULL,NULL,D2.BLOCKS/DECODE(D.DISTINCT_KEYS,0,1,D.DISTINCT_KEYS)),2) Blks_Per_Key, "));
        if (c.facts.dbType == QLatin1String("ORACLE") && c.atLeast(9)) t.line(L("  D.COMPRESSION, "));
        for (const char* p : {"  D.FREELISTS, ", "  D.FREELIST_GROUPS, ", "  D.DEGREE, ", "  D.INSTANCES, ",
                              "  D.PCT_FREE, ", "  D.INI_TRANS, ", "  D.MAX_TRANS, "})
            t.line(L(p));
        // 65536 bytes show as 64K. The DECODE drops the K when the extent is NULL, so the cell
        // stays blank instead of showing a lone K.
        t.line(L("  ROUND(D.INITIAL_EXTENT/1024)||DECODE(D.INITIAL_EXTENT,NULL,'','K') \"INITIAL\", "));
        t.line(L("  ROUND(D.NEXT_EXTENT/1024)||DECODE(D.NEXT_EXTENT,NULL,'','K') NEXT, "));
        for (const char* p : {"  D.SAMPLE_SIZE, ", "  D.LAST_ANALYZED, ", "  D.BUFFER_POOL, ", "  D.PARTITIONED, ",
                              "  D.STATUS, ", "  D.LOGGING "})
            t.line(L(p));
        t.line(L("FROM DBA_INDEXES D, DBA_TABLES D2 "));
        t.line(L("WHERE D.OWNER LIKE ") + kOwnerTok + L(" "));
        t.line(L("  AND D.TABLE_OWNER LIKE ") + tableOwnerRef(a));
        t.line(L("  AND D.INDEX_NAME = ") + kNameTok);
        // The outer join keeps the index row even when DBA_TABLES has no matching row; the D2
        // columns are then NULL.
        t.line(L("  AND D.TABLE_OWNER = D2.OWNER(+)"));
        t.line(L("  AND D.TABLE_NAME = D2.TABLE_NAME(+)"));
        t.line(L("ORDER BY D.INDEX_NAME "));
    } else if (a.kind == QLatin1String("PART_INDEX") || a.kind == QLatin1String("INDEX SUBPARTITION")) {
        t.line(L("SELECT  /*+ DRIVING_SITE(T1) */  T1.OWNER, "));
        for (const char* p : {"  T1.INDEX_NAME, ", "  T1.TABLE_NAME, T2.TABLE_TYPE, ", "  T2.INDEX_TYPE, ",
                              "  T1.DEF_TABLESPACE_NAME DEF_TS_NAME, ", "  T1.PARTITIONING_TYPE PART_TYPE, ",
                              "  T1.PARTITION_COUNT PART_COUNT, ", "  T1.PARTITIONING_KEY_COUNT PART_KEY_COUNT, ",
                              "  T1.SUBPARTITIONING_TYPE SUBPART_TYPE, ", "  T1.DEF_SUBPARTITION_COUNT SUBPART_COUNT, "})
            t.line(L(p));
        // The defined default count need not match what exists, so this takes the highest
        // subpartition position found over all partitions of the index. An index without
        // subpartitioning gets '0' without running the subquery.
        t.line(L("  DECODE(SUBPARTITIONING_TYPE, 'NONE','0', (SELECT MAX(SUBPARTITION_POSITION) FROM DBA_IND_SUBPARTITIONS IV WHERE IV.INDEX_OWNER = T1.OWNER AND IV.INDEX_NAME = T1.INDEX_NAME)) MAX_SUBPART_COUNT, "));
        for (const char* p : {"  T1.SUBPARTITIONING_KEY_COUNT SUBPART_KEY_COUNT, ", "  T1.LOCALITY, ", "  T1.ALIGNMENT, ",
                              "  T2.DEGREE, ", "  T2.INSTANCES, "})
            t.line(L(p));
        if (c.atLeast(11)) t.line(L("  T1.INTERVAL, "));
        for (const char* p : {"  T2.FREELISTS, ", "  T2.FREELIST_GROUPS, ", "  DEF_PCT_FREE PCT_FREE, "}) t.line(L(p));
        // This column can hold the word DEFAULT, which must be caught before the division by 1024,
        // as it cannot be converted to a number.
        t.line(L("  DECODE(DEF_INITIAL_EXTENT,'DEFAULT','DEFAULT',ROUND(DEF_INITIAL_EXTENT/1024)||DECODE(DEF_INITIAL_EXTENT,NULL,'','K')) \"INITIAL\", "));
        t.line(L("  DECODE(DEF_NEXT_EXTENT,'DEFAULT','DEFAULT',ROUND(DEF_NEXT_EXTENT/1024)||DECODE(DEF_NEXT_EXTENT,NULL,'','K')) NEXT, "));
        t.line(L("  T2.UNIQUENESS,"));
        if (c.atLeast(11)) t.line(L("  T2.VISIBILITY, "));
        for (const char* p : {"  TO_CHAR(T2.NUM_ROWS,'999,999,999,999')  NUM_ROWS, ",
                              "  TO_CHAR(T2.CLUSTERING_FACTOR,'999,999,999,999') CLUSTERING_FACTOR, ",
                              "  TO_CHAR(T2.DISTINCT_KEYS,'999,999,999,999')  DISTINCT_KEYS, ", "  T2.BLEVEL, T2.LEAF_BLOCKS,"})
            t.line(L(p));
        for (const char* p : {"  T2.SAMPLE_SIZE, ", "  T2.LAST_ANALYZED, ", "  T2.PARTITIONED, ", "  DEF_INI_TRANS INIT_TRANS, ",
                              "  DEF_MAX_TRANS MAX_TRANS, ", "  STATUS, ", "  DEF_LOGGING LOGGING, ",
                              "  DEF_BUFFER_POOL BUFFER_POOL, ", "  DEF_MIN_EXTENTS MIN_EXTENTS, ",
                              "  DEF_MAX_EXTENTS MAX_EXTENTS, ", "  DEF_PCT_INCREASE PCT_INCREASE, ",
                              "  DEF_FREELISTS FREELISTS, ", "  DEF_FREELIST_GROUPS FREELIST_GROUPS "})
            t.line(L(p));
        t.line(L("FROM DBA_PART_INDEXES T1, DBA_INDEXES T2 "));
        t.line(L("WHERE T1.OWNER = T2.OWNER "));
        t.line(L("AND T1.INDEX_NAME = T2.INDEX_NAME "));
        t.line(L("AND T1.OWNER LIKE ") + kOwnerTok + L(" "));
        t.part(L("  AND T1.INDEX_NAME = ") + kNameTok);
    } else if (a.kind == QLatin1String("IDX_PARTITION")) {
        t.line(L("SELECT  /*+ DRIVING_SITE(D) */  *  "));
        t.line(L("FROM DBA_IND_PARTITIONS D "));
        // part() adds no line end, so the two leading blanks of the following pieces are what
        // separates each condition from the token before it.
        t.part(L("WHERE INDEX_OWNER = ") + kOwnerTok);
        t.part(L("  AND INDEX_NAME = ") + kNameTok);
        t.part(L("  AND PARTITION_NAME = ") + kPartTok);
        // Tibero calls the owner column of this view OWNER. The branch returns here because the
        // step below treats every kind other than INDEX as variant 2, the form for a whole
        // partitioned index.
        if (c.tibero()) t.s.replace(QStringLiteral("INDEX_OWNER"), QStringLiteral("OWNER"));
        return t.s;
    } else {
        return {};
    }
    // On Tibero the Oracle text built above is dropped and the template chosen by the variant
    // number takes its place.
    if (c.tibero()) {
        const int variant = a.kind == QLatin1String("INDEX") ? 1 : 2;
        return mdSQL::f_GetTBSQL(QStringLiteral("INDEX"), QStringLiteral("OBJINFO1"), variant, placeholders(a), {}, c);
    }
    return t.s;
}

// Lists the columns of an index with their statistics. The partition name, not the kind, decides
// whether the statistics come from the table columns (D2) or from the partition level (D3).
QString indexColumnQuery(const ObjArgs& a, const QueryCtx& c)
{
    const bool part = !a.part.isEmpty();
    Text t;
    t.line(L("SELECT  /*+ DRIVING_SITE(D1) */  RPAD(D1.COLUMN_NAME,50) NAME, "));
    t.line(L("  D1.COLUMN_LENGTH LENGTH, "));
    t.line(L("  D1.COLUMN_POSITION POSITION, "));
    t.line(L("  TO_CHAR(D2.NUM_DISTINCT,'999,999,999,999')  \"DISTINCT\", "));
    t.line(L("  (SELECT CM.COMMENTS FROM DBA_COL_COMMENTS CM WHERE D1.INDEX_OWNER = CM.OWNER  AND D1.TABLE_NAME = CM.TABLE_NAME  AND D1.COLUMN_NAME = CM.COLUMN_NAME ) COMMENTS, "));
    // Written straight into the main text, out of reach of the alias replacement below, so the
    // alias has to be chosen here.
    if (c.atLeast(10)) t.line(part ? L("  D3.HISTOGRAM,  ") : L("  D2.HISTOGRAM,  "));
    t.line(L("  D1.DESCEND, D2.DATA_TYPE, "));
    t.line(L("  D2.DATA_DEFAULT, "));
    t.line(L("  D2.NULLABLE, D2.DATA_LENGTH, D2.DATA_PRECISION, D2.DATA_SCALE, D2.COLUMN_ID, D2.DEFAULT_LENGTH, "));
    // The statistics columns are collected apart so that one replacement can move all of them from
    // D2 to D3. In the main text, columns such as D2.NULLABLE and D2.DATA_TYPE must keep D2,
    // because the partition statistics views do not have them.
    Text st;
    st.line(L("  D2.NUM_NULLS, D2.NUM_DISTINCT, "));
    st.part(L("  DECODE(DATA_TYPE, 'VARCHAR2', UTL_RAW.CAST_TO_VARCHAR2(D2.LOW_VALUE), 'NUMBER', UTL_RAW.CAST_TO_NUMBER(D2.LOW_VALUE), "));
    st.line(dateDecode(QStringLiteral("D2.LOW_VALUE")));
    st.line(L(",D2.LOW_VALUE) LOW_VALUE, "));
    st.part(L("  DECODE(DATA_TYPE, 'VARCHAR2', UTL_RAW.CAST_TO_VARCHAR2(D2.HIGH_VALUE),'NUMBER', UTL_RAW.CAST_TO_NUMBER(D2.HIGH_VALUE), "));
    st.line(dateDecode(QStringLiteral("D2.HIGH_VALUE")));
    st.line(L(",D2.HIGH_VALUE) HIGH_VALUE, "));
    st.line(L("  D2.DENSITY, D2.NUM_BUCKETS, "));
    st.line(L("  D2.LAST_ANALYZED, D2.SAMPLE_SIZE, D2.GLOBAL_STATS, D2.USER_STATS, D2.AVG_COL_LEN "));
    if (part) st.s.replace(QStringLiteral("D2."), QStringLiteral("D3."));
    t.s += st.s;
    // The extra columns and the view change together: DBA_TAB_COLS has HIDDEN_COLUMN and
    // VIRTUAL_COLUMN, while DBA_TAB_COLUMNS does not. The leading comma is needed because the
    // statistics part ends without one.
    if (c.atLeast(9)) {
        t.line(L("  ,D2.CHAR_LENGTH, D2.HIDDEN_COLUMN, D2.VIRTUAL_COLUMN "));
        t.line(L("FROM DBA_IND_COLUMNS D1, DBA_TAB_COLS D2 "));
    } else {
        t.line(L("FROM DBA_IND_COLUMNS D1, DBA_TAB_COLUMNS D2 "));
    }
    // Adds D3 to the FROM list under the same condition that switched the alias. A D3 column
    // without this line, or this line without the join conditions below, would break the statement
    // or multiply its rows.
    if (part)
        t.line(a.subPart.isEmpty() ? L("    , DBA_PART_COL_STATISTICS D3 ") : L("    , DBA_SUBPART_COL_STATISTICS D3 "));
    t.line(L("WHERE INDEX_OWNER LIKE ") + kOwnerTok + L(" "));
    t.line(L("  AND INDEX_NAME = ") + kNameTok + L(" "));
    t.line(L("  AND D1.TABLE_OWNER = D2.OWNER(+) "));
    t.line(L("  AND D1.TABLE_NAME = D2.TABLE_NAME(+) "));
    t.line(L("  AND D1.COLUMN_NAME = D2.COLUMN_NAME(+) "));
    if (part) {
        t.line(L("  AND D2.OWNER = D3.OWNER(+) "));
        t.line(L("  AND D1.TABLE_NAME = D3.TABLE_NAME(+) "));
        t.line(L("  AND D2.COLUMN_NAME = D3.COLUMN_NAME(+) "));
        // The (+) is needed on this constant filter as well. Without it, a column that has no
        // statistics for the partition would be removed instead of being listed with empty values.
        if (a.subPart.isEmpty()) t.line(L("  AND D3.PARTITION_NAME(+) = ") + kPartTok + L(" "));
        else t.line(L("  AND D3.SUBPARTITION_NAME(+) = ") + kSubPartTok + L(" "));
    }
    t.part(L("ORDER BY COLUMN_POSITION"));
    if (c.tibero())
        return mdSQL::f_GetTBSQL(QStringLiteral("INDEX"), QStringLiteral("OBJINFO2"), 1, placeholders(a), {}, c);
    return t.s;
}

// Describes the table or cluster itself. Each branch that reaches the Tibero step has set its own
// variant: 1 for a plain table, 2 for a partitioned one, 3 for a single partition.
QString tableObjectQuery(const ObjArgs& a, const QueryCtx& c)
{
    Text t;
    int variant = 0;
    if (a.kind == QLatin1String("CLUSTER")) {
        // The bare @@ marks the place of a database link. bindTokens removes it, so the text that
        // runs reads DBA_CLUSTERS D1.
        t.line(L("SELECT * FROM DBA_CLUSTERS@@ D1 "));
        t.line(L("WHERE OWNER LIKE ") + kOwnerTok + L(" "));
        t.part(L("  AND CLUSTER_NAME = ") + kNameTok);
        // Returns before the Tibero step, so a cluster uses this same text on both databases.
        return t.s;
    }
    if (a.kind == QLatin1String("TABLE")) {
        variant = 1;
        t.line(L("SELECT /*+ DRIVING_SITE(D1) */ OWNER, "));
        for (const char* p : {"  TABLE_NAME, ", "  TABLESPACE_NAME, ", "  TABLESPACE_NAME, ", "  PCT_FREE, ", "  PCT_USED, ",
                              "  DEGREE, ", "  INSTANCES, ", "  TO_CHAR(NUM_ROWS,'999,999,999,999') NUM_ROWS, ", "  BLOCKS, ",
                              "  EMPTY_BLOCKS, ", "  CHAIN_CNT, ", "  AVG_ROW_LEN, ", "  SAMPLE_SIZE, ", "  LAST_ANALYZED, ",
                              "  CLUSTER_NAME, IOT_NAME, ", "  IOT_TYPE, ", "  NESTED, ", "  CACHE, ", "  BUFFER_POOL, ",
                              "  ROW_MOVEMENT, ", "  PARTITIONED, "})
            t.line(L(p));
        if (c.atLeast(9)) t.line(L("COMPRESSION, "));
        if (c.atLeast(9) && c.atLeast(11)) t.line(L("COMPRESS_FOR, "));
        t.line(L("  LOGGING, "));
        t.line(L("  TEMPORARY, "));
        // Gives the lock type and staleness in one cell, for example "ALL (STALE=YES)", or "NULL
        // (STALE=NO)" when nothing is locked. DBA_TAB_STATISTICS also has rows for partitions, so
        // the OBJECT_TYPE filter is needed to keep this scalar subquery to one row.
        if (c.atLeast(10))
            t.line(L("  (SELECT NVL(STATTYPE_LOCKED,'NULL')||' (STALE='||STALE_STATS||')' FROM DBA_TAB_STATISTICS TS WHERE TS.OBJECT_TYPE = 'TABLE' AND TS.OWNER = D1.OWNER AND TS.TABLE_NAME = D1.TABLE_NAME ) STATTYPE_LOCKED, "));
        for (const char* p : {"  INI_TRANS, ", "  MAX_TRANS, ",
                              "  ROUND(INITIAL_EXTENT/1024)||DECODE(INITIAL_EXTENT,NULL,'','K') \"INITIAL\", ",
                              "  ROUND(NEXT_EXTENT/1024)||DECODE(NEXT_EXTENT,NULL,'','K') NEXT, ", "  FREELISTS, ",
                              "  FREELIST_GROUPS "})
            t.line(L(p));
        t.line(L("FROM DBA_TABLES D1 "));
        t.line(L("WHERE OWNER LIKE ") + kOwnerTok + L(" "));
        t.part(L("  AND TABLE_NAME = ") + kNameTok);
    } else if (a.kind == QLatin1String("PART_TABLE") || a.kind == QLatin1String("TABLE SUBPARTITION")) {
        variant = 2;
        t.line(L("SELECT  /*+ DRIVING_SITE(T1) */  T1.OWNER, "));
        for (const char* p : {"  T1.TABLE_NAME, ", "  T1.DEF_TABLESPACE_NAME DEF_TS_NAME, ", "  T1.PARTITIONING_TYPE PART_TYPE, ",
                              "  T1.PARTITION_COUNT PART_COUNT, ", "  T1.PARTITIONING_KEY_COUNT PART_KEY_COUNT, ",
                              "  T1.SUBPARTITIONING_TYPE SUBPART_TYPE, ", "  T1.DEF_SUBPARTITION_COUNT SUBPART_COUNT, "})
            t.line(L(p));
        t.line(L("  DECODE(SUBPARTITIONING_TYPE, 'NONE','0', (SELECT MAX(SUBPARTITION_POSITION) FROM DBA_TAB_SUBPARTITIONS IV WHERE IV.TABLE_OWNER = T1.OWNER AND IV.TABLE_NAME = T1.TABLE_NAME)) MAX_SUBPART_COUNT, "));
        for (const char* p : {"  T1.SUBPARTITIONING_KEY_COUNT SUBPART_KEY_COUNT, ", "  T2.DEGREE, ", "  T2.INSTANCES, ",
                              "  T2.FREELISTS, ", "  T2.FREELIST_GROUPS, ", "  T1.DEF_PCT_FREE PCT_FREE, ",
                              "  T1.DEF_PCT_USED PCT_USED, "})
            t.line(L(p));
        t.line(L("  DECODE(DEF_INITIAL_EXTENT,'DEFAULT','DEFAULT',ROUND(DEF_INITIAL_EXTENT/1024)||DECODE(DEF_INITIAL_EXTENT,NULL,'','K')) \"INITIAL\", "));
        t.line(L("  DECODE(DEF_NEXT_EXTENT,'DEFAULT','DEFAULT',ROUND(DEF_NEXT_EXTENT/1024)||DECODE(DEF_NEXT_EXTENT,NULL,'','K')) NEXT, "));
        for (const char* p : {"  TO_CHAR(T2.NUM_ROWS,'999,999,999,999')  NUM_ROWS, ", "  T2.BLOCKS, ", "  T2.EMPTY_BLOCKS, ",
                              "  T2.CHAIN_CNT, ", "  T2.AVG_ROW_LEN, ", "  T2.SAMPLE_SIZE, ", "  T2.LAST_ANALYZED, ",
                              "  DEF_FREELISTS FREELISTS, ", "  DEF_FREELIST_GROUPS FREELIST_GROUPS, ", "  DEF_LOGGING LOGGING, "})
            t.line(L(p));
        if (c.atLeast(10))
            t.line(L("  (SELECT NVL(STATTYPE_LOCKED,'NULL')||' (STALE='||STALE_STATS||')' FROM DBA_TAB_STATISTICS TS WHERE TS.OBJECT_TYPE = 'TABLE' AND TS.OWNER = T1.OWNER AND TS.TABLE_NAME = T1.TABLE_NAME) STATTYPE_LOCKED, "));
        if (c.atLeast(9)) {
            t.line(L("  DEF_COMPRESSION \"COMPRESS\", "));
            if (c.atLeast(11)) t.line(L("DEF_COMPRESS_FOR \"COMPRESS_FOR\", "));
        }
        for (const char* p : {"  DEF_BUFFER_POOL BUFFER_POOL, ", "  DEF_INI_TRANS INIT_TRANS, ", "  DEF_MAX_TRANS MAX_TRANS, ",
                              "  DEF_MIN_EXTENTS MIN_EXTENTS, ", "  DEF_MAX_EXTENTS MAX_EXTENTS, ",
                              "  DEF_PCT_INCREASE PCT_INCREASE "})
            t.line(L(p));
        t.line(L("FROM DBA_PART_TABLES T1, DBA_TABLES T2"));
        t.line(L("WHERE T1.OWNER = T2.OWNER "));
        t.line(L("  AND T1.TABLE_NAME = T2.TABLE_NAME "));
        t.line(L("  AND T1.OWNER LIKE ") + kOwnerTok + L(" "));
        t.part(L("  AND T1.TABLE_NAME = ") + kNameTok);
    } else if (a.kind == QLatin1String("TAB_PARTITION")) {
        // Only the partition level exists: the window's run type never leaves "PART".
        variant = 3;
        t.line(L("SELECT  /*+ DRIVING_SITE(D) */  TABLE_OWNER,TABLE_NAME, COMPOSITE, PARTITION_NAME, SUBPARTITION_COUNT,  "));
        t.line(L("HIGH_VALUE, "));
        t.line(L("   HIGH_VALUE_LENGTH ,PARTITION_POSITION, TABLESPACE_NAME, PCT_FREE, PCT_USED, "));
        t.line(L("  INI_TRANS, MAX_TRANS, INITIAL_EXTENT, NEXT_EXTENT, PCT_INCREASE, MAX_EXTENT, "));
        t.line(L("  TO_CHAR(NUM_ROWS,'999,999,999,999') NUM_ROWS, BLOCKS, EMPTY_BLOCKS, AVG_SPACE, CHAIN_CNT, AVG_ROW_LEN, SAMPLE_SIZE, LAST_ANALYZED, BUFFER_POOL, "));
        t.line(L("LOGGING, "));
        // Here the partition's own row is wanted. Subpartition rows carry the same PARTITION_NAME,
        // so OBJECT_TYPE = 'PARTITION' is what keeps the subquery to a single row.
        if (c.atLeast(10))
            t.line(L("(SELECT NVL(STATTYPE_LOCKED,'NULL')||' (STALE='||STALE_STATS||')' FROM DBA_TAB_STATISTICS TS WHERE TS.OBJECT_TYPE = 'PARTITION' AND TS.OWNER = D.TABLE_OWNER AND TS.TABLE_NAME = D.TABLE_NAME AND TS.PARTITION_NAME = D.PARTITION_NAME) STATTYPE_LOCKED, "));
        if (c.atLeast(9)) {
            t.line(L("COMPRESSION ,   "));
            if (c.atLeast(11)) t.line(L("COMPRESS_FOR, "));
        }
        t.line(L("  FREELISTS, FREELIST_GROUPS, "));
        t.line(L("  GLOBAL_STATS, USER_STATS, '' DUMMY "));
        t.line(L("FROM DBA_TAB_PARTITIONS D "));
        // DBA_TAB_PARTITIONS is searched by the table's owner, which is written as a literal when
        // it differs from the object's owner.
        t.part(L("WHERE TABLE_OWNER = ") + tableOwnerRef(a));
        t.line(L("  AND TABLE_NAME = ") + kNameTok);
        t.part(L("  AND PARTITION_NAME = ") + kPartTok);
    } else {
        return {};
    }
    if (c.tibero())
        return mdSQL::f_GetTBSQL(QStringLiteral("TABLE"), QStringLiteral("OBJINFO1"), variant, placeholders(a), {}, c);
    return t.s;
}

// Lists the columns of a table with their statistics. The statistics columns are first written
// with alias C, which stands for the partition statistics of a TAB_PARTITION and is turned into D
// for other kinds. The kind is not checked further, so a cluster gets a text as well.
QString tableColumnQuery(const ObjArgs& a, const QueryCtx& c)
{
    const bool tabPart = a.kind == QLatin1String("TAB_PARTITION");
    Text t;
    t.line(L("SELECT  /*+ DRIVING_SITE(D) LEADING(D) */  RPAD(D.COLUMN_NAME,50) NAME, "));
    // VARCHAR2 with length 30 shows as VARCHAR2(30). CLOB and BLOB show no length, since joining
    // NULL to a string in Oracle leaves the string as it is.
    t.line(L("  RPAD(DATA_TYPE||DECODE(DATA_TYPE, 'CLOB', NULL, 'BLOB', NULL, DECODE(DATA_LENGTH, NULL, NULL, '('||DATA_LENGTH||')')),40) DATA_TYPE, "));
    t.line(L("  D.DATA_DEFAULT, "));
    t.line(L("  TO_CHAR(C.NUM_DISTINCT,'999,999,999,999')  \"DISTINCT\", "));
    t.line(L("  (SELECT CM.COMMENTS FROM DBA_COL_COMMENTS CM WHERE D.OWNER = CM.OWNER AND D.TABLE_NAME = CM.TABLE_NAME AND D.COLUMN_NAME = CM.COLUMN_NAME ) COMMENTS, "));
    if (c.atLeast(10)) t.line(L("C.HISTOGRAM, "));
    t.line(L("  C.DENSITY, "));
    t.line(L("  D.NULLABLE, "));
    t.part(L("  C.NUM_NULLS, "));
    t.line(L("  C.NUM_BUCKETS BUCKETS, "));
    t.part(L("  DECODE(DATA_TYPE, 'VARCHAR2', UTL_RAW.CAST_TO_VARCHAR2(C.LOW_VALUE), 'NUMBER', UTL_RAW.CAST_TO_NUMBER(C.LOW_VALUE), "));
    t.line(dateDecode(QStringLiteral("C.LOW_VALUE")));
    t.line(L(",C.LOW_VALUE) LOW_VALUE, "));
    t.part(L("  DECODE(DATA_TYPE, 'VARCHAR2', UTL_RAW.CAST_TO_VARCHAR2(C.HIGH_VALUE),'NUMBER', UTL_RAW.CAST_TO_NUMBER(C.HIGH_VALUE), "));
    t.line(dateDecode(QStringLiteral("C.HIGH_VALUE")));
    t.line(L(",C.HIGH_VALUE) HIGH_VALUE, "));
    t.line(L("  C.LAST_ANALYZED, C.SAMPLE_SIZE, C.GLOBAL_STATS, "));
    t.line(L("  C.USER_STATS , C.AVG_COL_LEN, "));
    t.line(L("  DATA_PRECISION, DATA_SCALE "));
    if (c.atLeast(9)) {
        t.line(L("  ,D.HIDDEN_COLUMN, D.VIRTUAL_COLUMN "));
        t.line(L("FROM DBA_TAB_COLS D "));
    } else {
        t.line(L("FROM DBA_TAB_COLUMNS D "));
    }
    if (tabPart) t.line(L(", DBA_PART_COL_STATISTICS C "));
    else t.s.replace(QStringLiteral("C."), QStringLiteral("D."));
    t.line(L("WHERE 1 = 1 "));
    t.line(L("  AND D.OWNER LIKE ") + kOwnerTok + L(" "));
    t.line(L("  AND D.TABLE_NAME = ") + kNameTok + L(" "));
    if (tabPart) {
        // This is an inner join, so a column is listed only if it has a row in the partition
        // statistics.
        t.line(L("  AND D.OWNER = C.OWNER AND D.TABLE_NAME = C.TABLE_NAME AND D.COLUMN_NAME = C.COLUMN_NAME "));
        if (a.subPart.isEmpty()) t.line(L("  AND C.PARTITION_NAME = ") + kPartTok + L(" "));
    }
    // YES sorts after NO, so DESC puts hidden and virtual columns first, followed by table order.
    // The text ends in a -- comment, which would swallow anything appended on the same line; this
    // piece has to stay last.
    t.part(c.atLeast(9) ? L("ORDER BY D.HIDDEN_COLUMN DESC, D.VIRTUAL_COLUMN DESC, D.COLUMN_ID --, D.COLUMN_NAME ")
                        : L("ORDER BY D.COLUMN_ID--, D.COLUMN_NAME "));
    if (c.tibero())
        return mdSQL::f_GetTBSQL(QStringLiteral("TABLE"), QStringLiteral("OBJINFO2"), 1, placeholders(a), {}, c);
    return t.s;
}

// Lists the indexes of a table together with their size figures and creation stamps.
QString indexListQuery(const ObjArgs& a, const QueryCtx& c)
{
    // A single partition has no index list of its own; the empty text still fills the third place
    // in fullFillQueries.
    if (a.kind == QLatin1String("TAB_PARTITION")) return {};
    Text t;
    t.line(L("SELECT  /*+ DRIVING_SITE(D)  */   "));
    for (const char* p : {"  D.OWNER, ", "  D.INDEX_NAME, ", "  D.BLEVEL,", "  D.TABLESPACE_NAME, ", "  D.INDEX_TYPE, ",
                          "  D.TABLE_OWNER, ", "  D.TABLE_NAME, ", "  D.TABLE_TYPE, ", "  D.UNIQUENESS, "})
        t.line(L(p));
    if (c.atLeast(11)) t.line(L("  D.VISIBILITY, "));
    for (const char* p : {"  D.STATUS, ", "  TO_CHAR(D2.BLOCKS,'999,999,999,999') TAB_BLOCKS,",
                          "  TO_CHAR(D.NUM_ROWS,'999,999,999,999') NUM_ROWS, ",
                          "  TO_CHAR(D.CLUSTERING_FACTOR,'999,999,999,999') CLUSTERING_FACTOR, ",
                          "  TO_CHAR(D.DISTINCT_KEYS,'999,999,999,999') DISTINCT_KEYS, ", "  D.LEAF_BLOCKS,"})
        t.line(L(p));
    t.line(L("  ROUND(DECODE(D2.BLOCKS,NULL,NULL,D.CLUSTERING_FACTOR/DECODE(D2.BLOCKS,0,1,D2.BLOCKS)),2) CF_RATIO, "));
    t.line(L("  D.AVG_LEAF_BLOCKS_PER_KEY, D.AVG_DATA_BLOCKS_PER_KEY, "));
    if (c.atLeast(9)) t.line(L("  D.COMPRESSION, "));
    for (const char* p : {" D.FREELISTS, ", "  D.FREELIST_GROUPS, ", "  D.DEGREE, ", "  D.INSTANCES, ", "  D.PCT_FREE, ",
                          "  ROUND(D.INITIAL_EXTENT/1024)||DECODE(D.INITIAL_EXTENT,NULL,'','K') \"INITIAL\", ",
                          "  ROUND(D.NEXT_EXTENT/1024)||DECODE(D.NEXT_EXTENT,NULL,'','K') NEXT, ", "  D.SAMPLE_SIZE, ",
                          "  D.BUFFER_POOL, ", "  D.LAST_ANALYZED, ", "  D.PARTITIONED, ", "  D.DEGREE, "})
        t.line(L(p));
    // Stamps look like 240315-123000, and an empty date is replaced by the fixed word. TIMESTAMP
    // is stored as text in DBA_OBJECTS, so it is converted to a date before it can be given the
    // same format.
    t.line(L("  NVL(TO_CHAR(D3.CREATED,'YYMMDD-HH24MISS'), 'PARTION') CREATED, "));
    t.line(L("  NVL(TO_CHAR(D3.LAST_DDL_TIME,'YYMMDD-HH24MISS'), 'PARTION') LAST_DDL_TIME, "));
    t.line(L("  NVL(TO_CHAR(TO_DATE(D3.TIMESTAMP, 'YYYY-MM-DD:HH24:MI:SS'), 'YYMMDD-HH24MISS'), 'PARTION') TIMESTAMP "));
    t.line(L("FROM DBA_INDEXES D, DBA_TABLES D2, "));
    t.line(L("   DBA_OBJECTS D3"));
    t.line(L("WHERE D.TABLE_OWNER LIKE ") + tableOwnerRef(a) + L(" "));
    t.line(L("  AND D.TABLE_NAME = ") + kNameTok);
    // The table statistics are outer-joined and may be absent, but a DBA_OBJECTS row is required.
    // That view has a further row for each index partition, and SUBOBJECT_NAME IS NULL keeps only
    // the one for the index as a whole.
    for (const char* p : {"  AND D.TABLE_OWNER = D2.OWNER(+)", "  AND D.TABLE_NAME = D2.TABLE_NAME(+)", "  AND D.OWNER = D3.OWNER",
                          "  AND D.INDEX_NAME = D3.OBJECT_NAME", "  AND D3.SUBOBJECT_NAME IS NULL "})
        t.line(L(p));
    // An index with _PK in its name is sorted as if it began with AA: EMP_PK becomes AAEMP_PK and
    // comes before EMP_IX1. Only the sort key changes, not the name shown. The commented-out order
    // that follows must stay at the end of the text.
    t.part(L("ORDER BY DECODE(SIGN(INSTR(D.INDEX_NAME , '_PK')),1, 'AA'||D.INDEX_NAME, D.INDEX_NAME)  "));
    t.part(L("--ORDER BY D.INDEX_NAME  "));
    if (c.tibero())
        return mdSQL::f_GetTBSQL(QStringLiteral("TABLE"), QStringLiteral("OBJINFO3"), 1, placeholders(a), {}, c);
    return t.s;
}

// Returns three texts by position: object, columns, index list. Index kinds leave the third empty
// and an unknown kind leaves all three empty, so the list has three entries in each case and can
// be read by index.
QStringList fullFillQueries(const ObjArgs& a, const QueryCtx& c)
{
    const QString& k = a.kind;
    if (k == QLatin1String("CLUSTER") || k == QLatin1String("TABLE") || k == QLatin1String("PART_TABLE")
        || k == QLatin1String("TAB_PARTITION") || k == QLatin1String("TABLE SUBPARTITION"))
        return {tableObjectQuery(a, c), tableColumnQuery(a, c), indexListQuery(a, c)};
    if (k == QLatin1String("INDEX") || k == QLatin1String("PART_INDEX") || k == QLatin1String("IDX_PARTITION")
        || k == QLatin1String("INDEX SUBPARTITION"))
        return {indexObjectQuery(a, c), indexColumnQuery(a, c), QString()};
    return {QString(), QString(), QString()};
}

// Name and value pairs for the Tibero templates, with the values passed on unquoted. The leading
// @@ keeps @@PARTNAME@@ from matching inside @@SUBPARTNAME@@, so the order of the pairs does not
// matter.
QList<QPair<QString, QString>> placeholders(const ObjArgs& a)
{
    return {{QStringLiteral("@@OWNER@@"), a.owner},
            {QStringLiteral("@@OBJTYPE@@"), a.kind},
            {QStringLiteral("@@OBJNAME@@"), a.name},
            {QStringLiteral("@@PARTNAME@@"), a.part},
            {QStringLiteral("@@SUBPARTNAME@@"), a.subPart}};
}

// Walks the text once and writes two copies: sql with a ? for each token and logText with the
// quoted value. For owner SCOTT and name EMP, "OWNER LIKE token AND TABLE_NAME = token" gives two
// markers, with pBVAL1 = SCOTT and pBVAL2 = EMP. A token used twice yields two parameters, because
// markers are matched by position.
BoundSql bindTokens(const QString& tokenised, const ObjArgs& a)
{
    struct Tok { const QString* tok; const QString* value; const char* label; };
    const Tok toks[] = {{&kOwnerTok, &a.owner, "OWNER"},
                        {&kNameTok, &a.name, "TNAME"},
                        {&kPartTok, &a.part, "PARTNAME"},
                        {&kSubPartTok, &a.subPart, "SUBPARTNAME"}};
    // Tokens are found in the statement's own text only: never inside a literal, a quoted name or a
    // comment, where a value put in earlier may stand.
    const QString& t = tokenised;
    const qsizetype n = t.size();
    BoundSql out;
    int k = 0;
    // Everything before this offset has been written to both copies. Both helpers below copy from
    // here and then move it forward.
    qsizetype start = 0;   // the code text not yet written
    auto flushCode = [&](qsizetype upTo) {
        QString piece = t.mid(start, upTo - start);
        piece.remove(QStringLiteral("@@"));   // the DB-link slot of a text that uses none
        out.sql += piece;
        out.logText += piece;
        start = upTo;
    };
    // Copies quoted text and comments unchanged, including any @@ in them. flushCode must run
    // first, so that the code in front has been written and start is at the opening character.
    auto verbatim = [&](qsizetype upTo) {
        out.sql += t.mid(start, upTo - start);
        out.logText += t.mid(start, upTo - start);
        start = upTo;
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = t[i];
        const QChar next = i + 1 < n ? t[i + 1] : QChar();
        // Stays -1 for ordinary code; otherwise it becomes the offset just past a quoted part or a
        // comment.
        qsizetype end = -1;
        if (c == u'\'' || c == u'"') {
            end = i + 1;
            while (end < n) {
                if (t[end] == c) {
                    // A doubled quote is an escaped one and does not end the literal: 'O''NEIL' is
                    // skipped as a whole. A literal that is never closed runs to the end of the
                    // text.
                    if (end + 1 < n && t[end + 1] == c) { end += 2; continue; }
                    ++end;
                    break;
                }
                ++end;
            }
        } else if (c == u'-' && next == u'-') {
            // Stops in front of the line break, which is then handled as code again, so tokens on
            // the next line are still found.
            end = i + 2;
            while (end < n && t[end] != u'\n' && t[end] != u'\r') ++end;
        } else if (c == u'/' && next == u'*') {
            const qsizetype close = t.indexOf(QStringLiteral("*/"), i + 2);
            end = close < 0 ? n : close + 2;
        }
        if (end >= 0) {
            flushCode(i);
            verbatim(end);
            i = end;
            continue;
        }
        const Tok* hit = nullptr;
        if (c == u'@' && next == u'@') {
            for (const Tok& cand : toks)
                if (QStringView(t).mid(i).startsWith(*cand.tok, Qt::CaseInsensitive)) hit = &cand;
        }
        if (!hit) {
            ++i;
            continue;
        }
        // The code before the token is written first; then both offsets move past the token so
        // that its own characters never reach the output.
        flushCode(i);
        i += hit->tok->size();
        start = i;
        const QString lit = quoteLit(*hit->value);
        out.logText += lit;
        // A blank value is no bind: it stays a literal in every text.
        if (hit->value->trimmed().isEmpty()) {
            out.sql += lit;
            continue;
        }
        out.sql += u'?';
        // Raised only for a real bind, so the number in pBVAL always equals the position of its ?
        // in sql.
        ++k;
        out.params.append(db::Param{QStringLiteral("pBVAL%1").arg(k), db::ParamType::Text, *hit->value, 0});
        // One comment line per bind, such as -- OWNER : 'SCOTT'. Both values go into a single
        // arg() call, so a % sign inside a value is not taken for a placeholder.
        out.headerLines += QStringLiteral("-- %1 : %2\r\n").arg(QLatin1String(hit->label), lit);
    }
    flushCode(n);
    return out;
}

// Adds one bound value, keeping the three parts in step: a marker in the statement, the quoted
// value in the log text and the next parameter, named p1, p2 and so on. Unlike bindTokens, it
// binds blank values too. It returns the statement itself so that calls can be chained.
Stmt& Stmt::val(const QString& v)
{
    sql_ += u'?';
    log_ += quoteLit(v);
    params_.append(db::Param{QStringLiteral("p%1").arg(params_.size() + 1), db::ParamType::Text, v, 0});
    return *this;
}

} // namespace objinfo

namespace mdProc {

// Gives the order in which the tokens occur in a text as letters, each followed by a comma: owner,
// name, partition yields "o,t,p,". A mode other than OBJINFO gives an empty result.
QString f_GetBindOrder(const QString& mode, const QString& text)
{
    if (mode != QLatin1String("OBJINFO")) return {};
    struct E { qsizetype at; QChar letter; };
    QList<E> entries;
    const std::pair<const QString*, char> toks[] = {{&objinfo::kOwnerTok, 'o'}, {&objinfo::kNameTok, 't'},
                                                    {&objinfo::kPartTok, 'p'}, {&objinfo::kSubPartTok, 's'}};
    for (const auto& [tok, letter] : toks) {
        // Continues the search behind each hit, so a repeated token gets one entry per use. The
        // tokens must not be empty, or the offset would never advance.
        for (qsizetype at = text.indexOf(*tok, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(*tok, at + tok->size(), Qt::CaseInsensitive))
            entries.append({at, QLatin1Char(letter)});
    }
    // The hits were collected token by token; sorting by offset restores the order of the text.
    std::sort(entries.begin(), entries.end(), [](const E& x, const E& y) { return x.at < y.at; });
    QString out;
    for (const E& e : entries) {
        out += e.letter;
        out += u',';
    }
    return out;
}

} // namespace mdProc
