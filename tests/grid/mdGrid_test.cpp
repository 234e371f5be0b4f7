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
    g.setObjectName(QLatin1String(name));
    g.setFontSize(fontSize);
    g.setRows(int(rows.size()));
    g.setCols(int(rows.value(0).size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) g.setTextMatrix(r, c, rows[r][c]);
}

} // namespace

TEST(mdGrid, LayoutWidthsByGridAndColumnName)
{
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
    FlexGrid g;
    g.setRows(10);
    g.setCols(9);
    g.setCellBackColor(2, 2, grid::clLightGrey);
    g.setCellBackColor(3, 1, 0x123456);
    g.setTopRow(4);
    g.setRow(5);
    g.setCol(7);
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
    setup(g, "fgColInfo", {{"", "COLUMN_NAME"}, {"", "EMPNO"}, {"", "ENAME"}, {"", "JOB"}, {"", "ename2"}, {"", "SAL"}});
    g.setRow(1);
    g.setCol(1);
    QString buf;
    mdGrid::gridTypeAhead(g, buf, 'e');
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(buf, QStringLiteral("E"));
    mdGrid::gridTypeAhead(g, buf, 'n');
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
        buf = QStringLiteral("Z");
        mdGrid::gridTypeAhead(g, buf, k.key);
        EXPECT_EQ(buf.size(), k.taken ? 2 : 1) << k.key;
    }
    FlexGrid small;
    setup(small, "fgColInfo", {{"", "H"}, {"", "EMP"}});
    buf.clear();
    mdGrid::gridTypeAhead(small, buf, 'E');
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
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(g.col(), 3);
    EXPECT_TRUE(g.redraw());
}

TEST(mdGrid, FitWidthByLongestText)
{
    const struct { int len; int pt; int width; } cases[] = {{13, 9, 1950}, {14, 9, 1750}, {20, 9, 2500}, {10, 9, 1500}, {10, 12, 2000}};
    for (const auto& c : cases) {
        FlexGrid g;
        setup(g, "fgGridOut", {{"", "H"}, {"", QString(c.len, u'x')}, {"", "y"}}, c.pt);
        EXPECT_EQ(mdGrid::fitColWidth(g, 1), c.width) << c.len;
    }
}
