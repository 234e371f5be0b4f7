/*
 * Builds the dictionary queries that list an object's segments, its partition key columns and its
 * LOB storage. stepQueries() takes a step of 4 to 6 and calls the builder for it; the object kind,
 * the subYN label and the database version or type then decide which views and columns go into the
 * text. Nothing is run here: owner and name stay as bind tokens in the texts built here, so these
 * have to go through token binding before they can be executed.
 */
#include "objinfo/SegQueries.h"
#include "objinfo/TiberoTemplates.h"

namespace objinfo {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

struct Text {
    QString s;
    // Ends each piece with CR LF. Without the break, a "--" comment such as the one after
    // DBA_SEGMENTS A would swallow the SQL that follows it.
    Text& line(const QString& p) { s += p; s += kCrLf; return *this; }
    Text& lines(std::initializer_list<const char*> ps)
    {
        for (const char* p : ps) line(QString::fromUtf8(p));
        return *this;
    }
};

QString L(const char* s) { return QString::fromUtf8(s); }

// There is no bind token for a table owner, so the owner token is used when both are equal and a
// quoted literal otherwise: owner SCOTT with tableOwner HR gives 'HR', with every quote inside
// doubled.
QString tableOwnerRef(const ObjArgs& a)
{
    return a.tableOwner == a.owner ? kOwnerTok : quoteLit(a.tableOwner);
}

bool has(const QString& kind, const char* part) { return kind.contains(QLatin1String(part)); }

// Segments of a partitioned table or index, with a total row. Innermost, DBA_SEGMENTS (A) is
// joined to the object's dictionary rows (C) and to its partitions or subpartitions (B); around it
// V2 doubles each row for the total, and the outer SELECT sums per partition. STATUS is added at
// each level for an index only, because just the index views used for B supply it.
QString partitionedSegments(const ObjArgs& a, const QueryCtx& c)
{
    const QString& k = a.kind;
    const bool index = has(k, "INDEX");
    const bool table = has(k, "TABLE");
    const bool subYes = c.subYN == QLatin1String("YES");
    const bool subNo = c.subYN == QLatin1String("NO");
    Text t;
    t.lines({"SELECT  ", "  OWNER,  ", "  SEGMENT_NAME,  ", "  PARTITION_NAME, ", "  PART_POSITION, ", "  OBJECT_ID, ",
             "  SEGMENT_TYPE, ", "  TABLESPACE_NAME, "});
    if (index) t.line(L("  STATUS, "));
    t.line(L("  \"EXTENT_TYPE-SSM\", CREATED, LAST_DDL_TIME, -- LOGGING, "));
    t.lines({"  SUM(EXTENTS) EXTENTS, ", "  SUM(BLOCKS) BLOCKS, ", "  SUM(BYTES) BYTES, ", "  SUM(MB) MB, ", "  SUM(GB) GB  ",
             "  ,OBJECT_ID ", "FROM ( ", "        SELECT  /*+ DRIVING_SITE(D1) */ ",
             "        DECODE(V2.GB,'1',OWNER,'2','소 계') OWNER, ", "        DECODE(V2.GB,'1',SEGMENT_NAME) SEGMENT_NAME, ",
             "        DECODE(V2.GB,'1',PARTITION_NAME) PARTITION_NAME, ", "        DECODE(V2.GB,'1',PART_POSITION) PART_POSITION, "});
    if (subYes)
        t.lines({"        DECODE(V2.GB,'1',SUBPART_NAME) SUBPART_NAME, ", "        DECODE(V2.GB,'1',SUBPART_POSITION) SUBPART_POSITION, "});
    t.lines({"        DECODE(V2.GB,'1',SEGMENT_TYPE) SEGMENT_TYPE, ", "        DECODE(V2.GB,'1',TABLESPACE_NAME) TABLESPACE_NAME, ",
             "        DECODE(V2.GB,'1',OBJECT_ID) OBJECT_ID,  "});
    if (index) t.line(L("        DECODE(V2.GB,'1',STATUS) STATUS, "));
    // SEGMENT_SPACE_MANAGEMENT is read only from version 9 on. A tablespace then shows for example
    // LOCAL_SYSTEM-AUTO, and LOCAL_SYSTEM before; the alias is the same either way because the
    // outer SELECT and GROUP BY name it. ROWNUM = 1 keeps the subquery to a single row.
    if (c.atLeast(9))
        t.line(L("        DECODE(V2.GB,'1',(SELECT EXTENT_MANAGEMENT||'_'||ALLOCATION_TYPE||'-'||SEGMENT_SPACE_MANAGEMENT FROM DBA_TABLESPACES D1 WHERE TABLESPACE_NAME = V1.TABLESPACE_NAME AND ROWNUM =1)) \"EXTENT_TYPE-SSM\", "));
    else
        t.line(L("        DECODE(V2.GB,'1',(SELECT EXTENT_MANAGEMENT||'_'||ALLOCATION_TYPE FROM DBA_TABLESPACES D1 WHERE TABLESPACE_NAME = V1.TABLESPACE_NAME AND ROWNUM =1)) \"EXTENT_TYPE-SSM\", "));
    t.lines({"        DECODE(V2.GB,'1',CREATED) CREATED, DECODE(V2.GB,'1',LAST_DDL_TIME) LAST_DDL_TIME, EXTENTS, BLOCKS, ",
             "        DECODE(V2.GB,'1',BYTES) BYTES, ", "        -- DECODE(V2.GB,'1',LOGGING) LOGGING, ", "        V1.MB, V1.GB ",
             "        FROM ( ",
             "        SELECT /*+ DRIVING_SITE(B) NO_MERGE(B) NO_MERGE(A) NO_MERGE(C) USE_HASH(A B C)  */ A.OWNER, ",
             "          SEGMENT_NAME, ", "          B.PARTITION_NAME, ", "          PART_POSITION, "});
    if (subYes) t.lines({"          SUBPART_NAME, ", "          SUBPART_POSITION, "});
    t.lines({"          SEGMENT_TYPE, ", "          B.TABLESPACE_NAME, "});
    if (index) t.line(L("          STATUS, "));
    // MB and GB are rounded per segment before the outer SUM. Three segments of 8 MB give 0.01 GB
    // each (8/1024 = 0.0078), so their total reads 0.03 and not 0.02.
    t.lines({"          OBJECT_TYPE, ", "          CREATED, LAST_DDL_TIME, ", "          EXTENTS, ", "          BLOCKS, ",
             "          BYTES, ", "          OBJECT_ID, ", "          --LOGGING, ", "          ROUND(BYTES/1024/1024, 2) MB, ",
             "          ROUND(BYTES/1024/1024/1024, 2) GB  ", "        FROM DBA_SEGMENTS A,-- DBA_OBJECTS C, ",
             "        (SELECT OWNER, OBJECT_NAME, SUBOBJECT_NAME, OBJECT_TYPE, TO_CHAR(C.CREATED, 'YYMMDD-HH24MISS') CREATED, TO_CHAR(C.LAST_DDL_TIME, 'YYMMDD-HH24MISS') LAST_DDL_TIME, OBJECT_ID ",
             "         FROM DBA_OBJECTS C "});
    t.line(L("         WHERE OBJECT_NAME = ") + kNameTok + L(" "));
    t.line(L("           AND OWNER LIKE ") + kOwnerTok + L(" "));
    t.line(L("           ) C, "));
    // DBA_SEGMENTS has no separate column for a subpartition: its PARTITION_NAME holds the
    // subpartition's name for such a segment, so A is matched to SUBPART_NAME. B carries the
    // parent partition's name and position along.
    if (table && subYes) {
        t.lines({"        (SELECT  /*+ DRIVING_SITE(D1) */ D1.TABLE_NAME, D2.PARTITION_NAME, D1.PARTITION_POSITION PART_POSITION,",
                 "               D2.SUBPARTITION_NAME SUBPART_NAME, D2.SUBPARTITION_POSITION SUBPART_POSITION, D2.TABLESPACE_NAME ",
                 "        FROM DBA_TAB_PARTITIONS D1, DBA_TAB_SUBPARTITIONS  D2"});
        t.line(L("        WHERE D1.TABLE_NAME = ") + kNameTok + L(" AND D1.TABLE_OWNER = ") + tableOwnerRef(a)
               + L(" AND D1.TABLE_OWNER = D2.TABLE_OWNER"));
        t.lines({"        AND D1.TABLE_NAME = D2.TABLE_NAME AND D1.PARTITION_NAME = D2.PARTITION_NAME ", "        ) B ",
                 "         WHERE A.PARTITION_NAME = B.SUBPART_NAME "});
    } else if (table) {
        t.lines({"        (SELECT  /*+ DRIVING_SITE(D) */ TABLE_NAME, PARTITION_NAME, PARTITION_POSITION PART_POSITION, LOGGING, TABLESPACE_NAME ",
                 "         FROM DBA_TAB_PARTITIONS D "});
        t.line(L("        WHERE TABLE_NAME = ") + kNameTok + L(" AND TABLE_OWNER = ") + tableOwnerRef(a) + L(") B "));
        t.line(L("         WHERE A.PARTITION_NAME = B.PARTITION_NAME(+) "));
    } else if (index && subNo) {
        t.lines({"        (SELECT  /*+ DRIVING_SITE(D) */ INDEX_NAME, PARTITION_NAME, PARTITION_POSITION PART_POSITION, STATUS, LOGGING, TABLESPACE_NAME ",
                 "         FROM DBA_IND_PARTITIONS D "});
        t.line(L("        WHERE INDEX_NAME = ") + kNameTok + L(" AND INDEX_OWNER = ") + kOwnerTok + L(") B "));
        t.line(L("         WHERE A.PARTITION_NAME = B.PARTITION_NAME "));
    } else if (index) {
        t.lines({"        (SELECT  /*+ DRIVING_SITE(D1) */ D1.INDEX_NAME, D2.PARTITION_NAME, D1.PARTITION_POSITION PART_POSITION,",
                 "               D2.SUBPARTITION_NAME SUBPART_NAME, D2.SUBPARTITION_POSITION SUBPART_POSITION, D2.TABLESPACE_NAME, D2.STATUS",
                 "        FROM DBA_IND_PARTITIONS D1, DBA_IND_SUBPARTITIONS D2"});
        t.line(L("        WHERE D1.INDEX_NAME = ") + kNameTok + L(" AND D1.INDEX_OWNER = ") + kOwnerTok
               + L(" AND D1.INDEX_NAME = D2.INDEX_NAME "));
        t.lines({"        AND D1.INDEX_OWNER = D2.INDEX_OWNER AND D1.PARTITION_NAME = D2.PARTITION_NAME ", "        ) B ",
                 "         WHERE A.PARTITION_NAME = B.SUBPART_NAME "});
    }
    // C is matched on the partition name also when B holds subpartitions, so OBJECT_ID and the
    // dates are the partition's. They are equal for all its subpartitions and do not split the
    // groups.
    t.lines({"           AND A.OWNER = C.OWNER ", "           AND A.SEGMENT_NAME = C.OBJECT_NAME ",
             "           AND B.PARTITION_NAME = C.SUBOBJECT_NAME "});
    t.line(L("           AND SEGMENT_NAME = ") + kNameTok + L(" "));
    t.line(L("           AND A.OWNER LIKE ") + kOwnerTok + L(") V1, "));
    // V2 makes two copies of each row. In copy '2' the DECODEs leave the labels NULL and set OWNER
    // to 소 계, so all those copies fall into one group. Partitions of 10, 20 and 30 MB give three
    // rows and one total of 60.
    t.line(L("        (SELECT '1' GB FROM SYS.DUAL UNION ALL SELECT '2' FROM SYS.DUAL) V2 ) "));
    // The GROUP BY has to name each selected column that is not summed, which is why the index
    // form adds STATUS. Subpartitions that differ in tablespace, or for an index in STATUS,
    // therefore keep separate rows for one partition.
    if (subNo) {
        if (table)
            t.line(L("GROUP BY OWNER, SEGMENT_NAME, PARTITION_NAME, SEGMENT_TYPE, TABLESPACE_NAME, PART_POSITION, \"EXTENT_TYPE-SSM\", CREATED, LAST_DDL_TIME, OBJECT_ID "));
        else if (index)
            t.line(L("GROUP BY OWNER, SEGMENT_NAME, PARTITION_NAME, SEGMENT_TYPE, TABLESPACE_NAME, STATUS, PART_POSITION, \"EXTENT_TYPE-SSM\", CREATED, LAST_DDL_TIME, OBJECT_ID "));
        // Oracle sorts NULL last in ascending order, which puts the total row, whose PART_POSITION
        // is NULL, at the end.
        t.line(L("ORDER BY PART_POSITION "));
    } else {
        if (table)
            t.line(L("GROUP BY OWNER, SEGMENT_NAME, PARTITION_NAME, OBJECT_ID, SEGMENT_TYPE, TABLESPACE_NAME, PART_POSITION, \"EXTENT_TYPE-SSM\", CREATED, LAST_DDL_TIME "));
        else if (index)
            t.line(L("GROUP BY OWNER, SEGMENT_NAME, PARTITION_NAME, OBJECT_ID, SEGMENT_TYPE, TABLESPACE_NAME, STATUS, PART_POSITION, \"EXTENT_TYPE-SSM\", CREATED, LAST_DDL_TIME "));
        t.line(L("ORDER BY 5, 6 "));
    }
    // Tibero uses other names, so the finished Oracle text is rewritten. The replacement also
    // works inside longer words: SUBPARTITION_POSITION becomes SUBPARTITION_NO. The alias
    // PART_POSITION does not contain the searched name and stays, so the outer levels still find
    // it.
    if (c.tibero()) {
        t.s.replace(QStringLiteral("SYS.DUAL"), QStringLiteral("DUAL"));
        t.s.replace(QStringLiteral("PARTITION_POSITION"), QStringLiteral("PARTITION_NO"));
        t.s.replace(QStringLiteral("TABLE_OWNER"), QStringLiteral("OWNER"));
        t.s.replace(QStringLiteral("INDEX_OWNER"), QStringLiteral("OWNER"));
    }
    return t.s;
}

// One row per segment, without a total. For an index, STATUS and LOGGING come from DBA_INDEXES;
// for other kinds the object subquery supplies an empty LOGGING, since DBA_SEGMENTS has no such
// column and the select list names it for all kinds.
QString objectSegments(const ObjArgs& a, const QueryCtx& c)
{
    const bool index = has(a.kind, "INDEX");
    Text t;
    t.lines({"SELECT  /*+ DRIVING_SITE(D) FIRST_ROWS */ D.OWNER,", "  SEGMENT_NAME,", "  PARTITION_NAME,", "  SEGMENT_TYPE,",
             "  D.TABLESPACE_NAME,"});
    if (index) t.line(L("  STATUS,"));
    t.line(L("  LOGGING,"));
    if (c.atLeast(9))
        t.line(L("  (SELECT  /*+ DRIVING_SITE(D1) */ EXTENT_MANAGEMENT||'_'||ALLOCATION_TYPE||'-'||SEGMENT_SPACE_MANAGEMENT "));
    else
        t.line(L("  (SELECT  /*+ DRIVING_SITE(D1) */ EXTENT_MANAGEMENT||'_'||ALLOCATION_TYPE "));
    t.lines({"FROM DBA_TABLESPACES D1 WHERE TABLESPACE_NAME = D.TABLESPACE_NAME AND ROWNUM =1) \"EXTENT_TYPE-SSM\", ",
             "  OBJECT_TYPE, CREATED, LAST_DDL_TIME, ", "  EXTENTS, ", "  BLOCKS,", "  BYTES,", "  LOGGING,",
             "  ROUND(BYTES/1024/1024, 2) MB,", "  ROUND(BYTES/1024/1024/1024, 2) GB ", "From DBA_SEGMENTS D, "});
    if (index)
        t.line(L("        (SELECT OWNER, OBJECT_NAME, SUBOBJECT_NAME, OBJECT_TYPE, TO_CHAR(C.CREATED, 'YYMMDD-HH24MISS') CREATED, TO_CHAR(C.LAST_DDL_TIME, 'YYMMDD-HH24MISS') LAST_DDL_TIME "));
    else
        t.line(L("        (SELECT OWNER, OBJECT_NAME, SUBOBJECT_NAME, OBJECT_TYPE, TO_CHAR(C.CREATED, 'YYMMDD-HH24MISS') CREATED, TO_CHAR(C.LAST_DDL_TIME, 'YYMMDD-HH24MISS') LAST_DDL_TIME, '' LOGGING "));
    t.line(L("         FROM DBA_OBJECTS C "));
    t.line(L("         WHERE OBJECT_NAME = ") + kNameTok + L(" "));
    t.line(L("           AND OWNER LIKE ") + kOwnerTok + L(" "));
    t.line(L("           ) C "));
    if (index) t.line(L("     ,DBA_INDEXES I"));
    t.line(L("WHERE SEGMENT_NAME = ") + kNameTok + L(" "));
    if (index) t.lines({"  AND D.OWNER = I.OWNER ", "  AND D.SEGMENT_NAME = I.INDEX_NAME "});
    t.line(L("  AND D.OWNER LIKE ") + kOwnerTok + L(" "));
    // A segment without partitions has NULL on both sides, and NULL = NULL is not true in SQL, so
    // both are turned into '1' to let the rows join.
    t.lines({"  AND D.OWNER = C.OWNER ", "  AND D.SEGMENT_NAME = C.OBJECT_NAME ",
             "  AND NVL(D.PARTITION_NAME, '1') = NVL(C.SUBOBJECT_NAME, '1') ", "ORDER BY 1,2,3  "});
    return t.s;
}

} // namespace

