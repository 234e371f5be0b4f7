/*
 * Checks the mdGrid helpers that lay out, freeze, copy, search, colour, highlight and sort a
 * FlexGrid. Most tests fill a local grid, call a helper directly and read back widths, colours or
 * the current cell. The helpers with the s_ prefix take their grid from the global gv_CurGrid
 * instead, so the tests that use them hold a ScopedGlobals and set that pointer first. Column
 * styling also depends on the name lists in the globals, and highlighting is a pair of calls:
 * s_HiliteGridRow takes the old highlight off the current grid, then hiliteGridRow puts the new
 * one on.
 */
#include "grid/FlexGrid.h"
#include "grid/mdGrid.h"
#include "QtPrint.h"
#include "TestEnv.h"

#include <QApplication>
#include <QClipboard>
#include <gtest/gtest.h>

using grid::FlexGrid;

namespace {

// A grid of the given name: header row, then the data rows
void setup(FlexGrid& g, const char* name, const QList<QStringList>& rows, int fontSize = 9)
{
    // The object name must be set before the layout runs, because setGridLayout picks its width
    // rules by it.
    g.setObjectName(QLatin1String(name));
    g.setFontSize(fontSize);
    g.setRows(int(rows.size()));
    // The first row decides the number of columns, so no later row may be longer. value(0) yields
    // an empty list when there are no rows, where rows[0] would be out of range.
    g.setCols(int(rows.value(0).size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) g.setTextMatrix(r, c, rows[r][c]);
}

} // namespace

TEST(mdGrid, LayoutWidthsByGridAndColumnName)
{
    // Widths are worked out for 9 points and scaled by size / 9: 2100 x 12 / 9 = 2800, and 435 x
    // 12 / 9 = 580 for column 0. Without a fixed width, fgColInfo counts 125 per character, so
    // NULLABLE gets 8 x 125 = 1000. The general family counts 140 with a minimum of 350. NUM_ROWS
    // has a fixed 1100, where 125 or 140 per character would give 1000 or 1120.
    const struct { const char* grid; int pt; const char* header; const char* data; int col; int width; } cases[] = {
        {"fgColInfo", 9, "COLUMN_NAME", "EMPNO", 1, 2100},
        {"fgColInfo", 12, "COLUMN_NAME", "EMPNO", 1, 2800},
        {"fgObjInfo", 12, "X", "Y", 0, 580},
        {"fgColInfo", 9, "NULLABLE", "Y", 1, 1000},
        {"fgColInfo", 12, "AB", "ABCDEF", 1, 750},          // data at least as long as the header: unscaled
        {"fgColInfo", 12, "A", "A", 1, 333},                // 125 below the minimum 250, scaled
        {"fgIdxInfo", 9, "NUM_ROWS", "5", 1, 1100},
        {"fgSegInfo", 9, "NUM_ROWS", "5", 1, 1100},
        {"fgSegInfo", 9, "  PARTITION ", "P1", 1, 1260},    // trimmed header, 140 per character
        {"fgGridOut", 9, "", "", 1, 350},
        {"fgGridOut", 9, "SLT", "x", 1, 650},
        {"fgGridOut", 9, "ID", "12345", 0, 700},            // the general family has no column-0 rule
        {"fgObjInfo", 9, "  NAME ", "x", 1, 2350},
        {"fgObjInfo", 9, "Name", "x", 1, 960},              // case counts: the width stays
    };
    for (const auto& c : cases) {
        FlexGrid g;
        // Both columns get the same header and data, so a case can check column 0 or column 1
        // without a different set-up.
        setup(g, c.grid, {{c.header, c.header}, {c.data, c.data}}, c.pt);
        mdGrid::setGridLayout(g);
        EXPECT_EQ(g.colWidth(c.col), c.width) << c.grid << " " << c.pt << " " << c.header;
    }
}

TEST(mdGrid, LayoutCapsAtTheGridWidthAndEndsWithoutDataRow)
{
    FlexGrid g;
    setup(g, "fgColInfo", {{"", QString(56, u'X')}, {"", "1"}});
    g.setGeometryTwips(0, 6705, 3000);
    mdGrid::setGridLayout(g);
    EXPECT_EQ(g.colWidth(0), 435);
    EXPECT_EQ(g.colWidth(1), 5770);    // 56 x 125 = 7000 is more than 6705 - 435 - 500
    // The layout leaves the current cell at the first data cell.
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.col(), 1);

