#pragma once

#include "app/Globals.h"
#include "compare/AnalysisTable.h"
#include "db/Connection.h"

#include <QString>
#include <QStringList>

namespace grid { class FlexGrid; }

// Plain rules of the Compare & Tuning window: selection checks and condition tails, the project cascade
// and count statements, the table guard, and the compare row record's loads.
namespace compare {

// A statement the program runs: its text with "?" markers and the values bound to them.
struct Stmt {
    QString sql;
    QStringList values;
    db::Params params() const;
    QString shown() const;   // the values put in as quoted literals, for display
};

// --- Selection validation and condition builder ----------------------------------------------

struct Pick {                 // a combo box of the selection
    QString name;             // its control name (the focus goes there)
    QString caption;          // caption of its label
    int index = -1;
    QString text;
};
struct NumberRow {            // a retrieval option with an operator, a range list and a value box
    bool on = false;
    QString caption;          // the check box's caption
    QString op;               // ">=", "<=" or "BETWEEN"
    QString range;            // selected text of the range list
    bool rangeIsLast = false; // the open-ended item
    QString value;            // the value box as typed
    QString valueName;        // its control name
};
struct BoundRow {
    bool on = false;
    QString caption, value, valueName;
};
struct ValidateInput {
    bool usePrj = true;
    Pick prj, taskR, execR, srcR, taskT, execT, srcT;
    QString taskGbR = QStringLiteral("AS-IS");
    // list mode
    int planCompSelIndex = 1;
    QString planCompSel = QStringLiteral("<>");
    NumberRow exe, elap, bgets;
    BoundRow elapSum, bgetsSum;
    bool ratioOn = false;
    QString ratioCaption, ratioTm, ratioBuff;
    bool addConSelOn = false;
    QString addConSel;
    bool ordByOn = false;
    int ordByIndex = 0;
    QString ordBy, ordByAsc;
    BoundRow maxRows;
    // make-data mode
    int planCompIndex = 1;
    QString planComp = QStringLiteral("<>");
    bool useCmpEPlan = false;
    bool addConOn = false;
    QString addCon;
};
struct SelectionValues {
    QString prjNmR, taskNmR, execNmR, srcTypeR, taskNmT, execNmT, srcTypeT;
};
struct ValidateResult {
    bool ok = true;
    QString message;          // the complaint
    QString focus;            // control that takes the focus
    QString innerTail, outerTail;
};
// mode "PRJ_INFO", "MKDATA", anything else list mode. The selection values are written into keep as
// each check passes, and only while usePrj.
ValidateResult prjValidate(const QString& mode, const ValidateInput& in, SelectionValues& keep);

// A value box's number as SQL writes it ("3,000" -> "3000", "1.5" -> "1.5"); empty when it is none.
QString sqlNumber(const QString& boxText);

// --- Project cascade and count -----------------------------------------------------------------

// Task names of a project and kind ("ASIS"/"TOBE"); execution names of a task.
Stmt taskListStmt(const QString& repOwner, const QString& project, const QString& kind);
Stmt execListStmt(const QString& repOwner, const QString& project, const QString& task, const QString& kind);

struct CountInput {
    QString kind;             // "ASIS" counts QXM$SQL T1, "TOBE" QXM$SQL_RUN T2
    bool usePrj = true;
    QString project, task, exec, source;
    bool snapOn = false;
    QString snapOp, snapStamp;
};
Stmt countStmt(const QString& repOwner, const CountInput& in);
QString countReport(const CountInput& in, const QString& count);

// --- Table guard --------------------------------------------------------------------------------

// Owner and name of a table argument: without a point the repository owner and the argument as it is,
// with one the two parts trimmed and upper-cased.
TableName chkTabParts(const QString& table, const QString& repOwner);
Stmt chkTabStmt(const TableName& t, bool view);

enum class TableState { Exists, Missing, Unknown };
struct TableCheck {
    TableState state = TableState::Unknown;
    QString error;            // the dictionary error when it cannot tell
};
TableCheck checkTable(db::Connection* cn, const TableName& t);

// A failed statement as "number - description" ("0 - " and the fallback when the connection gives none).
QString errorText(const db::ConnectionPtr& cn, const QString& fallback);
// Runs a statement; empty when it went through, else "number - description".
QString runStmt(const db::ConnectionPtr& cn, const QString& sql, const db::Params& params = {},
                db::RecordsetPtr* out = nullptr);

// --- Compare row record ------------------------------------------------------------------------

// s_fgVar: "CLEAR", "TUNE" (tuning group only) or anything else (full load from the current row).
void fgVar(app::CmpRow& r, const grid::FlexGrid& g, const QString& mode);
// s_SetStrVal: "SET" copies the row keys of grid row `row`; "UNSET" is the full load.
void setStrVal(app::CmpRow& r, const grid::FlexGrid& g, int row, const QString& mode);
// The cell of a grid row through the record's column of that name (0: the grid has none)
QString cellOf(const grid::FlexGrid& g, int row, int col);

// --- Mode, busy, elapsed time -------------------------------------------------------------------

// The eleven TUNE_STATUS texts in index order.
const QStringList& tuneStatusTexts();
// Row-header colour of a listed row (&H00BBGGRR, or the button face 0x8000000F).
quint32 rowHeaderColor(const QString& tuneCheck, const QString& tuneStatus, const QString& planCheck);
// The status-bar text of the elapsed ticks (a tick is 100 ms); empty between whole seconds.
QString elapsedText(qint64 ticks);
// Script-only hand-off to the Log Monitor: screens at most 15,500 twips high.
bool smallScreen(int screenHeightTwips);

} // namespace compare