QString segmentListQuery(const ObjArgs& a, const QueryCtx& c)
{
    const QString& k = a.kind;
    // This test has to come first: PART_TABLE does not contain PARTITION and would be taken for a
    // plain object by the next line. TAB_PARTITION fits neither test and gets an empty text.
    if (has(k, "PART_") || has(k, "SUBPARTITION")) return partitionedSegments(a, c);
    if (!has(k, "PARTITION")) return objectSegments(a, c);
    return {};
}

// Both halves use the name and the owner, so binding non-blank values yields four markers in the
// order name, owner, name, owner. A column without a comment still gives a row, with NULL in
// COMMENTS.
QString partKeyQuery(const ObjArgs& a)
{
    Text t;
    t.line(L("SELECT  /*+ DRIVING_SITE(D1) */ 'PART_KEY' KEY_TYPE, COLUMN_POSITION, COLUMN_NAME, (SELECT COMMENTS FROM DBA_COL_COMMENTS PT WHERE PT.COLUMN_NAME = D1.COLUMN_NAME AND PT.OWNER = D1.OWNER AND PT.TABLE_NAME = D1.NAME) COMMENTS"));
    t.line(L("FROM DBA_PART_KEY_COLUMNS D1 "));
    t.line(L("WHERE NAME = ") + kNameTok + L(" "));
    t.line(L("  AND OWNER = ") + kOwnerTok + L(" "));
    t.line(L("UNION ALL "));
    t.line(L("SELECT  /*+ DRIVING_SITE(D2) */ 'SUBPART_KEY', COLUMN_POSITION, COLUMN_NAME, (SELECT COMMENTS FROM DBA_COL_COMMENTS PT WHERE PT.COLUMN_NAME = D2.COLUMN_NAME AND PT.OWNER = D2.OWNER AND PT.TABLE_NAME = D2.NAME) COMMENTS"));
    t.line(L("FROM DBA_SUBPART_KEY_COLUMNS D2"));
    t.line(L("WHERE NAME = ") + kNameTok + L(" "));
    t.line(L("  AND OWNER LIKE ") + kOwnerTok + L(" "));
    // Sorts the whole union: PART_KEY comes before SUBPART_KEY alphabetically, then the columns
    // follow by position within each key.
    t.s += L("ORDER BY 1, COLUMN_POSITION ");
    return t.s;
}

