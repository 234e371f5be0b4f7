#pragma once

#include <QString>

class QFont;
class QLineEdit;
class QTableView;

namespace test {

// How much of a text a user sees in a box or a grid cell, measured as the widgets lay their text out.

// The pixels a text takes at a font (its advance, rounded up)
int textNeed(const QFont& f, const QString& text);
// The widest text a line edit shows whole, without scrolling: its contents rectangle less its text
// margins, the 2 px it keeps on each side, and the cursor with its pixel of room.
int boxTextRoom(const QLineEdit* e);
// The widest text a grid cell of a column shows without eliding: the column less the grid line on its
// right and the item's text margin on each side.
int cellTextRoom(const QTableView* v, int column);

} // namespace test
