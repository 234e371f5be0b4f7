#pragma once

#include <QString>

#include <functional>

namespace grid {

class FlexGrid;

// 1-based position of the next occurrence from startPos (0 reads as 1), wrapping around to the
// first character once; 0 when the text holds none.
int findInText(const QString& text, const QString& what, int startPos, bool caseMatch);

// Whether a cell text matches the search text
bool cellMatches(const QString& cell, const QString& what, bool caseMatch, bool fullMatch);

struct GridScan {
    bool block = false;     // a block of cells was selected and only it was scanned
    int row = -1, col = -1; // the hit; -1 when none
};
// The grid search: the selected block column by column, else the whole grid row by row from the
// cell after the current one, wrapping around, the current cell last. Row 0 and column 0 are never
// tested. visit, when given, sees every cell tested, in order.
GridScan scanGrid(const FlexGrid& g, const std::function<bool(int r, int c)>& test);

} // namespace grid
