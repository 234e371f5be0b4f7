#pragma once

#include "compare/RowSql.h"
#include "compare/frmCompareLogic.h"
#include "db/Connection.h"

#include <QString>
#include <QStringList>

#include <functional>

// The tuning result of one compare row: what the tuning panel loads from the analysis table and the
// statements its save runs. Plain functions; the window reads its controls into TuneSaveInput.
namespace compare {

// ---- load

// The tuning-type boxes a stored type text ticks (case-sensitive words).
struct TuneTypes {
    bool hint = false, index = false, profile = false, sql = false, stats = false, etc = false;
};
TuneTypes tuneTypesOf(const QString& typeText);
// The save's form: the ticked words, each followed by " | ".
QString tuneTypeText(const TuneTypes& t);

// Index of the list entry equal to the status (exact); 0 when none matches or the status is empty.
int tuneStatusIndex(const QStringList& list, const QString& status);

// The analysis table named by the analysis-table box: "OWNER.TABLE" or TABLE under the repository owner,
// trimmed and in upper case.
struct TuneTarget {
    QString owner, table;
    QString error;    // not empty: a name that is no plain identifier (the message to show)
};
TuneTarget tuneTarget(const QString& box, const QString& repOwner);

// The query of the load; the two capture ids are parameters :bf_capture_id, :af_capture_id.
QString tuneInfoQuery(const QString& owner, const QString& table);

// ---- save

// The first characters of a long text for the statement log; for SQL texts a CR LF becomes a blank.
QString logHead(const QString& text, int n, bool sqlText);
// A long text as stored: empty when nothing but line breaks, tabs and blanks; else without leading blanks.
QString storedLongText(const QString& boxText);
// A panel number without its commas, trimmed. *ok false when it is not blank and no decimal number.
QString plainNumber(const QString& box, bool* ok = nullptr);
// A panel time in milliseconds as stored, in microseconds: "1,234.5" -> "1234500"; blank gives empty.
QString msToMicros(const QString& box, bool* ok = nullptr);
// The round(a / b) of the grid refresh: b empty or "0" counts 1; a half goes to the even neighbour.
// Empty when a is no number.
QString ratioText(const QString& a, const QString& b);

// ---- entry checks

// The panel controls a refused save points at.
enum class TuneControl { None, Status, TuneTypeHint, TuneDesc, MkTab, Tuner, Figure };
// How a refused save ends: at once (nothing changed yet), through the save's common exit, or by
// opening the repository login.
enum class TuneCheckEnd { Proceed, AtOnce, CommonExit, Login };

// What the checks read from the window, in the order they read it.
struct TuneCheckInput {
    bool rowSelected = false;   // a current grid row (>= 1) of a grid with 5 or more columns, PRJ_NM not empty
    int status = 0;             // index of the status list
    TuneTypes types;
    QString tuneDesc;           // the description's plain text
    QString mkTab;              // the analysis-table box
    QString repOwner;
    bool connected = false;     // the repository connection is open
    // the dictionary's answer for the target table: there, missing, or cannot tell (with its error)
    std::function<TableCheck(const QString& owner, const QString& table)> tableState;
    QString tuner;
    // the eight figure boxes as typed: tuned SQL elapsed, CPU, gets, reads; then the TO-BE ones
    QString figures[8];
    bool connectionBusy = false;   // a statement or another transaction open on the repository connection
};

struct TuneCheck {
    TuneCheckEnd end = TuneCheckEnd::Proceed;
    QString message;                      // empty: no message
    TuneControl control = TuneControl::None;
    int figure = -1;                      // with TuneControl::Figure: which of the eight boxes
    bool flashFirst = false;              // the control flashes before the message is shown
    bool focus = false;                   // the control gets the focus after the message
    bool targetKnown = false;             // past the connection check: owner and table hold the target
    QString owner, table;
    QString figureValues[8];              // the figures as bound (times in microseconds), when they passed
};
// The save's checks in their order; the first that fails decides.
TuneCheck checkTuneSave(const TuneCheckInput& in);

// The plan-check and tuning-check flags the save writes: from "In Progress" on both are "Y",
// below it the boxes as the user left them.
QString tuneFlag(int status, bool ticked);

// Everything one save needs, read from the window before the transaction.
struct TuneSaveInput {
    QString owner, table, repOwner;
    // the saved row
    QString prjNm, bfSqlId, afSqlId, bfPhv, bfDbUser, bfDbName, afDbName, execId, bfCaptureId;
    int status = 0;          // index of the status list
    QString statusText;      // the list's text as shown
    QString storedStatus() const { return status >= 2 ? statusText : QString(); }   // "Not Started" stores none
    bool sameSql = false;    // "for alll same SQL"
    bool updSql = false;     // "Update QXM$SQL"
    bool planStats = true;   // the TO-BE boxes show plan figures ("Toggle to SQL Stats")
    // phase 1 values, as bound
    QString tuneSqlId, tunePhv, tuneExecs, tuner, tuneType, tuneDt, tuneFile, webUrl;
    QString elapT2, cpuT2, buffT2, diskT2;
    QString applier, applyDept, applyDt;
    QString afElap, afCpu, afBuff, afDisk;
    QString planCheck = QStringLiteral("N"), tuneCheck = QStringLiteral("N");
    // long texts (the four SQL and bind texts already in their stored form)
    QString reviseSql, reviseBind, tuneSql, tunePlan, tuneBind, xmlT, tuneDesc, applyDesc;
    QString temp1;           // the colour-span list of the saved row
};

// One statement: the text shown in the statement log (values as quoted literals, the project line
// as a comment) and the text run with its parameters.
struct TuneStatement {
    QString shown;
    QString sql;
    db::Params params;
};

// The four conditions. sameSql: every row of the AS-IS SQL_ID (across projects); else the saved row.
TuneStatement workCondition(const TuneSaveInput& in, bool sameSql);
TuneStatement sqlTabCondition(const TuneSaveInput& in, bool sameSql);

// Phase 1: the short columns of the analysis table.
TuneStatement phase1Statement(const TuneSaveInput& in, bool finalRun);
// The comment block that follows the final pass's statement in the log.
QString phase1Comment(const TuneSaveInput& in);
// Phase 2: the long texts of the analysis table.
TuneStatement phase2Statement(const TuneSaveInput& in, bool finalRun);
QString phase2Block(const TuneSaveInput& in, const TuneStatement& st);
// Phase 3: the AS-IS rows of the repository owner's QXM$SQL.
TuneStatement phase3Statement(const TuneSaveInput& in, bool finalRun);
QString phase3Block(const TuneSaveInput& in, const TuneStatement& st);
// Whether phase 3 writes: "Update QXM$SQL" ticked and the status none of 2, 5, 6.
bool phase3Writes(const TuneSaveInput& in);

// The same-SQL note (with its CR LF) and the DB-user mark of the saved row.
QString sameSqlNoteLine(const TuneSaveInput& in);
QString dbUserMark(const TuneSaveInput& in);

// Texts of the save's dialogs.
QString tuneConfirmText(const TuneSaveInput& in);
QString tuneDoneText(int status, const QString& workCount, const QString& sqlCount);
// Phase 0: the commit.
QString tunePhaseErrorText(int phase, bool finalRun, const QString& description);

// The result of phases 2 and 3 run on a connection inside an open transaction.
struct PhaseResult {
    bool ok = true;
    QString error;           // description of the failure
    bool finalRun = false;   // the pass that failed
    QString count;           // the phase's count ("" when it did not write)
};
// Runs phase 1 (one or two passes), appending its statements and the final pass's comment to log.
PhaseResult runPhase1(db::Connection& cn, const TuneSaveInput& in, QString* log);
// Runs phase 2 (one or two passes), appending its blocks to log.
PhaseResult runPhase2(db::Connection& cn, const TuneSaveInput& in, QString* log);
// Runs phase 3; a phase that does not write gives ok and an empty count.
PhaseResult runPhase3(db::Connection& cn, const TuneSaveInput& in, QString* log);

// One whole save on the repository connection: begin, phases 1 to 3, commit; every failure rolls back
// what the save began. The statement log grows as the phases run.
struct TuneSaveResult {
    bool ok = false;
    int phase = 1;            // the failed phase: 1 to 3, 0 the commit (beginning counts as phase 1)
    bool finalRun = false;
    QString error;
    QString workCount, sqlCount;   // the counts of phases 2 and 3
    QString message(int status) const;   // the completion or error message
};
TuneSaveResult runTuneSave(db::Connection& cn, const TuneSaveInput& in, QString* log);

} // namespace compare
