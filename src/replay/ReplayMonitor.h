#pragma once

#include "repository/PrjRegistry.h"

#include <QList>
#include <QString>
#include <QVector>

// The progress monitor without widgets: the newest QXM$RP_LOG row of each process in, what its
// dashboard cell and status line show out, and when the run is over.
namespace replay {

// Colours as 0x00BBGGRR
namespace shape {
constexpr unsigned LightGreen = 0xC0FFC0, LightCyan = 0xFFFFC0, Yellow = 0x00FFFF, Magenta = 0xFF00FF,
                   Red = 0x0000FF, LightYellow = 0x80FFFF, White = 0xFFFFFF, LightBlue = 0xFFC0C0,
                   LightRed = 0xC0C0FF;
constexpr unsigned ButtonFace = 0x8000000F;   // the system colour
}

struct ProgressRow {
    int lgCno = 0;
    QString status;
    QString cnt, total;       // empty when null
    QString errMsg;
    bool errMsgNull = true;
    qint64 errCnt = 0, exeErrCnt = 0;
};

// What cell n shows, and what the monitor remembers of process n.
struct Cell {
    QString tooltip;
    bool checked = true;            // the process is working
    bool backGreen = false;         // a configuration step was seen
    unsigned shape = shape::White;
    qint64 max = 50, value = 0;     // the bar
    QString endStatus;              // last END*, FINISHED* or NO_DATA* status
    QString errText;                // " : " + ERRMSG of the last END/FINISHED row with a message
    bool gone = false;              // the process ended without FINISHED
    bool stopped = false;           // the engine ended without FINISHED; its window stays open
    QString stopReason;             // why, as the process left it
    int exitCode = 0;
    bool startFailed = false;       // the process could not be started
};

struct Monitor {
    QVector<Cell> cells;            // index n - 1 for process n
    QStringList lines;              // status window lines, index n - 1 for process n
    qint64 elapTenths = 0;
    bool allFinished = false;

    // Re-created empty for a run of n processes.
    void reset(int n);
    Cell* cell(int n) { return n >= 1 && n <= cells.size() ? &cells[n - 1] : nullptr; }
};

// The tooltip of a row: "RUNNED ( 120 / 500 ) ( Error = 3 | 0 )", or the status and the cell's
// remembered error text when the row has no count.
QString rowTooltip(const ProgressRow& r, const Cell& c);
// Applies the newest row of a process to its cell.
void applyRow(Cell& c, const ProgressRow& r);
// "2 = RUNNED ( 120 / 500 ) ( Error = 3 | 0 ) @260101-120000"
QString statusLine(int n, const QString& tooltip, const QString& stamp);
// Applies a poll's rows; status lines follow LG_CNO, and one that showed FINISHED stays.
// Rows of a process without a cell change nothing.
void applyPoll(Monitor& m, const QList<ProgressRow>& rows, const QString& stamp, bool statusVisible);

// A process that ended (exit code) before its FINISHED row: the cell turns red and says so, with the
// reason the process left in its run-state file when there is one.
void markGone(Cell& c, int exitCode, bool crashed, const QString& reason = {});
// A process whose engine ended without FINISHED and whose window stays open (its run-state file): the
// cell keeps the text of its own UNLOAD row when it has one, else says how it ended.
void markStopped(Cell& c, int exitCode, const QString& reason);
// A process that could not be started.
void markStartFailed(Cell& c, const QString& error);

struct EndCheck {
    bool over = false;
    QList<int> unfinished;   // processes that ran and are gone or stopped without FINISHED
    QList<int> notStarted;   // processes that could not be started: nothing of them to start again
};
// The run is over when every process 1..n has FINISHED exactly, is gone, or has stopped and does
// nothing more although its window is still open.
EndCheck endRule(const Monitor& m, int partCnt, bool runWatch);
// How the processes of an ended run ended, for the status bar and the message box:
// " 총 2 개의 Load Generator 작업이 끝났습니다. (FINISHED 1, FINISHED 없이 종료 1)", with ", 시작하지 못함 n"
// before the ")" when n processes could not be started.
QString endHeadline(int partCnt, int unfinished, int notStarted = 0);
// One line a process: "2 = UNLOAD : ERROR : workload query failed : ..."
QStringList endLines(const Monitor& m, int partCnt);
// The end question; with unfinished processes it names them and offers their restart. Processes that
// could not be started are named apart and never offered.
QString endQuestion(int partCnt, const QList<int>& unfinished, const QList<int>& notStarted = {});

// Elapsed seconds "75초" once a whole second is reached, else empty (the panel keeps its text).
QString elapsedText(qint64 tenths);
// "120/500 (24%)", "1/3 (33.3%)"
QString barTooltip(qint64 value, qint64 max);
// Initial line of the status window: "3{ Unload }", "3 = DB CONNECTING.. (Repository)" or "3 = " + tooltip.
QString initialStatusLine(int n, bool processRunning, const QString& tooltip);

// The poll: newest row per process of this run, stand-alone rows left out; names bound.
repo::Statement pollStatement(const QString& owner, const QString& project, const QString& task,
                              const QString& execution, const QString& startSdt, const QString& startId);

} // namespace replay