    FlexGrid h;
    setup(h, "fgGridOut", {{"AB", "ABCDE", "C"}});
    mdGrid::setGridLayout(h);
    EXPECT_EQ(h.colWidth(0), 350);     // header-based 280, raised to the minimum
    EXPECT_EQ(h.colWidth(1), 960);     // the layout ended after the first column
}

TEST(mdGrid, FreezeKeepsCurrentCellAndWhitensGreyCells)
{
    // The current cell and the top row are set away from their usual places so that a helper which
    // moves them while colouring, and does not put them back, is noticed.
    FlexGrid g;
    g.setRows(10);
    g.setCols(9);
    g.setCellBackColor(2, 2, grid::clLightGrey);
    g.setCellBackColor(3, 1, 0x123456);
    g.setTopRow(4);
    g.setRow(5);
    g.setCol(7);
    // The current column is 7, so the result 3 shows that a count above 0 is used as given.
    mdGrid::setFixedCols(g, 3);
    EXPECT_EQ(g.fixedCols(), 3);
    EXPECT_EQ(g.cellBackColor(2, 2), grid::clWhite);
    EXPECT_EQ(g.cellBackColor(4, 1), grid::clWhite);       // fixed without a colour of its own
    EXPECT_EQ(g.cellBackColor(3, 1), 0x123456u);
    EXPECT_EQ(g.cellBackColor(4, 3), grid::clWindow);      // not a fixed column
    EXPECT_EQ(g.row(), 5);
    EXPECT_EQ(g.col(), 7);
    EXPECT_EQ(g.topRow(), 4);

    g.setCol(2);
    // With 0 the count comes from the current cell: column 2 is frozen together with those to its
    // left, giving 2 + 1 = 3.
    mdGrid::setFixedCols(g, 0);
    EXPECT_EQ(g.fixedCols(), 3);
    g.setCol(0);
    mdGrid::setFixedCols(g, 5);
    EXPECT_EQ(g.fixedCols(), 3);                            // unchanged at column 0
}

TEST(mdGrid, CopyFormats)
{
    FlexGrid g;
    setup(g, "fgSQL", {{"#", "H1", "H2", "H3"},
                       {"1", "  a ", "b", "c "},
                       {"2", "d", "e", "f"},
                       {"3", " ", " ", "i"},
                       {"4", " ", "", "l"},
                       {"5", "x", "", ""}});
    // A withHeader of -1 lets the selection decide: a single cell is copied trimmed and alone, a
    // block comes with the header row and column 0. With 0 neither is added. Cells are joined by
    // tabs and rows by CR. Blanks at the very start of the text are dropped, so "  a " becomes "a
    // " when it comes first but stays whole behind the row number.
    const struct { int row, col, rowSel, colSel, withHeader; const char* text; } cases[] = {
        {1, 1, 1, 1, -1, "a"},
        {1, 1, 2, 2, -1, "#\tH1\tH2\r1\t  a \tb\r2\td\te"},
        {1, 1, 2, 2, 0, "a \tb\rd\te"},
        {1, 2, 3, 2, 0, "b\re\r"},                           // one column: joined by CR, the last line empty
        {3, 1, 5, 1, 0, "\rx"},                              // the first blank line goes with its CR, the second stays
        {2, 2, 1, 1, 0, "a \tb\rd\te"},                      // selected upwards: copied in grid order
    };
    for (const auto& c : cases) {
        g.setSelection(c.row, c.col, c.rowSel, c.colSel);
        EXPECT_EQ(mdGrid::copyText(g, c.withHeader), QString::fromUtf8(c.text)) << c.row << "," << c.col;
    }
}