QString lobListQuery(const ObjArgs& a, const QueryCtx& c)
{
    if (c.tibero())
        return mdSQL::f_GetTBSQL(QStringLiteral("ETC"), QStringLiteral("OBJINFO6"), 1, placeholders(a), a.kind, c);
    // Same kind test as in segmentListQuery(), but TAB_PARTITION lands in the plain form here and
    // lists the LOBs of the whole table.
    const bool partitioned = has(a.kind, "PART_") || has(a.kind, "SUBPARTITION");
    const bool plain = !partitioned;
    const bool partForm = partitioned && c.subYN == QLatin1String("NO");
    Text t;
    t.line(L("SELECT /*+ DRIVING_SITE(D1) */ "));
    if (plain) {
        t.lines({"OWNER, SEGMENT_NAME, COLUMN_NAME,", " (SELECT ROUND(SUM(BYTES)/1024/1024,1) MB ",
                 "FROM DBA_SEGMENTS DS WHERE DS.OWNER = D1.OWNER AND DS.SEGMENT_NAME = D1.SEGMENT_NAME) SIZE_MB, ",
                 "TABLESPACE_NAME, CHUNK, PCTVERSION, INDEX_NAME, CACHE, IN_ROW, LOGGING, RETENTION"});
    } else if (partForm) {
        t.lines({"TABLE_OWNER, TABLE_NAME, COLUMN_NAME, LOB_NAME, PARTITION_NAME, LOB_PARTITION_NAME, PARTITION_POSITION, ",
                 " (SELECT ROUND(SUM(BYTES)/1024/1024,1) MB ",
                 "FROM DBA_SEGMENTS DS WHERE DS.OWNER = D1.TABLE_OWNER AND DS.SEGMENT_NAME = D1.LOB_NAME AND DS.PARTITION_NAME = D1.LOB_PARTITION_NAME) PART_SIZE_MB, COMPOSITE, ",
                 "TABLESPACE_NAME, CHUNK, PCTVERSION, CACHE, IN_ROW, LOGGING, RETENTION"});
    } else {
        // The count is an analytic one, so it repeats on each row: a LOB partition with four
        // subpartitions shows 4 four times.
        t.lines({"TABLE_OWNER, TABLE_NAME, COLUMN_NAME, LOB_NAME, LOB_PARTITION_NAME, SUBPARTITION_NAME, LOB_SUBPARTITION_NAME, SUBPARTITION_POSITION SUBPART_POSITION, ",
                 " (SELECT ROUND(SUM(BYTES)/1024/1024,1) MB ",
                 "FROM DBA_SEGMENTS DS WHERE DS.OWNER = D1.TABLE_OWNER AND DS.SEGMENT_NAME = D1.LOB_NAME  AND DS.PARTITION_NAME =  D1.LOB_SUBPARTITION_NAME ",
                 ") PART_SIZE_MB, ",
                 "COUNT(*) OVER (PARTITION BY TABLE_OWNER, TABLE_NAME, LOB_PARTITION_NAME) \"SUBPART_COUNT/PART\", ",
                 "TABLESPACE_NAME, CHUNK, PCTVERSION, CACHE, IN_ROW, LOGGING, RETENTION"});
    }
    // The column lists above end without a comma, so these optional columns bring their own.
    // PARTITIONED is taken from DBA_LOBS only.
    if (plain && c.atLeast(10)) t.line(L("    , PARTITIONED"));
    if (c.atLeast(11)) t.line(L("    , SECUREFILE, ENCRYPT, COMPRESSION, DEDUPLICATION"));
    if (plain) {
        t.line(L("FROM DBA_LOBS D1"));
        t.line(L("WHERE  TABLE_NAME = ") + kNameTok + L(" "));
        t.line(L("  AND OWNER = ") + kOwnerTok + L(" "));
    } else {
        t.line(partForm ? L("FROM DBA_LOB_PARTITIONS D1") : L("FROM DBA_LOB_SUBPARTITIONS D1"));
        t.line(L("WHERE  TABLE_NAME = ") + kNameTok + L(" "));
        t.line(L("  AND TABLE_OWNER = ") + tableOwnerRef(a) + L(" "));
        t.line(partForm ? L("ORDER BY LOB_NAME, PARTITION_NAME, PARTITION_POSITION")
                        : L("ORDER BY LOB_NAME, SUBPARTITION_NAME, SUBPARTITION_POSITION"));
    }
    return t.s;
}

QStringList stepQueries(int step, const ObjArgs& a, const QueryCtx& c)
{
    // The list has six entries whatever the step, and step n fills index n - 1. Any step outside 4
    // to 6 returns six empty texts.
    QStringList texts(6);
    if (step == 4) texts[3] = segmentListQuery(a, c);
    else if (step == 5) texts[4] = partKeyQuery(a);
    else if (step == 6) texts[5] = lobListQuery(a, c);
    return texts;
}

} // namespace objinfo
