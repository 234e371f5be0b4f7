#pragma once

#include "db/Recordset.h"
#include "grid/FlexGrid.h"

#include <QString>
#include <QStringList>

#include <optional>

// The result grid's rules without widgets, connections or program-wide state.
namespace grid {

enum class ConnRole { AsIs, Repository, ObjInfo };
// "REAL"/"AWR" AS-IS, "RCn1" repository, anything else the object-information connection; exact.
ConnRole connectionForMode(const QString& mode);

// The no-row message; empty in the POPUP modes, which stay silent.
QString noRowMessage(const QString& mode, const QString& curSqlId);

// A failed run: the message to show and the line to put in front of gv_SQLAllText (may be empty).
struct RunFailure {
    QString message;
    QString allTextLine;
};
// A provider error (the connection's error collection)
RunFailure providerFailure(ConnRole role, const QString& mode, const QString& description);
// A failure without a provider error (no result set, no connection)
RunFailure generalFailure(const QString& mode, qint64 number, const QString& description);

// Cascade placement of a new window (twips). k is gv_FmFactor after its increment; the factor
// returned is what gv_FmFactor becomes (0 when this window reaches past the screen).
struct Placement {
    int left = 0, top = 0, factor = 0;
};
Placement cascadePlace(int k, int winW, int winH, int screenW, int screenH);

// Top (twips) that keeps a window above the screen's bottom edge: unchanged while it fits, else
// screen height - window height - 900.
int keepAboveBottom(int top, int height, int screenH);

// Sizes of the grid and the drill-down box (twips); -1 leaves a value as it is.
struct FormSizes {
    int gridW = -1, gridH = -1, txtW = -1, txtH = -1, txtTop = -1;
};
FormSizes resizeSizes(int formW, int formH, bool txtVisible);
FormSizes gridFullSizes(bool full, int formH, int gridTop);

// The fill: normal or transposed, straight from the result.
void fillGrid(FlexGrid& g, const db::RecordsetPtr& rs, bool transposed);

// Formats a filled grid from the four "@"-separated lists (blue text, red text, highlighted records,
// totals).
struct EnvLists {
    QString blue, red, yellow, sum;
};
void setEnv(FlexGrid& g, bool transposed, const EnvLists& lists);
// A cell's value for a total: K, M, G, T as the last letter multiply; nullopt when not a number.
std::optional<double> totalValue(const QString& cell);
// A total rounded (half to even) and grouped: 2098788 -> "2,098,788"
QString totalText(double total);

// Colours the statistic rows of a transposed statistics result.
void statsHighlight(FlexGrid& g, const QString& curPhv, const QString& curCno);

// Drill-down
bool isNumericText(const QString& row1Text);
// " FIELD : value" for the status bar; empty when the clicked column has no header.
QString clickStatusText(const FlexGrid& g, int row, int col, bool transposed);
// The values of the text-out list for one row, each followed by CR LF; *last gets the last value taken.
QString textOutValues(const FlexGrid& g, int row, const QString& list, QString* last);
// The follow-up statement of a drill-down template with the row's values put in; empty when no template.
QString expandOutSql(const FlexGrid& g, int row, const QString& tpl);
// A result as a plain text table: header line from names and first row, one line per row.
QString textTable(const db::Recordset& rs);

} // namespace grid