TEST(mdGrid, CopyGoesToTheClipboardFromTheCurrentGrid)
{
    test::ScopedGlobals env;
    // A known text on the clipboard makes it visible if the call without a grid writes anything,
    // even an empty text.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    mdGrid::s_CopyGrid(0);                                    // no current grid: nothing happens
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    FlexGrid g;
    setup(g, "fgSQL", {{"", "H"}, {"", "x"}, {"", "y"}});
    g.setSelection(1, 1, 2, 1);
    env.g().gv_CurGrid = &g;
    mdGrid::s_CopyGrid(0);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("x\ry"));
}

TEST(mdGrid, TypeAheadSearchesDownAndWraps)
{
    FlexGrid g;
    // The names mix capitals and small letters because the comparison ignores case; the buffer
    // itself is kept in capitals.
    setup(g, "fgColInfo", {{"", "COLUMN_NAME"}, {"", "EMPNO"}, {"", "ENAME"}, {"", "JOB"}, {"", "ename2"}, {"", "SAL"}});
    g.setRow(1);
    g.setCol(1);
    QString buf;
    mdGrid::gridTypeAhead(g, buf, 'e');
    // EMPNO in row 1 also begins with E, but it is the current row, so the search goes on to
    // ENAME.
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(buf, QStringLiteral("E"));
    mdGrid::gridTypeAhead(g, buf, 'n');
    // The buffer is now EN. From row 2 the search passes JOB and stops at ename2, although ENAME
    // in row 2 would match as well.
    EXPECT_EQ(g.row(), 4);                                    // the current row is never compared
    EXPECT_EQ(g.topRow(), 4);
    mdGrid::gridTypeAhead(g, buf, 'a');
    EXPECT_EQ(g.row(), 2);                                    // wrapped to the rows above
    mdGrid::gridTypeAhead(g, buf, 'x');
    EXPECT_EQ(buf, QStringLiteral("ENAX"));                   // kept: later keys find nothing
    EXPECT_EQ(g.row(), 2);

    buf.clear();
    mdGrid::gridTypeAhead(g, buf, 'q');
    EXPECT_EQ(buf, QString());                                // an unmatched first key empties it again
    const struct { int key; bool taken; } keys[] = {{')', true}, {' ', true}, {'(', false}, {'!', false}, {13, false}, {177, false}};
    for (const auto& k : keys) {
        // The buffer starts with one letter because an unmatched first key is removed again. From
        // "Z" an accepted key always leaves two characters, even without a hit, so the length
        // tells whether it was taken.
        buf = QStringLiteral("Z");
        mdGrid::gridTypeAhead(g, buf, k.key);
        EXPECT_EQ(buf.size(), k.taken ? 2 : 1) << k.key;
    }
    FlexGrid small;
    setup(small, "fgColInfo", {{"", "H"}, {"", "EMP"}});
    buf.clear();
    mdGrid::gridTypeAhead(small, buf, 'E');
    // EMP begins with E, but with a single data row there is no other row to compare, so the key
    // counts as unmatched.
    EXPECT_EQ(buf, QString());
}

TEST(mdGrid, ClearCellColorClearsOnlyTheFirstColouredRow)
{
    FlexGrid g;
    g.setRows(6);
    g.setCols(4);
    g.setRangeBackColor(2, 1, 2, 3, grid::clYellow);
    g.setRangeBackColor(4, 1, 4, 3, grid::clYellow);
    mdGrid::clearCellColor(g);
    EXPECT_EQ(g.cellBackColor(2, 1), grid::clWindow);
    EXPECT_EQ(g.cellBackColor(4, 1), grid::clYellow);
    // The helper leaves the current cell at the end of the row it cleared, so callers that need
    // the old position must save it.
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(g.col(), 3);
    // Drawing must be on again afterwards, or the grid would stop showing changes.
    EXPECT_TRUE(g.redraw());
}

