/*
 * Checks how a sort reorders the rows of a grid, run by the grid itself or through the popup's
 * sort. Tests fill a grid, place the current cell, sort, and read columns or rows back. The
 * selected columns are the keys, and a selection of several rows limits the sort to them, while a
 * single current row means all data rows. Texts and cell formats travel with their row. The last
 * test covers the mouse cell the view records, which the popup's sort consults.
 */
#include "grid/FlexGrid.h"
#include "grid/FlexView.h"
#include "grid/mdGrid.h"

#include "QtPrint.h"
#include "TestEnv.h"
#include "db/OdbcConnection.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

using grid::FlexGrid;

namespace {

// Grid of rows given as texts of columns 0.. (row 0 the header)
void fill(FlexGrid& g, const QList<QStringList>& rows)
{
    // Row 0 sets the column count, so the list must not be empty and no row may be longer than the
    // first.
    g.setRows(int(rows.size()));
    g.setCols(int(rows[0].size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) g.setTextMatrix(r, c, rows[r][c]);
}

QStringList column(const FlexGrid& g, int c)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r) out << g.textMatrix(r, c);
    return out;
}

QStringList row(const FlexGrid& g, int r)
{
    QStringList out;
    for (int c = 0; c < g.cols(); ++c) out << g.textMatrix(r, c);
    return out;
}

} // namespace

TEST(FlexSort, NumericAndTextOrders)
{
    struct Case {
        int mode;
        QStringList want;
    };
    // As numbers, "x" and the empty text count as 0, so they tie between -3 and 9 and keep their
    // filled order in both directions; "1,000" reads as 1000. As text, "1,000" comes before "10"
    // because the comma sorts before the digit 0.
    const Case cases[] = {
        {FlexGrid::SortNumericAscending, {"-3", "x", "", "9", "10", "100.5", "1,000"}},
        {FlexGrid::SortNumericDescending, {"1,000", "100.5", "10", "9", "x", "", "-3"}},
        {FlexGrid::SortStringAscending, {"", "-3", "1,000", "10", "100.5", "9", "x"}},
        {FlexGrid::SortStringDescending, {"x", "9", "100.5", "10", "1,000", "-3", ""}},
    };
    for (const Case& c : cases) {
        FlexGrid g;
        fill(g, {{"", "V"}, {"1", "10"}, {"2", "x"}, {"3", "9"}, {"4", "100.5"}, {"5", ""}, {"6", "-3"}, {"7", "1,000"}});
        // One current cell and no wider selection: column 1 is the key and all seven data rows are
        // sorted.
        g.setRow(1);
        g.setCol(1);
        g.setSort(c.mode);
        EXPECT_EQ(column(g, 1), c.want) << c.mode;
        EXPECT_EQ(g.row(), 1);   // the current cell stays where it was
        EXPECT_EQ(g.col(), 1);
    }
    // Text compares case-sensitively, capitals first, and equal keys keep their order
    FlexGrid g;
    fill(g, {{"", "K", "N"}, {"1", "b", "first"}, {"2", "B", "x"}, {"3", "a", "y"}, {"4", "b", "second"}, {"5", "A", "z"}});
    g.setRow(2);
    g.setCol(1);
    g.setSort(FlexGrid::SortStringAscending);
    EXPECT_EQ(column(g, 1), QStringList({"A", "B", "a", "b", "b"}));
    EXPECT_EQ(column(g, 2), QStringList({"z", "x", "y", "first", "second"}));
}

