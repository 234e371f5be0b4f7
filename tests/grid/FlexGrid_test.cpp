#include "grid/FlexGrid.h"
#include "QtPrint.h"
#include "ShownText.h"

#include <QPalette>
#include <gtest/gtest.h>

using grid::FlexGrid;

TEST(FlexGrid, LatestFormatWinsOverRowsColumnsAndCells)
{
    FlexGrid g;
    g.setRows(5);
    g.setCols(4);
    g.setRangeForeColor(1, 1, 4, 3, grid::clBlack);          // whole data area
    g.setRangeForeColor(1, 2, 4, 2, grid::clBlue);           // column 2
    g.setRangeForeColor(3, 1, 3, 3, grid::clRed);            // row 3, later
    EXPECT_EQ(g.cellForeColor(1, 1), grid::clBlack);
    EXPECT_EQ(g.cellForeColor(1, 2), grid::clBlue);
    EXPECT_EQ(g.cellForeColor(3, 2), grid::clRed);
    g.setCellForeColor(3, 2, grid::clYellow);
    EXPECT_EQ(g.cellForeColor(3, 2), grid::clYellow);
    // A later write of the whole area resets every earlier format, as formatting cell by cell does.
    g.setRangeForeColor(1, 1, 4, 3, grid::clWhite);
    EXPECT_EQ(g.cellForeColor(3, 2), grid::clWhite);
    EXPECT_EQ(g.cellForeColor(0, 2), grid::clWindowText);    // header cells are not data cells
}

TEST(FlexGrid, RowsAndColumnsAddedLaterTakeNoEarlierWholeFormat)
{
    FlexGrid g;
    g.setRows(3);
    g.setCols(3);
    g.setRangeBackColor(1, 1, 2, 2, grid::clRed);      // whole data area
    g.setRangeForeColor(1, 2, 2, 2, grid::clBlue);     // whole column 2
    g.setRangeBold(2, 1, 2, 2, true);                  // whole row 2
    g.setRows(5);
    g.setCols(4);
    EXPECT_EQ(g.cellBackColor(2, 2), grid::clRed);
    EXPECT_FALSE(g.cellHasBackColor(4, 1));             // new row
    EXPECT_FALSE(g.cellHasBackColor(1, 3));             // new column
    EXPECT_EQ(g.cellForeColor(4, 2), grid::clWindowText);
    EXPECT_FALSE(g.cellFontBold(2, 3));
    EXPECT_TRUE(g.cellFontBold(2, 1));
    // Shrinking and growing again gives fresh rows too; a new whole-area write covers them.
    g.setRows(2);
    g.setRows(4);
    EXPECT_FALSE(g.cellHasBackColor(3, 1));
    EXPECT_EQ(g.cellBackColor(1, 1), grid::clRed);
    g.setRangeBackColor(1, 1, 3, 3, grid::clYellow);
    EXPECT_EQ(g.cellBackColor(3, 3), grid::clYellow);
}

TEST(FlexGrid, CellsWithoutOwnColourReportTheGridColours)
{
    FlexGrid g;
    g.setRows(4);
    g.setCols(4);
    EXPECT_EQ(g.cellBackColor(2, 2), grid::clWindow);
    EXPECT_EQ(g.cellBackColor(0, 2), grid::clButtonFace);
    EXPECT_EQ(g.cellBackColor(2, 0), grid::clButtonFace);
    ASSERT_TRUE(g.setFixedCols(3));
    EXPECT_EQ(g.cellBackColor(2, 2), grid::clButtonFace);
    EXPECT_FALSE(g.setFixedCols(4));                          // refused: no scrollable column left
    EXPECT_EQ(g.fixedCols(), 3);
}

TEST(FlexGrid, SettingRowOrColCollapsesTheSelection)
{
    FlexGrid g;
    g.setRows(10);
    g.setCols(5);
    g.setSelection(2, 1, 6, 3);
    EXPECT_EQ(g.rowSel(), 6);
    g.setRow(4);
    EXPECT_EQ(g.rowSel(), 4);
    EXPECT_EQ(g.colSel(), 1);
    EXPECT_FALSE(g.setRow(10));
    EXPECT_EQ(g.row(), 4);
}

TEST(FlexGrid, TopRowRefusesRowsOutsideAndClampsToWhatScrolls)
{
    FlexGrid g;
    g.setRows(100);
    g.setVisibleRows(10);
    EXPECT_TRUE(g.setTopRow(50));
    EXPECT_EQ(g.topRow(), 50);
    EXPECT_FALSE(g.setTopRow(100));
    EXPECT_EQ(g.topRow(), 50);
    EXPECT_TRUE(g.setTopRow(99));
    EXPECT_EQ(g.topRow(), 90);
    EXPECT_TRUE(g.setTopRow(0));
    EXPECT_EQ(g.topRow(), 1);
}