TEST(mdGrid, FitWidthByLongestText)
{
    // Up to 13 characters count 150 each and from 14 on 125 each, so 14 characters (1750) come out
    // narrower than 13 (1950). The font scales the result: 10 x 150 x 12 / 9 = 2000.
    const struct { int len; int pt; int width; } cases[] = {{13, 9, 1950}, {14, 9, 1750}, {20, 9, 2500}, {10, 9, 1500}, {10, 12, 2000}};
    for (const auto& c : cases) {
        FlexGrid g;
        setup(g, "fgGridOut", {{"", "H"}, {"", QString(c.len, u'x')}, {"", "y"}}, c.pt);
        EXPECT_EQ(mdGrid::fitColWidth(g, 1), c.width) << c.len;
    }
}

namespace {

// A compare list: header row, `rows` data rows, every cell "x"
void compareList(FlexGrid& g, const QStringList& headers, int rows)
{
    g.setRows(rows + 1);
    g.setCols(int(headers.size()) + 1);
    // Column 0 holds the row numbers, so the header at list index c stands in grid column c + 1.
    // The tests below convert between the two in the same way.
    for (int c = 0; c < headers.size(); ++c) g.setTextMatrix(0, c + 1, headers[c]);
    for (int r = 1; r <= rows; ++r) {
        g.setTextMatrix(r, 0, QString::number(r));
        for (int c = 1; c <= headers.size(); ++c) g.setTextMatrix(r, c, QStringLiteral("x"));
    }
}

void setCompareLists(app::Globals& gv)
{
    // Each name ends with a colon, and a header is looked up with its own colon added. That keeps
    // TUNE_STATUS from matching TUNE_STATUS2, but it does not mark where a name begins.
    gv.gv_BlueTextCols = QStringLiteral("SAME_PLAN:TUNE_CHECK:");
    gv.gv_RedTextCols = QStringLiteral("TUNE_STATUS:TUNE_STATUS2:");
    gv.gv_YellowBackCols = QStringLiteral("TUNE_STATUS:");
    gv.gv_BoldCols = QStringLiteral("PLAN_CHECK:SAME_PLAN:TUNE_CHECK:TUNE_STATUS:TUNE_STATUS2:");
}

} // namespace

TEST(mdGrid, ColorGridColsStylesWholeColumnsOfTheCompareList)
{
    test::ScopedGlobals env;
    setCompareLists(env.g());
    const QStringList headers{"PRJ_NM", "BF_SQL_ID", "AF_SQL_ID", "SAME_PLAN", "TUNE_CHECK", "TUNE_STATUS",
                              "TUNE_STATUS2", "PLAN_CHECK", "STATUS", "BF_PLAN_CHECK", "EXEC_ID"};
    FlexGrid g;
    compareList(g, headers, 5);
    env.g().gv_CurGrid = &g;
    mdGrid::s_ColorGridCols();

    const grid::Colour plain = grid::clWindowText, white = grid::clWindow;
    // The prefixes BF_ and AF_ give red and blue text without any list. "STATUS:" is found inside
    // "TUNE_STATUS:" and so takes over its red text, background and bold face.
    const struct { const char* header; grid::Colour fore; grid::Colour back; bool bold; } cases[] = {
        {"PRJ_NM", plain, white, false},
        {"BF_SQL_ID", grid::clRed, white, false},
        {"AF_SQL_ID", grid::clBlue, white, false},
        {"SAME_PLAN", grid::clBlue, white, true},
        {"TUNE_CHECK", grid::clBlue, white, true},
        {"TUNE_STATUS", grid::clRed, 0xC0FFFF, true},
        {"TUNE_STATUS2", grid::clRed, white, true},
        {"PLAN_CHECK", plain, white, true},
        {"STATUS", grid::clRed, 0xC0FFFF, true},           // the tail of a listed name counts as listed
        {"BF_PLAN_CHECK", grid::clRed, white, false},       // "BF_PLAN_CHECK:" is in no list
        {"EXEC_ID", plain, white, false},
    };
    for (const auto& c : cases) {
        const int col = int(headers.indexOf(QLatin1String(c.header))) + 1;
        // The first and the last data row stand for the whole column.
        for (int r : {1, 5}) {
            EXPECT_EQ(g.cellForeColor(r, col), c.fore) << c.header << " row " << r;
            EXPECT_EQ(g.cellBackColor(r, col), c.back) << c.header << " row " << r;
            EXPECT_EQ(g.cellFontBold(r, col), c.bold) << c.header << " row " << r;
        }
        // The header cell and the row numbers keep their look
        EXPECT_EQ(g.cellForeColor(0, col), plain) << c.header;
        EXPECT_EQ(g.cellBackColor(0, col), grid::clButtonFace) << c.header;
        EXPECT_FALSE(g.cellFontBold(0, col)) << c.header;
    }
    EXPECT_EQ(g.cellForeColor(3, 0), plain);
    EXPECT_EQ(g.cellBackColor(3, 0), grid::clButtonFace);
    EXPECT_TRUE(g.redraw());
}

