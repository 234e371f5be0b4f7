#pragma once

#include <QString>

// Texts of the compare row's SQL lookup, its test script and the row click's statistic boxes. Plain
// functions; the compare window runs and shows what they build.
namespace compare {

// Which key a repository SQL viewer request names: the SQL_ID, else the capture id, else the
// execution id (the first that is not empty).
enum class LookupKey { SqlId, CaptureId, ExecId };
LookupKey popupKey(const QString& sqlId, const QString& captureId, const QString& execId);
QString lookupKeyValue(LookupKey k, const QString& sqlId, const QString& captureId, const QString& execId);

// Length of the statement as the lookup reads it: an empty SQL_LEN counts as 1000; text that does
// not start with a number counts as 0.
int sqlLookupLength(const QString& sqlLen);

struct LookupNames {
    QString repOwner;                 // statement and run tables
    QString sqlTab = QStringLiteral("QXM$SQL");
    QString sqlRunTab = QStringLiteral("QXM$SQL_RUN");
    QString tabOwner, tabNm;          // the listed analysis table
};

// The first statement of the lookup, lines ended by CR LF except the last. mode "CLICK",
// "OUT_STRING" or "POPUP"; the one placeholder is bound by position.
QString sqlLookupStatement(const QString& mode, int length, const LookupNames& n, LookupKey key);
// The fallback through the run table: the AS-IS statement of a TO-BE SQL_ID, capture id or execution id.
QString sqlFallbackStatement(const LookupNames& n, LookupKey key);

// Row query log entry: the banner, the statement with its placeholder, the bound value as a literal
// and a last line ";".
QString sqlLookupLogEntry(const QString& statement, const QString& baseSqlId);
// Row error log entry under the same banner.
QString sqlLookupErrorEntry(qint64 number, const QString& text);
// The viewer's log after a failed lookup
QString sqlPopupErrorLog(qint64 number, const QString& text, const QString& statement);

// The viewer's sectioned text: original, revised and tuned SQL, "-- [ N/A ] " for a missing one.
QString sqlPopupSections(const QString& original, const QString& revise, const QString& tune);

// Test script of the SQL pane
QString defaultSqlTemplate();
QString fillSqlTemplate(const QString& tpl, const QString& sqlText, const QString& dbUser);
QString builtinTestScript(const QString& sqlText, const QString& dbUser);

// Run-time SQL view: the run's text with its bind block
QString runTimeSqlStatement(const QString& repOwner);
QString runTimeSqlText(const QString& fullText, const QString& bindValue);

// Statistic boxes: microseconds shown as milliseconds to 3 decimals, halves to the even neighbour,
// shortest form ("2000" -> "2", "1234.5" -> "1.234"); empty for text that is no number.
QString microsToMs(const QString& micros);
bool isNumberText(const QString& text);
// Status-bar text of a clicked cell: " " + header + " : " + the cell, numbers with thousands separators
QString cellStatusText(const QString& header, const QString& cell);

// What the compare grid's popup shows for the current cell
struct GridPopup {
    bool show = false;           // false: no popup at all
    bool toggleVisible = false;
    QString toggleCaption;
    bool toggleEnabled = true;   // false for a row whose tuning is completed: its values stay as they are
    bool runTimeEnabled = false;
    QString runTimeCaption;
};
struct GridPopupInput {
    int row = 0, col = 0;
    QString firstCell;           // cell (row, 1)
    QString cell;                // the current cell
    int colPlanCheck = 0, colSamePlan = 0, colTuneCheck = 0;
    QString tuneStatus, execType;
    QString runTimeCaption;      // the run-time item's caption as the previous popup left it
};
GridPopup gridPopup(const GridPopupInput& in);

} // namespace compare
