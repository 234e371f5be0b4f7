#pragma once

#include "compare/AnalysisData.h"
#include "compare/AnalysisTable.h"

#include <QString>
#include <QStringList>

#include <functional>

// Texts of the compare row detail: the bind and outline statements of a capture, what the bind and
// hint panes hand to the output pane, the plan statements of a row, and the row information script.
namespace compare {

// --- Binds and outline hints --------------------------------------------------------------------

// The captured binds of a capture: its newest value per position, the separator row for Orange, then
// one line per bind name at its lowest position. Every row's first column is one bind line.
SqlText bindQuery(const QString& repOwner, const QString& captureId);
// The outline of the AS-IS plan: P1 the hints one a line, P2 the outline XML.
SqlText outlineQuery(const QString& repOwner, const QString& planTab, const QString& captureId);
// Bind pane text from the lines of the bind query: every line followed by CR LF when there is more than
// the separator row, else empty.
QString bindPaneText(const QStringList& lines);

inline constexpr const char* OrangeBindSeparator = "----------- Bind Values for Orange ------------------------";

// What a click on the bind pane puts into the output pane: the Orange block's lines cut to their values.
QString bindPaneCopy(const QString& paneText);
// What a click on the hint pane puts into the output pane: the hints and the outline XML, one tag a line.
QString hintPaneCopy(const QString& hints, const QString& xml);

// --- Plans of a row -----------------------------------------------------------------------------

// Stored plans of the pair in the analysis table (line breaks of the stored texts made CR LF).
SqlText storedPlanQuery(const TableName& table, const QString& bfCaptureId, const QString& afCaptureId);
// The original-plan template with its "@prjinfo@" slot filled by the capture id condition.
SqlText originalPlanQuery(const QString& planTemplate, const QString& captureId);

// --- Row information script ---------------------------------------------------------------------

// "------------ Get SQL-Lists -----------------" with the list statement and the row's statements
QString sqlListsText(const QString& listSql, const QString& rowSqlLog);

struct RowScriptInput {
    int row = 0;                                    // the grid's current row
    QStringList headers;                            // grid row 0, from column 1
    QStringList cells;                              // the current row's cells, from column 1
    int startColumn = 1;                            // first listed column (TYPE_GB's when hiding)
    std::function<QString(const QString&)> value;   // the row record's value by column name
    QString repOwner;
    QString rowSqlLog, rowErrLog;
};
// Statistics, every column of the row, the WHERE string of the row and sample statements.
QString rowInfoScript(const RowScriptInput& in);
// "2500" -> "2.5", "2000" -> "2"; empty when the text does not read as a number
QString msFromMicros(const QString& micros);

} // namespace compare
