#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace grid { class FlexGrid; }

// Bind lines ("position/!/name/!/type/!/value", each ended by CR LF) between the compare window's
// bind pane and the bind editor frmBind.
namespace compare {

// gv_BindSrc: the bind pane's text before its first "-----", the whole text when it has none
QString bindSrcFromPane(const QString& paneText);

// The editor's grid from gv_BindSrc: header row ("", "Name", "DataType", "Value"), one row per line,
// at least one data row; widths 500, 900, 1500 and 2000 twips. Returns the number of bind lines:
// 0 when the text holds none (the one data row is then only a grid's minimum). Blank lines at the
// end (the final CR LF, the CR that opens the separator line) make no row; an empty line between
// two bind lines leaves its row empty.
int setBindForm(grid::FlexGrid& g, const QString& bindSrc);

// The type list entry a captured data type shows: "NUMBER", "CHAR", "VARCHAR2" or, for any other
// type, "DATE" (prefix tests in that order, case-sensitive).
QString bindTypeClass(const QString& dataType);

// Clipboard text as Value lines: CR LF and LF become CR; a final line break gives an empty last
// line; an empty clipboard gives no line.
QStringList bindPasteLines(const QString& clipboard);

// Apply: the rows' lines, then the pane's tail from the character before its first "-----"
// (when that stands at the second character or later).
QString applyBindText(const QList<QStringList>& rows, const QString& paneText);

} // namespace compare