TEST(mdGrid, ColorGridColsWithoutFlagColumnsOrListsColoursOnlyTheSides)
{
    test::ScopedGlobals env;
    FlexGrid g;
    compareList(g, {"PRJ_NM", "BF_ELAP_TM", "AF_ELAP_TM", "TUNE_STATUS"}, 3);
    env.g().gv_CurGrid = &g;
    mdGrid::s_ColorGridCols();      // the lists are empty
    EXPECT_EQ(g.cellForeColor(2, 2), grid::clRed);
    EXPECT_EQ(g.cellForeColor(2, 3), grid::clBlue);
    // TUNE_STATUS gets its look from the lists alone, so with empty lists it stays plain while the
    // BF_ and AF_ columns are still coloured.
    EXPECT_EQ(g.cellForeColor(2, 4), grid::clWindowText);
    EXPECT_EQ(g.cellBackColor(2, 4), grid::clWindow);
    EXPECT_FALSE(g.cellFontBold(2, 4));

    FlexGrid empty;                  // a list without rows is left alone
    compareList(empty, {"BF_SQL_ID"}, 0);
    env.g().gv_CurGrid = &empty;
    mdGrid::s_ColorGridCols();
    EXPECT_EQ(empty.cellForeColor(0, 1), grid::clWindowText);
}

