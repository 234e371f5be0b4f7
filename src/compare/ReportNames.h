#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Names, folders and writing of tuning-report files. Row values placed into a folder or file name
// never leave their folder: "\" and "/" in them become "_", and no part of a name is "." or "..";
// a backslash typed into the user's format names a sub-folder of the report folder, made when missing.
namespace compare {

// The values of the compare row a report is written for
struct ReportRow {
    QString prjNm, bfDbName, module, bfSqlId, afSqlId, afPhv, doId, bfDbUser, afDbUser, tuner;
};

// The format's tokens filled in, in their fixed order, every occurrence, letters compared exactly;
// the date tokens come from the time stamp YYMMDD-HHMISS. Other text is left as it is.
QString expandFnFmt(const QString& fmt, const ReportRow& row, const QString& stamp);
// "Tuning Guide(" ... "." + ext: the name used while there is no format
QString defaultReportName(const ReportRow& row, int gridRow, const QString& stamp, const QString& ext);
// The characters a file name cannot hold replaced or removed, blanks removed
QString cleanReportName(const QString& name);
// The file name of one report kind (ext "SQL" or "HTML"): the expanded format or the default name,
// cleaned; may hold "/" where the format names sub-folders.
QString reportFileName(const QString& fnFmt, const ReportRow& row, int gridRow, const QString& stamp, const QString& ext);

// A row value inside a file name: "\\" and "/" become "_", so it names no folder of its own.
QString inFileName(QString v);
// A row value as a folder name; empty when it names no folder (empty, "." or "..").
QString folderName(const QString& value);
// The sub-folder below the report root chosen by the Options items ("" for the root itself).
QString reportSubFolder(bool byProject, bool byDbUser, const QString& prjNm, const QString& afDbUser);
// <base>/Log/_TuneReport
QString reportRoot(const QString& baseDir);
// Makes the root and the sub-folder below the base folder; failures are left to the write.
void makeReportFolders(const QString& baseDir, const QString& subFolder);
// The folder "Open Tuning Report Folder" opens: the row's sub-folder when it exists, else the root;
// the root when the row has no project name.
QString reportFolderToOpen(const QString& baseDir, bool byProject, bool byDbUser, const QString& prjNm,
                           const QString& afDbUser);

// The longest full path a report is written to, in characters
constexpr int kReportPathLimit = 250;
// The longest folder or file name the file system takes, in bytes of UTF-8
constexpr int kNamePartLimit = 255;
// Over either limit: such a report is not written, its name is shown instead.
bool reportPathTooLong(const QString& path);
// Writes the text, replacing the file: UTF-8 with a byte-order mark, or the ANSI code page. Empty
// when done, else the cause as "<error number>.<description>" (e.g. "5.Is a directory").
QString writeReportFile(const QString& path, const QString& text, bool utf8);
// "파일명 경로가 250자를 초과했습니다." + CR LF + "화면상의 파일명을 참조하여 수동으로 작성해주세요."
QString longPathMessage();

// A single report whose row could not be read: nothing was written.
QString reportReadFailedText(const QStringList& reads);
// The end of a report batch: the usual text when every row was made, else the counts and the rows
// that failed (the first ten, then how many more).
QString reportBatchEndText(int made, const QStringList& failedRows);

// The file step of one report kind: name, folder, length check, write, and what is told of a
// failure. One object serves a whole report run, so a batch reports only its first failure; in a
// batch an over-long path is such a failure, while a single report only shows the long-path message.
class ReportFileStep {
public:
    struct Kind {
        QString ext;          // "SQL" (ANSI text) or "HTML" (UTF-8)
        QString text;         // the filled template
    };
    struct Place {
        QString fnFmt;        // gv_FnFmt after the dialog was asked for one
        QString baseDir;      // one base folder for making and naming the folders
        bool byProject = true, byDbUser = false;
        bool batch = false;
        int gridRow = 0;
        QString stamp;        // YYMMDD-HHMISS of the report
    };
    struct Outcome {
        QString path;         // the file's full path
        QString text;         // the text with the "파일명 : " line in front when the path is too long
        bool tooLong = false;
        bool written = false;
        bool failed = false;  // a write that failed (reported or not)
        bool reported = false;
        QString error;        // the cause of a failed write, "<error number>.<description>"
    };

    // Where the step talks to the user: a message box, the output pane, the clipboard.
    std::function<void(const QString&)> message, output, clipboard;

    Outcome run(const Kind& kind, const ReportRow& row, const Place& place);
    int errorCount() const { return errCnt_; }
    void reset() { errCnt_ = 0; }
    void setErrorCount(int n) { errCnt_ = n; }

private:
    int errCnt_ = 0;
};

} // namespace compare