TEST(FlexSort, WholeRowsWithTheirFormats)
{
    FlexGrid g;
    fill(g, {{"", "K", "N"}, {"1", "30", "c"}, {"2", "10", "a"}, {"3", "20", "b"}});
    g.setCellForeColor(1, 2, grid::clRed);                 // a cell of row 1
    g.setRangeBackColor(2, 1, 2, 2, grid::clYellow);       // the whole of row 2 (a highlighted row)
    g.setCellFontBold(3, 0, true);                         // the row number of row 3
    g.setRangeForeColor(1, 1, 3, 1, grid::clBlue);         // column 1 stays as it is
    g.setRow(1);
    g.setCol(1);
    g.setSort(FlexGrid::SortNumericAscending);
    // Keys 30, 10, 20 put old row 2 first, old row 3 second and old row 1 last; the formats below
    // must be found at those new places and gone from the old ones.
    EXPECT_EQ(row(g, 1), QStringList({"2", "10", "a"}));
    EXPECT_EQ(row(g, 2), QStringList({"3", "20", "b"}));
    EXPECT_EQ(row(g, 3), QStringList({"1", "30", "c"}));
    EXPECT_EQ(g.cellBackColor(1, 2), grid::clYellow);
    EXPECT_FALSE(g.cellHasBackColor(2, 2));
    EXPECT_FALSE(g.cellHasBackColor(3, 2));
    EXPECT_EQ(g.cellForeColor(3, 2), grid::clRed);
    EXPECT_EQ(g.cellForeColor(1, 2), grid::clWindowText);
    EXPECT_TRUE(g.cellFontBold(2, 0));
    EXPECT_FALSE(g.cellFontBold(3, 0));
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(g.cellForeColor(r, 1), grid::clBlue) << r;
    EXPECT_EQ(row(g, 0), QStringList({"", "K", "N"}));   // the header never moves
}

TEST(FlexSort, RowsAddedAfterAWholeFormatStayWithout)
{
    FlexGrid g;
    fill(g, {{"", "K"}, {"1", "3"}, {"2", "2"}});
    g.setRangeBackColor(1, 1, 2, 1, grid::clRed);   // the whole data area of two rows
    g.setRows(4);
    g.setTextMatrix(3, 1, QStringLiteral("1"));    // a row added afterwards: no colour
    g.setRow(1);
    g.setCol(1);
    g.setSort(FlexGrid::SortNumericAscending);
    EXPECT_EQ(column(g, 1), QStringList({"1", "2", "3"}));
    // The uncoloured third row has key 1 and moves to the top; the two red ones move down with
    // their colour.
    EXPECT_FALSE(g.cellHasBackColor(1, 1));
    EXPECT_EQ(g.cellBackColor(2, 1), grid::clRed);
    EXPECT_EQ(g.cellBackColor(3, 1), grid::clRed);
}

TEST(FlexSort, SelectedBlockAndKeyColumns)
{
    // Rows 4 up to 2 selected (selected upwards): only those move
    FlexGrid g;
    fill(g, {{"", "K"}, {"1", "9"}, {"2", "8"}, {"3", "7"}, {"4", "6"}, {"5", "5"}});
    g.setRow(4);
    g.setCol(1);
    // setRowSel must follow setRow, which collapses the selection. Rows 2 to 4 hold 8, 7, 6 and
    // become 6, 7, 8, while 9 and 5 stay outside.
    g.setRowSel(2);
    g.setSort(FlexGrid::SortNumericAscending);
    EXPECT_EQ(column(g, 1), QStringList({"9", "6", "7", "8", "5"}));

    // Columns 2 to 1 selected: keyed by column 1, then column 2
    FlexGrid h;
    fill(h, {{"", "A", "B"}, {"1", "b", "2"}, {"2", "a", "9"}, {"3", "b", "1"}, {"4", "a", "3"}});
    h.setRow(1);
    h.setCol(2);
    h.setColSel(1);
    h.setSort(FlexGrid::SortStringDescending);
    // By A and then B, descending, the rows come as b2, b1, a9, a3, so their numbers read 1, 3, 2,
    // 4; keyed by B first they would read 2, 4, 1, 3.
    EXPECT_EQ(column(h, 0), QStringList({"1", "3", "2", "4"}));
}