TEST(mdGrid, HighlightMovesAndGivesEveryCellItsOwnBackgroundBack)
{
    test::ScopedGlobals env;
    setCompareLists(env.g());
    FlexGrid fgSQL;
    compareList(fgSQL, {"PRJ_NM", "BF_SQL_ID", "TUNE_STATUS", "AF_SQL_ID"}, 6);
    env.g().gv_CurGrid = &fgSQL;
    mdGrid::s_ColorGridCols();
    // This row now has several different backgrounds, so restoring one common colour, or the
    // column's colour, would be noticed. The mark must come after s_ColorGridCols and before the
    // highlight.
    fgSQL.setCellBackColor(2, 4, 0xD0FFD0);             // a no-run mark
    fgSQL.setFixedCols(2);                              // PRJ_NM frozen
    fgSQL.setRow(2);
    fgSQL.setCol(3);                                    // the click lands on TUNE_STATUS

    // First click: nothing to take off, the row turns yellow from column 1, the cell stays current
    mdGrid::s_HiliteGridRow();
    mdGrid::hiliteGridRow(fgSQL, 2);
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(fgSQL.cellBackColor(2, c), grid::clYellow) << c;
    // Column 0 is not part of the highlight.
    EXPECT_EQ(fgSQL.cellBackColor(2, 0), grid::clButtonFace);
    EXPECT_EQ(fgSQL.row(), 2);
    EXPECT_EQ(fgSQL.col(), 3);

    // Second click: row 2 gets each cell's own colour back, frozen cell included
    fgSQL.setRow(5);
    // The order matters: the old row must get its colours back before the new one is highlighted.
    // The old row is remembered by the grid and does not depend on the current row, which is
    // already 5 here.
    mdGrid::s_HiliteGridRow();
    mdGrid::hiliteGridRow(fgSQL, 5);
    const grid::Colour back2[] = {grid::clButtonFace, grid::clWindow, 0xC0FFFF, 0xD0FFD0};   // column 1 frozen
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(fgSQL.cellBackColor(2, c), back2[c - 1]) << c;
        EXPECT_EQ(fgSQL.cellBackColor(5, c), grid::clYellow) << c;
    }
    EXPECT_EQ(fgSQL.cellForeColor(2, 3), grid::clRed);  // styles under the highlight stay

    // A click on the other grid takes off only that grid's own highlight
    FlexGrid fgFt;
    compareList(fgFt, {"FILTER_NM", "TASK_GB", "FILTER_GB"}, 6);
    fgFt.setCellBackColor(5, 2, 0x123456);
    // s_HiliteGridRow works on gv_CurGrid, so the pointer must change before the call or the
    // highlight of fgSQL would be removed instead.
    env.g().gv_CurGrid = &fgFt;
    mdGrid::s_HiliteGridRow();
    mdGrid::hiliteGridRow(fgFt, 1);
    // No row of this grid was highlighted yet, so a colour of its own must survive the first
    // removal.
    EXPECT_EQ(fgFt.cellBackColor(5, 2), 0x123456u);
    EXPECT_EQ(fgFt.cellBackColor(1, 3), grid::clYellow);
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(fgSQL.cellBackColor(5, c), grid::clYellow) << c;

    // ... and back on fgSQL the filter grid keeps its row
    env.g().gv_CurGrid = &fgSQL;
    mdGrid::s_HiliteGridRow();
    mdGrid::hiliteGridRow(fgSQL, 1);
    EXPECT_EQ(fgFt.cellBackColor(1, 3), grid::clYellow);
    EXPECT_EQ(fgSQL.cellBackColor(5, 3), 0xC0FFFFu);
    EXPECT_EQ(fgSQL.cellBackColor(1, 1), grid::clYellow);
}

TEST(mdGrid, ANewListOrFewerRowsLeaveNoHighlight)
{
    FlexGrid g;
    compareList(g, {"BF_SQL_ID", "AF_SQL_ID"}, 6);
    mdGrid::hiliteGridRow(g, 6);
    // Row 6 is dropped and then created again. The new row must not take over the yellow, and
    // hiliteRow goes back to 0, which stands for no highlight.
    g.setRows(4);
    g.setRows(7);
    EXPECT_EQ(g.hiliteRow(), 0);
    EXPECT_EQ(g.cellBackColor(6, 1), grid::clWindow);

    mdGrid::hiliteGridRow(g, 3);
    g.clear();
    EXPECT_EQ(g.cellBackColor(3, 1), grid::clWindow);

    mdGrid::hiliteGridRow(g, 3);
    auto rs = std::make_shared<db::Recordset>(QStringList{"A", "B"});
    // Three records keep row 3 in use, so its plain background comes from the reset and not from
    // the row being gone.
    rs->addRow({"1", "2"});
    rs->addRow({"3", "4"});
    rs->addRow({"5", "6"});
    g.setSource(rs, false);
    EXPECT_EQ(g.cellBackColor(3, 1), grid::clWindow);

    mdGrid::hiliteGridRow(g, 0);                      // the header row is never highlighted
    EXPECT_EQ(g.cellBackColor(0, 1), grid::clButtonFace);

    // Sorting moves the contents to other rows, so a remembered row number would afterwards point
    // at a different record.
    mdGrid::hiliteGridRow(g, 2);                      // after a sort no row counts as highlighted
    g.setRow(1);
    g.setCol(1);
    mdGrid::sortGrid(g, true);
    EXPECT_EQ(g.hiliteRow(), 0);
}
