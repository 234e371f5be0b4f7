#pragma once

#include "compare/ProfileScript.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// The profile / patch script and .PTD makers of the compare window: the outputs of a row, the
// folders and file names they go to, and the walk over the listed rows.
namespace compare {

// The bind output text of a row from the bind statement's lines (first column, in the order
// returned): the lines with "/!/" as TAB, a rule of 30 "-", then the values alone, one a line.
QString bindOutputText(const QStringList& bindLines);

// The three outputs a profile or .PTD file takes from a row's binds and outline.
struct BindProfOut {
    QString bind;   // bindOutputText, empty when the bind statement failed
    QString hint;   // the outline hints (P1), empty without an outline
    QString prof;   // the filled script, empty without an outline
};
struct OutlineRow {
    bool found = false;   // the outline statement ran and returned a row
    QString p1, p2;       // hint text, outline XML
};
// values: name, category, desc and sqlText of the row; xml and hint are taken from the outline.
BindProfOut bindProfOutputs(const QString& tpl, const QStringList* bindLines, const OutlineRow& outline,
                            ProfileValues values);

// The moment a file is made, to the second (tests fix it); setMakerClock(nullptr) restores the system clock and
// returns the previous function.
QDateTime makerNow();
std::function<QDateTime()> setMakerClock(std::function<QDateTime()> clock);
// The local time of a second since the epoch, as the system clock's makerNow() gives it (the last
// second asked is kept).
QDateTime localSecond(qint64 secsSinceEpoch);

// The folders of a row's files: <log>/<project>/<TO-BE task>/<TO-BE execution>, and below them
// SQL_PROFILES for profile scripts. A selection value that names no folder ("", ".", "..") adds no
// level; "\" and "/" in a value become "_".
QString makerFolder(const QString& logDir, const QString& prj, const QString& task, const QString& exec,
                    bool profiles);
// Makes the folder and what is missing above it below logDir; "" when it exists afterwards, else the
// first level that could not be made.
QString makeMakerFolder(const QString& logDir, const QString& folder);

// row + "." + stamp + "_" + BF_SQL_ID + " (" + BF_PHV + ") - " + AF_SQL_ID + ".SQL"; "\" and "/" of
// the values become "_".
QString profileFileName(int row, const QString& stamp, const QString& bfSqlId, const QString& bfPhv,
                        const QString& afSqlId);

// What told the user of a failed folder or file
QString folderFailureText(const QString& path);
QString fileFailureText(const QString& path);

// One row of a batch: Written, Skipped (no outline, no file) or Failed (the path in *failed).
enum class RowResult { Written, Skipped, Failed };

// The walk of a batch over grid rows 1..count: rows without a row number are passed over; the first
// failed path is kept. progress(i) after each row.
struct BatchWalk {
    std::function<bool(int row)> hasRowNumber;
    std::function<RowResult(int row, QString* failed)> makeRow;
    std::function<void(int row)> progress;
};
struct BatchResult {
    int written = 0, skipped = 0, failed = 0, blank = 0;
    QString firstFailure;   // the message of the first failure, "" when none
};
BatchResult walkBatch(int count, const BatchWalk& walk, const QString& folderFailure = {});

// A read of a row that failed, with the database's text: "<what> 조회 실패 : <number> - <text>"
// (the number left out when there is none).
QString readFailureText(const QString& what, qint64 number, const QString& text);
// A row of the list whose reads failed: "Row <row> (SQL_ID : <sqlId>)" and the reads, a line each.
QString rowFailureText(int row, const QString& sqlId, const QStringList& reads);
// The end of a maker batch: the done text as it is when no row failed, else with the counts.
QString batchEndText(const QString& done, const BatchResult& r);
// A text for the status bar: its lines that are not blank, joined by a blank.
QString statusLine(const QString& text);

} // namespace compare
