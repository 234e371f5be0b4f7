#pragma once

#include <QString>

class frmGrid;
namespace grid { class FlexGrid; }

// Shared grid procedures. The s_ forms act on the current grid (gv_CurGrid), which the caller stores
// immediately before the call; the lowerCamel forms take the grid.
namespace mdGrid {

// Column widths by the grid's name and each column's header and first data row.
void s_SetGridLayout();
// Freezes n leading columns (n <= 0: up to the current column) and whitens their grey data cells.
void s_SetFixedCols(int n);
// The selection to the clipboard: TAB between cells, a lone CR between lines; -1 adds the header
// line and column 0, 0 copies the selection alone.
void s_CopyGrid(int withHeader);
// Moves to the next row whose text in the current column begins with what was typed (gv_TypeAheadText).
void s_GridTypeAhead(int mode, int keyAscii);
// Takes the background colour off the first coloured row (tested in column 2).
void s_ClearCellColor();
// Whole-column styles of the compare list from gv_BlueTextCols, gv_RedTextCols, gv_YellowBackCols and
// gv_BoldCols, and the red BF_ / blue AF_ text.
void s_ColorGridCols();
// Takes the row highlight off the current grid; every cell shows its own background again.
void s_HiliteGridRow();
// The popup's Asc / Desc sort of the current grid (sortGrid), after which no row counts as highlighted.
void s_SortGrid(bool descending);

void setGridLayout(grid::FlexGrid& g);
void setFixedCols(grid::FlexGrid& g, int n);
QString copyText(const grid::FlexGrid& g, int withHeader);
void gridTypeAhead(grid::FlexGrid& g, QString& buffer, int keyAscii);
void clearCellColor(grid::FlexGrid& g);
struct ColumnStyleLists { QString blueText, redText, yellowBack, bold; };
void colorGridCols(grid::FlexGrid& g, const ColumnStyleLists& lists);
// A click on a data row: the highlight leaves the grid's previous row and paints this one yellow.
// Each grid keeps its own highlighted row; the current cell does not move.
void hiliteGridRow(grid::FlexGrid& g, int row);
// Sorts the grid's rows by the selected columns, numerically when the first five characters of the
// current cell are a number, else as case-sensitive text; no sort when the mouse was last over
// column 0. A grid numbered from 1 in column 0 is numbered again in the new order. The row
// highlight colours are cleared in every case.
void sortGrid(grid::FlexGrid& g, bool descending);
// Width in twips that fits the longest text of a column (double-click on a result grid)
int fitColWidth(const grid::FlexGrid& g, int col);

// Result grid request, steps 1 and 2: a new window at index gv_GridCnt of gv_GridForms, its index in txtID.
frmGrid* f_NewGridForm();
// The shared default window, created on first use and reused while it exists
frmGrid* f_DefaultGridForm();

} // namespace mdGrid