TEST(FlexSort, OverAShownResult)
{
    auto rs = std::make_shared<db::Recordset>(QStringList{"ID", "NAME"});
    for (const auto& [id, name] : {std::pair{"3", "c"}, {"1", "a"}, {"2", "b"}}) {
        rs->beginRow();
        rs->addValue(QString::fromLatin1(id));
        rs->addValue(QString::fromLatin1(name));
    }
    FlexGrid g;
    g.setSource(rs, false);
    // The result fills columns 1 and 2 beside the row numbers in column 0, so four columns leave
    // number 3 free.
    g.setCols(4);                                     // a scratch column after the result
    g.setTextMatrix(1, 3, QStringLiteral("mark"));   // written on the row of ID 3
    g.setRow(1);
    g.setCol(1);
    g.setSort(FlexGrid::SortNumericAscending);
    // The row number moves along: ID 1 came second in the result, so its row still reads 2 in
    // column 0.
    EXPECT_EQ(row(g, 1), QStringList({"2", "1", "a", ""}));
    EXPECT_EQ(row(g, 2), QStringList({"3", "2", "b", ""}));
    EXPECT_EQ(row(g, 3), QStringList({"1", "3", "c", "mark"}));
    // A second sort starts from the sorted order
    g.setSort(FlexGrid::SortStringDescending);
    EXPECT_EQ(column(g, 2), QStringList({"c", "b", "a"}));
    EXPECT_EQ(column(g, 3), QStringList({"mark", "", ""}));
    // A new result shows in its own order
    g.setSource(rs, false);
    EXPECT_EQ(column(g, 2), QStringList({"c", "a", "b"}));
}

TEST(FlexSort, SqliteResultThroughOdbc)
{
    test::ScopedGlobals sg;
    auto cn = std::make_shared<db::OdbcConnection>();
    ASSERT_TRUE(cn->open(QStringLiteral("Driver=SQLite3;Database=%1;").arg(sg.path("sort.db"))))
        << qPrintable(cn->errDescription());
    for (const char* sql : {"CREATE TABLE W (SQL_ID VARCHAR(20), ELAP INTEGER)", "INSERT INTO W VALUES ('gx1', 120)",
                            "INSERT INTO W VALUES ('Ab2', 9)", "INSERT INTO W VALUES ('ab1', 1000)",
                            "INSERT INTO W VALUES ('한글', 45)"})
        ASSERT_TRUE(cn->execute(QString::fromUtf8(sql))) << sql;
    FlexGrid g;
    g.setSource(cn->execute(QStringLiteral("SELECT SQL_ID, ELAP FROM W")), false);
    g.setRow(1);
    g.setCol(2);
    g.setSort(FlexGrid::SortNumericDescending);
    EXPECT_EQ(column(g, 1), QStringList({"ab1", "gx1", "한글", "Ab2"}));
    g.setCol(1);
    g.setSort(FlexGrid::SortStringAscending);
    // By character code, capital A comes before small a, and Hangul after the Latin letters.
    EXPECT_EQ(column(g, 1), QStringList({"Ab2", "ab1", "gx1", "한글"}));
    EXPECT_EQ(column(g, 2), QStringList({"9", "1000", "120", "45"}));
}