TEST(FlexGrid, ShowsAResultWithoutCopyingIt)
{
    auto rs = std::make_shared<db::Recordset>(QStringList{"A", "B"});
    rs->addRow({"1", "x"});
    rs->beginRow();
    rs->addValue(QStringLiteral("2"));
    rs->addNull();
    rs->endRow();
    FlexGrid g;
    g.setSource(rs, false);
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.cols(), 3);
    EXPECT_EQ(g.textMatrix(0, 2), QStringLiteral("B"));
    EXPECT_EQ(g.textMatrix(2, 0), QStringLiteral("2"));
    EXPECT_EQ(g.textMatrix(2, 2), QString());
    g.setTextMatrix(1, 2, QStringLiteral("y"));
    EXPECT_EQ(g.textMatrix(1, 2), QStringLiteral("y"));
    g.setRows(4);                                             // a line after the result
    EXPECT_EQ(g.textMatrix(3, 1), QString());
}

TEST(FlexGrid, ColoursBecomePaletteColoursOnlyWhenPainted)
{
    QPalette pal;
    pal.setColor(QPalette::Base, QColor(1, 2, 3));
    pal.setColor(QPalette::Button, QColor(4, 5, 6));
    EXPECT_EQ(grid::toQColor(0x00C0FFFF, pal), QColor(255, 255, 192));   // &HC0FFFF is BGR
    EXPECT_EQ(grid::toQColor(grid::clRed, pal), QColor(255, 0, 0));
    EXPECT_EQ(grid::toQColor(grid::clWindow, pal), QColor(1, 2, 3));
    EXPECT_EQ(grid::toQColor(grid::clButtonFace, pal), QColor(4, 5, 6));
}

#include "grid/FlexView.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QKeyEvent>

