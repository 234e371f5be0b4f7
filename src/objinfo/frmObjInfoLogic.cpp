/*
 * Turns grid text, window sizes and dictionary names into the answers the object window acts on:
 * status text, column widths, grid sizes, SQL text and the kind of an opened index. The functions
 * keep no state of their own and run no statement; they hand their result back to the caller. Two
 * pairs work in sequence: idxColForm picks the form that idxColStatement builds, and lowHighType
 * cuts a data type down to the bare name that lowHighStatement compares. Statement builders add
 * fixed SQL with lit() and names or types with val(), while siebelListSql returns plain text
 * because the owner becomes part of its table names.
 */
#include "objinfo/frmObjInfoLogic.h"

#include "app/mdProc.h"
#include "grid/FlexGrid.h"
#include "grid/mdGrid.h"

#include <QRegularExpression>

namespace objinfo {

namespace {
// Ends the lines of the built SQL and the first line of the clipboard text.
const QString kCrLf = QStringLiteral("\r\n");
}

bool cellIsNumber(const grid::FlexGrid& g, int row, int col)
{
    const QString probe = g.textMatrix(row == 0 ? 1 : row, col).trimmed();
    // Matches "-1,234.50", ".5" and "1E+05", but not an empty cell, a lone "-" or "12 MB". After
    // the first digit commas may stand anywhere in the whole part, so "12,3" also counts as a
    // number.
    static const QRegularExpression num(QStringLiteral("^[+-]?(\\d[\\d,]*(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    return num.match(probe).hasMatch();
}

QString cellStatusText(const grid::FlexGrid& g, int row, int col)
{
    const QString header = g.textMatrix(0, col);
    // A column without a header gives no text at all, even when the cell holds a value.
    if (header.isEmpty()) return {};
    const QString cell = g.textMatrix(row, col);
    return u' ' + header + QStringLiteral(": ") + (cellIsNumber(g, row, col) ? mdProc::f_FormatNum(cell) : cell);
}

int fittedColWidth(const grid::FlexGrid& g, int col)
{
    int w = mdGrid::fitColWidth(g, col);
    // With a grid of 9000 twips and a column 0 of 600, the limit is 9000 - 600 - 500 = 7900: a
    // fitted width of 8200 is cut to 7900, one of 3000 stays.
    const int limit = g.widthTwips() - g.colWidth(0) - 500;
    if (limit < w) w = limit;
    return w;
}

WindowSizes resizeSizes(int w, int h, const QString& kind, bool idxLabelVisible)
{
    WindowSizes s;
    // A negative result becomes -1, the mark for "leave this size alone", so a window smaller than
    // the fixed margins keeps its old grid sizes. For example, w = 300 gives objW -60, hence -1,
    // while lblObjTypeW is still 210.
    auto ok = [](int v) { return v >= 0 ? v : -1; };
    s.objW = ok(w - 360);
    // Kinds that name a partition but not a subpartition size the column grid in both directions
    // and leave the index and segment grids at -1. "INDEX SUBPARTITION" contains "SUB" and
    // "PART_INDEX" lacks the full word "PARTITION", so both take the other branch.
    if (kind.contains(QLatin1String("PARTITION")) && !kind.contains(QLatin1String("SUB"))) {
        s.colW = ok(w - 360);
        s.colH = ok(h - 4600);
    } else {
        s.colW = s.idxW = s.segW = ok(w - 360);
        // The segment grid takes the height left over, which is 670 twips less while the index
        // label shows: h = 10000 gives 1000 with the label and 1670 without it.
        s.segH = ok(idxLabelVisible ? h - 9000 : h - 8330);
    }
    s.lblObjTypeW = ok(w - 90);
    return s;
}

IdxColForm idxColForm(const QString& indexType, const QString& dbType)
{
    // Tested before the database type, so a LOB index gets the Lob form on whatever database the
    // window shows.
    if (indexType == QLatin1String("LOB")) return IdxColForm::Lob;
    if (dbType == QLatin1String("ORACLE")) return IdxColForm::Oracle;
    if (dbType == QLatin1String("TIBERO")) return IdxColForm::Tibero;
    return IdxColForm::None;
}

// Builds the chosen form line by line; None adds nothing, which leaves the statement empty for the
// caller to detect. The version tests add columns or switch views only from the stated release on,
// because naming a column or view the server lacks makes the whole statement fail.
Stmt idxColStatement(IdxColForm form, const QString& indexOwner, const QString& owner, const QString& table,
                     const QString& index, const app::DbFacts& facts)
{
    Stmt s;
    auto line = [&s](const char* t) { s.lit(QString::fromUtf8(t) + kCrLf); };
    switch (form) {
    case IdxColForm::None:
        break;
    case IdxColForm::Lob:
        line("SELECT /*+ DRIVING_SITE(D1) */  ");
        line("OWNER, COLUMN_NAME, SEGMENT_NAME, ");
        line("(SELECT ROUND(BYTES/1024/1024,1) MB FROM DBA_SEGMENTS DS WHERE DS.OWNER = D1.OWNER AND DS.SEGMENT_NAME = D1.SEGMENT_NAME) SIZE_MB, ");
        line("CHUNK, PCTVERSION, INDEX_NAME, IN_ROW, LOGGING");
        if (app::versionAtLeast(facts, 10)) line("    , TABLESPACE_NAME, PARTITIONED");
        line("FROM DBA_LOBS D1 ");
        s.lit(QStringLiteral("WHERE OWNER = ")).val(owner).lit(kCrLf);
        // The LOB is found through the name of its index, so this form uses neither indexOwner nor
        // table.
        s.lit(QStringLiteral("  AND INDEX_NAME = ")).val(index).lit(kCrLf);
        break;
    case IdxColForm::Oracle:
        line("SELECT  /*+ DRIVING_SITE(D1) */  RPAD(D1.COLUMN_NAME,50) NAME, ");
        line("  D1.COLUMN_POSITION POSITION, ");
        line("  D1.COLUMN_LENGTH LENGTH, ");
        line("  TO_CHAR(D2.NUM_DISTINCT,'99,9999,999,999')  \"DISTINCT\", ");
        line("  (SELECT CM.COMMENTS FROM DBA_COL_COMMENTS CM WHERE D1.INDEX_OWNER = CM.OWNER  AND D1.TABLE_NAME = CM.TABLE_NAME  AND D1.COLUMN_NAME = CM.COLUMN_NAME ) COMMENTS, ");
        if (app::versionAtLeast(facts, 10)) line("  D2.HISTOGRAM,  ");
        line("  D1.DESCEND, D2.DATA_TYPE, D2.DATA_LENGTH, D2.DATA_PRECISION, D2.DATA_SCALE, D2.NULLABLE, D2.COLUMN_ID, ");
        line("  D2.DATA_DEFAULT, D2.NUM_DISTINCT, D2.DENSITY, D2.NUM_NULLS, D2.NUM_BUCKETS, ");
        line("  D2.LAST_ANALYZED, D2.SAMPLE_SIZE, D2.GLOBAL_STATS, D2.USER_STATS, D2.AVG_COL_LEN, D2.LOW_VALUE, D2.HIGH_VALUE, D2.DEFAULT_LENGTH ");
        if (app::versionAtLeast(facts, 9)) {
            line("  ,D2.CHAR_LENGTH, D2.HIDDEN_COLUMN, D2.VIRTUAL_COLUMN ");
            // From version 9 the column data comes from DBA_TAB_COLS, which also lists hidden
            // columns, such as those behind function-based indexes. The three extra columns and
            // this FROM line belong to the same branch and must change together.
            line("FROM DBA_IND_COLUMNS D1, DBA_TAB_COLS D2 ");
        } else {
            line("FROM DBA_IND_COLUMNS D1, DBA_TAB_COLUMNS D2 ");
        }
        s.lit(QStringLiteral("WHERE D1.INDEX_OWNER LIKE ")).val(indexOwner).lit(QStringLiteral(" ") + kCrLf);
        s.lit(QStringLiteral("  AND D1.INDEX_NAME = ")).val(index).lit(QStringLiteral(" ") + kCrLf);
        // Each condition on D2 carries (+), the filters on owner and table included. Dropping one
        // of them would turn the outer join into an inner one and lose index columns that have no
        // matching row in D2.
        s.lit(QStringLiteral("  AND D2.OWNER(+) = ")).val(owner).lit(QStringLiteral(" ") + kCrLf);
        s.lit(QStringLiteral("  AND D2.TABLE_NAME(+) = ")).val(table).lit(kCrLf);
        line("  AND D1.TABLE_OWNER = D2.OWNER(+) AND D1.TABLE_NAME = D2.TABLE_NAME(+)  ");
        line("  AND D1.COLUMN_NAME = D2.COLUMN_NAME(+) ");
        s.lit(QStringLiteral("ORDER BY COLUMN_POSITION"));
        break;
    case IdxColForm::Tibero:
        // Column definitions come from D2 and statistics from D3, two views joined separately to
        // the index columns. Both joins are outer, so an index column without statistics still
        // appears, with those fields null.
        for (const char* t : {"SELECT /*+ DRIVING_SITE(D1) ORDERED */ ", "       RPAD(D1.COLUMN_NAME, 50) NAME ",
                              "     , D1.COLUMN_POSITION POSITION ", "     , D1.COLUMN_LENGTH LENGTH ",
                              "     , TO_CHAR(D3.NUM_DISTINCT, '99,9999,999,999') \"DISTINCT\" ", "     , (SELECT CM.COMMENTS ",
                              "        FROM DBA_COL_COMMENTS CM ", "        WHERE D1.INDEX_OWNER = CM.OWNER ",
                              "          AND D1.TABLE_NAME = CM.TABLE_NAME ", "          AND D1.COLUMN_NAME = CM.COLUMN_NAME) COMMENTS ",
                              "     , D1.DESCEND ", "     , D2.DATA_TYPE ", "     , D2.DATA_LENGTH ", "     , D2.DATA_PRECISION ",
                              "     , D2.DATA_SCALE ", "     , D2.NULLABLE ", "     , D2.COLUMN_ID ", "     , D2.DATA_DEFAULT ",
                              "     , D3.NUM_DISTINCT ", "     , D3.DENSITY ", "     , D3.NUM_NULLS ", "     , D3.NUM_BUCKETS ",
                              "     , D3.LAST_ANALYZED ", "     , D3.SAMPLE_SIZE ", "     , D3.AVG_COL_LEN ", "     , D3.LOW_VALUE ",
                              "     , D3.HIGH_VALUE ", "FROM DBA_IND_COLUMNS D1 ", "   , DBA_TBL_COLUMNS D2 ",
                              "   , DBA_TBL_COL_STATISTICS D3 "})
            line(t);
        s.lit(QStringLiteral("WHERE D1.INDEX_OWNER LIKE ")).val(indexOwner).lit(QStringLiteral(" ") + kCrLf);
        s.lit(QStringLiteral("  AND D1.INDEX_NAME = ")).val(index).lit(QStringLiteral(" ") + kCrLf);
        s.lit(QStringLiteral("  AND D2.OWNER(+) = ")).val(owner).lit(QStringLiteral(" ") + kCrLf);
        s.lit(QStringLiteral("  AND D2.TABLE_NAME(+) = ")).val(table).lit(kCrLf);
        for (const char* t : {"  AND D1.TABLE_OWNER = D2.OWNER(+) ", "  AND D1.TABLE_NAME = D2.TABLE_NAME(+) ",
                              "  AND D1.COLUMN_NAME = D2.COLUMN_NAME(+) ", "  AND D1.TABLE_OWNER = D3.TABLE_OWNER(+) ",
                              "  AND D1.TABLE_NAME = D3.TABLE_NAME(+) ", "  AND D1.COLUMN_NAME = D3.COLUMN_NAME(+) "})
            line(t);
        s.lit(QStringLiteral("ORDER BY COLUMN_POSITION"));
        break;
    }
    return s;
}

Stmt tabCommentStatement(const QString& owner, const QString& table)
{
    Stmt s;
    // ROWNUM = 1 holds the answer to a single row at most.
    s.lit(QStringLiteral("SELECT * FROM DBA_TAB_COMMENTS WHERE OWNER = ")).val(owner)
        .lit(QStringLiteral(" AND TABLE_NAME = ")).val(table).lit(QStringLiteral(" AND ROWNUM = 1"));
    return s;
}

// The owner is spliced in as an identifier, which cannot be passed as a value, hence the
// plain-name rule for the caller; the table is compared as text and goes through quoteLit.
QString siebelListSql(const QString& owner, const QString& table)
{
    QString s;
    // Two of these lines hold a "--" comment that runs to the end of its line. The line break
    // added to each piece is therefore part of the syntax: joined with blanks, the text after the
    // first "--" would all be commented out. A null INACTIVE_FLG counts as active, whereas a row
    // with a null TYPE is dropped, since <> is not true for null.
    for (const QString& l : {QStringLiteral("SELECT --TAB.ROW_ID,  "),
                             QStringLiteral("    TAB.USER_NAME, TAB.NAME TABLE_NAME, TAB.TYPE TABLE_TYPE, TAB.DESC_TEXT TABLE_COMMENT, "),
                             QStringLiteral("    --COL.ROW_ID COLUNM_ID, "),
                             QStringLiteral("    COL.NAME COLUMN_NAME, COL.DESC_TEXT COLUMN_COMMENT, COL.FKEY_TBL_ID, COL.FK_COL_1M_REL_NAME, COL.FK_COL_M1_REL_NAME "),
                             QStringLiteral("FROM ") + owner + QStringLiteral(".S_COLUMN COL, ") + owner + QStringLiteral(".S_TABLE TAB  "),
                             QStringLiteral("WHERE COL.REPOSITORY_ID = (SELECT ROW_ID FROM ") + owner + QStringLiteral(".S_REPOSITORY WHERE NAME = 'Siebel Repository')  "),
                             QStringLiteral("  AND TAB.ROW_ID = COL.TBL_ID  "),
                             QStringLiteral("  AND (TAB.INACTIVE_FLG = 'N' OR TAB.INACTIVE_FLG IS NULL)  "),
                             QStringLiteral("  AND (COL.INACTIVE_FLG = 'N' OR COL.INACTIVE_FLG IS NULL)  "),
                             QStringLiteral("  AND TAB.TYPE <> 'External'  "),
                             QStringLiteral("  AND TAB.TYPE <> 'External View' "),
                             QStringLiteral("      AND TAB.NAME = ") + quoteLit(table) + QStringLiteral(" "),
                             QStringLiteral("ORDER BY TAB.NAME, COL.NAME")})
        s += l + kCrLf;
    return s;
}

QString commentClipText(const QString& owner, const QString& table, const QString& comment)
{
    return owner + u'.' + table + QStringLiteral(" : ") + kCrLf + comment;
}

QString lowHighType(const QString& dataType)
{
    // "VARCHAR2(30)" becomes "VARCHAR2" and "TIMESTAMP(6)" becomes "TIMESTAMP"; a type without a
    // bracket is returned unchanged, blanks included.
    const qsizetype p = dataType.indexOf(u'(');
    return p >= 0 ? dataType.left(p).trimmed() : dataType;
}

// Takes the bare type name: DECODE compares the whole text, so "VARCHAR2(30)" would match no
// branch and fall through to the undecoded value. The VARCHAR2 branch stands first on purpose to
// keep in mind when reordering, because Oracle converts a DECODE result to the type of its first
// result, here text.
Stmt lowHighStatement(const QString& type, const QString& owner, const QString& table, const QString& column)
{
    Stmt s;
    s.lit(QStringLiteral("SELECT ") + kCrLf);
    s.lit(QStringLiteral("  DECODE(")).val(type)
        .lit(QStringLiteral(", 'VARCHAR2', UTL_RAW.CAST_TO_VARCHAR2(LOW_VALUE), 'NUMBER', UTL_RAW.CAST_TO_NUMBER(LOW_VALUE), ")
             + dateDecode(QStringLiteral("LOW_VALUE")) + kCrLf);
    s.lit(QStringLiteral(",LOW_VALUE) LOW_VALUE, ") + kCrLf);
    s.lit(QStringLiteral("  DECODE(")).val(type)
        .lit(QStringLiteral(", 'VARCHAR2', UTL_RAW.CAST_TO_VARCHAR2(HIGH_VALUE),'NUMBER', UTL_RAW.CAST_TO_NUMBER(HIGH_VALUE), ")
             + dateDecode(QStringLiteral("HIGH_VALUE")) + kCrLf);
    s.lit(QStringLiteral(",HIGH_VALUE) HIGH_VALUE ") + kCrLf);
    s.lit(QStringLiteral("FROM DBA_TAB_COLS DTC ") + kCrLf);
    s.lit(QStringLiteral("WHERE OWNER = ")).val(owner).lit(kCrLf);
    s.lit(QStringLiteral("  AND TABLE_NAME = ")).val(table).lit(kCrLf);
    s.lit(QStringLiteral("  AND COLUMN_NAME = ")).val(column).lit(kCrLf);
    s.lit(QStringLiteral(" ") + kCrLf);
    return s;
}

// Only the exact answer "NO" means an unpartitioned index; other text, even empty, is handled as
// partitioned. Both pointers must be valid, and subYN is left untouched for an unpartitioned
// index, so the caller has to give it a value beforehand.
QString indexDrillKind(const QString& partitioned, const QString& subPartCount, bool* partKey, QString* subYN)
{
    if (partitioned == QLatin1String("NO")) {
        *partKey = false;
        return QStringLiteral("INDEX");
    }
    *partKey = true;
    bool ok = false;
    const double n = subPartCount.trimmed().toDouble(&ok);
    // A count of "4" gives "INDEX SUBPARTITION" and "YES"; "0", an empty cell or text that is no
    // number gives "PART_INDEX" and "NO".
    if (ok && n > 0) {
        *subYN = QStringLiteral("YES");
        return QStringLiteral("INDEX SUBPARTITION");
    }
    *subYN = QStringLiteral("NO");
    return QStringLiteral("PART_INDEX");
}

} // namespace objinfo