TEST(FlexSort, PopupSortNumbersAndClearsTheHighlight)
{
    struct Case {
        const char* name;
        QString current;      // row 1's key, the current cell
        bool numbered;        // column 0 counts from 1
        // Column 0 here stops the sort; otherwise the key is still the current cell's column, as
        // the second case shows with the mouse over column 2.
        int mouseCol;
        bool descending;
        QStringList wantKeys;
        QStringList wantNumbers;
    };
    // The current cell's text picks the comparison: 12345678 sorts as numbers, where abc counts as
    // 0, while abc12 or an empty text sorts as text. Row numbers counting from 1 are written anew;
    // 10, 11, 12 move with their rows and read 11, 12, 10.
    const Case cases[] = {
        {"numeric", "12345678", true, 1, false, {"abc", "900", "12345678"}, {"1", "2", "3"}},
        {"numeric desc", "12345678", true, 2, true, {"12345678", "900", "abc"}, {"1", "2", "3"}},
        {"text: current cell begins with letters", "abc12", true, 1, false, {"900", "abc", "abc12"}, {"1", "2", "3"}},
        {"text: empty current cell", "", true, 1, true, {"abc", "900", ""}, {"1", "2", "3"}},
        {"numbered otherwise keeps its numbers", "12345678", false, 1, false, {"abc", "900", "12345678"}, {"11", "12", "10"}},
        {"mouse over column 0: no sort", "12345678", true, 0, false, {"12345678", "abc", "900"}, {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        FlexGrid g;
        fill(g, {{"", "K", "C"},
                 {c.numbered ? "1" : "10", c.current, "x"},
                 {c.numbered ? "2" : "11", "abc", "y"},
                 {c.numbered ? "3" : "12", "900", "z"}});
        g.setRangeBackColor(2, 1, 2, 2, grid::clYellow);   // the highlighted row
        g.setRow(1);
        g.setCol(1);
        g.setMouseCell(1, c.mouseCol);
        mdGrid::sortGrid(g, c.descending);
        EXPECT_EQ(column(g, 1), c.wantKeys) << c.name;
        EXPECT_EQ(column(g, 0), c.wantNumbers) << c.name;
        // The highlight is cleared in each case, also where column 0 stopped the sort.
        for (int r = 1; r < g.rows(); ++r)
            for (int col = 1; col < g.cols(); ++col)
                EXPECT_NE(g.cellBackColor(r, col), grid::clYellow) << c.name << " " << r << "," << col;
    }
}

TEST(FlexSort, TheHighlightedRowDoesNotStayOnAMovedRow)
{
    // The row highlight is an overlay of the grid; after a sort its row holds another data row.
    struct Case {
        const char* name;
        bool popup;           // through the popup's sort, else the grid's own
    };
    for (const Case c : {Case{"grid sort", false}, Case{"popup sort", true}}) {
        FlexGrid g;
        fill(g, {{"", "K", "C"}, {"1", "30", "x"}, {"2", "10", "y"}, {"3", "20", "z"}});
        mdGrid::hiliteGridRow(g, 2);
        // Makes sure the overlay shows as a cell colour first; without it the checks for no yellow
        // below would prove nothing.
        ASSERT_EQ(g.cellBackColor(2, 1), grid::clYellow) << c.name;
        g.setRow(1);
        g.setCol(1);
        // The popup's sort needs the mouse off column 0; the grid's own takes its key from the
        // current cell.
        g.setMouseCell(1, 1);
        if (c.popup) mdGrid::sortGrid(g, false);
        else g.setSort(FlexGrid::SortNumericAscending);
        EXPECT_EQ(column(g, 1), QStringList({"10", "20", "30"})) << c.name;
        // Cleared, not moved along with the data row that it lay on.
        EXPECT_EQ(g.hiliteRow(), 0) << c.name;
        for (int r = 1; r < g.rows(); ++r)
            for (int col = 1; col < g.cols(); ++col)
                EXPECT_NE(g.cellBackColor(r, col), grid::clYellow) << c.name << " " << r << "," << col;
    }
}

TEST(FlexSort, ViewRecordsTheMouseColumn)
{
    grid::FlexView v;
    FlexGrid* g = v.grid();
    fill(*g, {{"", "A", "B", "C"}, {"1", "a", "b", "c"}, {"2", "d", "e", "f"}});
    v.resize(600, 200);
    v.show();
    // The positions below come from the laid-out view, so it must be shown and its events handled
    // first.
    QApplication::processEvents();
    EXPECT_EQ(g->mouseCol(), -1);
    // Model row 1 is grid row 2, since the view's model leaves the header row out; columns count
    // alike.
    const QPoint atB = v.visualRect(v.model()->index(1, 2)).center();
    QTest::mouseMove(v.viewport(), atB);
    QMouseEvent move(QEvent::MouseMove, atB, v.viewport()->mapToGlobal(atB), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(v.viewport(), &move);
    EXPECT_EQ(g->mouseRow(), 2);
    EXPECT_EQ(g->mouseCol(), 2);
    // The row-number column lies under the frozen overlay
    QTableView* frozen = v.frozenView();
    // The click goes to the overlay's own viewport and must still be recorded in grid terms: model
    // row 0 is grid row 1.
    const QPoint at0 = frozen->visualRect(frozen->model()->index(0, 0)).center();
    QTest::mouseClick(frozen->viewport(), Qt::RightButton, Qt::NoModifier, at0);
    EXPECT_EQ(g->mouseRow(), 1);
    EXPECT_EQ(g->mouseCol(), 0);
    // The header row
    const QPoint atC(v.horizontalHeader()->sectionViewportPosition(3) + 5, v.horizontalHeader()->height() / 2);
    // A header click is recorded as row 0, which no data row has.
    QTest::mouseClick(v.horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier, atC);
    EXPECT_EQ(g->mouseRow(), 0);
    EXPECT_EQ(g->mouseCol(), 3);
}