TEST(FlexView, FrozenColumnsAndTheCurrentCellFollowTheGrid)
{
    grid::FlexView v;
    v.resize(600, 300);
    FlexGrid* g = v.grid();
    g->setRows(20);
    g->setCols(6);
    g->setFixedCols(2);
    QTableView* frozen = v.frozenView();
    EXPECT_EQ(frozen->model()->columnCount(), 2);
    EXPECT_EQ(v.model()->columnCount(), 6);
    EXPECT_EQ(v.model()->rowCount(), 19);                  // row 0 is the header

    // A cell chosen in the frozen columns becomes the grid's current cell
    frozen->selectionModel()->setCurrentIndex(frozen->model()->index(4, 1), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(g->row(), 5);
    EXPECT_EQ(g->col(), 1);
    // and the grid's current cell is the view's
    g->setRow(8);
    g->setCol(4);
    EXPECT_EQ(v.currentIndex().row(), 7);
    EXPECT_EQ(v.currentIndex().column(), 4);
    g->setColWidth(3, 1500);
    EXPECT_EQ(v.columnWidth(3), grid::twipsToPx(1500));
}

TEST(FlexView, TypingAndCopyLeaveTheGridToItsWindow)
{
    grid::FlexView v;
    FlexGrid* g = v.grid();
    g->setRows(5);
    g->setCols(2);
    for (int r = 2; r < 5; ++r) g->setTextMatrix(r, 1, QStringLiteral("row%1").arg(r));
    g->setTextMatrix(1, 1, QStringLiteral("abc"));
    g->setRow(1);
    g->setCol(1);
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier, QStringLiteral("r"));
    QApplication::sendEvent(&v, &typed);
    EXPECT_EQ(g->row(), 1);
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
    QApplication::sendEvent(&v, &copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
}

TEST(FlexView, GeneralAlignmentPutsNumbersRight)
{
    grid::FlexView v;
    FlexGrid* g = v.grid();
    g->setRows(2);
    g->setCols(6);
    const char* texts[] = {"", "1,234,567", " -12.5 ", "SCOTT", "2024-01-01", "7"};
    for (int c = 1; c < 6; ++c) g->setTextMatrix(1, c, QString::fromUtf8(texts[c]));
    g->setCellAlignment(1, 5, 1);                          // an alignment of its own wins
    auto align = [&](int c) { return v.model()->index(0, c).data(Qt::TextAlignmentRole).toInt() & int(Qt::AlignHorizontal_Mask); };
    EXPECT_EQ(align(1), int(Qt::AlignRight));
    EXPECT_EQ(align(2), int(Qt::AlignRight));
    EXPECT_EQ(align(3), int(Qt::AlignLeft));
    EXPECT_EQ(align(4), int(Qt::AlignLeft));
    EXPECT_EQ(align(5), int(Qt::AlignLeft));
}

#include <QHeaderView>

// What a value is, told by its text alone: figures (counts, times, plan hash values, dates and stamps),
// SQL_IDs and hashes must show whole; names and free text need not.
TEST(FlexView, ValueKindsByText)
{
    using grid::ValueKind;
    const struct { const char* text; ValueKind kind; } cases[] = {
        {"250114-102030", ValueKind::Figure},   {"2025-01-14 10:20:30", ValueKind::Figure}, {"1234567890", ValueKind::Figure},
        {"1234.568", ValueKind::Figure},        {"-12.5", ValueKind::Figure},              {"1,234,567", ValueKind::Figure},
        {" 42 ", ValueKind::Figure},            {"7zz9y2a5kq0wm", ValueKind::SqlId},       {"2a4f51c9", ValueKind::Hash},
        {"5F4DCC3B5AA765D6", ValueKind::Hash},  {"SCOTT", ValueKind::Other},               {"0/0/NA", ValueKind::Other},
        {"Completed (tuned)", ValueKind::Other}, {"select", ValueKind::Other},             {"deadbeef", ValueKind::Other},
        {"", ValueKind::Other},                 {"-", ValueKind::Other},                   {"PRJ1", ValueKind::Other}};
    for (const auto& c : cases) EXPECT_EQ(grid::valueKind(QString::fromLatin1(c.text)), c.kind) << c.text;
}

// Widths set in twips for an older font: a shown column gets at least the room its header and the
// figures, SQL_IDs and hashes it holds need, whatever the header is called; a bold cell counts bold; a
// hidden column stays hidden and a wide one keeps its width. Rows given a height show it; the others
// keep the view's.
TEST(FlexView, ColumnsHoldTheirHeadersAndValuesRowsTheirHeights)
{
    grid::FlexView v;
    grid::FlexGrid* g = v.grid();
    const QStringList heads{QString(), "BF_BDT", "CREATED", "TUNE_SQLID", "BF_PLAN_HASH", "EXECS", "SQL_TEXT", "NOTE", "HIDDEN", "X"};
    const QStringList values{"1", "250114-102030", "2025-01-14 10:20:30", "7zz9y2a5kq0wm", "5f4dcc3b5aa765d61d8327deb882cf99",
                             "1234567890", "SELECT ENAME, EMPNO, JOB FROM EMP", "x", "h", "1234.568"};
    g->setCols(heads.size());
    g->setRows(24);
    for (int c = 1; c < heads.size(); ++c) g->setTextMatrix(0, c, heads[c]);
    for (int c = 0; c < values.size(); ++c) g->setTextMatrix(1, c, values[c]);
    g->setTextMatrix(23, 0, QStringLiteral("23456"));   // the last rows count as much as the first
    g->setCellFontBold(1, 9, true);
    g->setColWidth(7, 4000);
    g->setColWidth(8, 0);
    g->setRowHeight(1, 255);
    g->setRowHeight(2, 10);
    QCoreApplication::processEvents();   // texts written after the widths: the widths follow
    const QFontMetrics header = v.horizontalHeader()->fontMetrics();
    QFont bold = v.font();
    bold.setBold(true);
    for (int c = 1; c <= 5; ++c) {
        EXPECT_GE(v.columnWidth(c), header.horizontalAdvance(heads[c]) + 4) << qPrintable(heads[c]);
        EXPECT_LE(test::textNeed(v.font(), values[c]), test::cellTextRoom(&v, c)) << qPrintable(heads[c]);
    }
    EXPECT_LE(test::textNeed(bold, values[9]), test::cellTextRoom(&v, 9));
    EXPECT_LE(test::textNeed(v.font(), QStringLiteral("23456")), test::cellTextRoom(&v, 0));
    EXPECT_LT(v.columnWidth(6), v.fontMetrics().horizontalAdvance(values[6]));   // free text keeps the width it was given
    EXPECT_EQ(v.columnWidth(7), grid::twipsToPx(4000));
    EXPECT_EQ(v.columnWidth(8), 0);
    EXPECT_EQ(g->colWidth(1), g->defaultColWidth());   // the grid keeps the width it was given
    EXPECT_EQ(v.rowHeight(0), grid::twipsToPx(255));
    EXPECT_EQ(v.rowHeight(1), grid::twipsToPx(10));
    EXPECT_EQ(v.rowHeight(2), v.verticalHeader()->defaultSectionSize());
    // A value written later widens its column once the writes are done
    g->setTextMatrix(3, 6, QStringLiteral("25283950018560"));
    QCoreApplication::processEvents();
    EXPECT_LE(test::textNeed(v.font(), QStringLiteral("25283950018560")), test::cellTextRoom(&v, 6));
    g->setRows(2);
    g->setRows(4);
    EXPECT_EQ(v.rowHeight(1), v.verticalHeader()->defaultSectionSize());   // removed rows take their heights along
}
