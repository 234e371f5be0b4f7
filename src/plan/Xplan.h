#pragma once

#include "app/Globals.h"

#include <QString>
#include <QStringList>

// The "XPLAN" view of a live plan: DBMS_XPLAN text of the cursor, the workload repository or the
// plan table, tried in that order, for the Log Monitor.
namespace plan {

// Set by the dbms_xplan items of the plan tree before each request
struct XplanFlags {
    bool AllStatsOnly = false;
    bool LastStats = false;
    bool OutlineOnly = false;
};
XplanFlags& xplanFlags();

const QString& xplanBanner();   // 96 asterisks
inline const QString kNoXplanText = QStringLiteral("해당되는 Plan 결과가 없습니다.");

// What a request needs to know; the driver reads it from the window and the database.
struct XplanInput {
    XplanFlags flags;
    app::DbFacts facts;      // type, major version and DBID of the database the window names
    QString sqlId, cno;      // of the request
    QString header;          // text of the tree's first node
    bool hasHeader = false;
    bool hasTextBox = true;  // the window has a SQL text box
    QString boxText;
};

// One request as a state machine. The driver asks for the next step, does it and reports back:
//   Run      run sql (write it to logFile() first), then afterRun / afterRunFailed
//   Explain  run the explain of the window's text, then explained(planTable, stmtId)
//   Show     show output() in the Log Monitor
//   Refuse   show message; nothing runs
class XplanMachine {
public:
    enum class Action { Run, Explain, Show, Refuse };
    struct Step {
        Action action = Action::Show;
        QString sql, message;
    };

    explicit XplanMachine(XplanInput in) : in_(std::move(in)) {}

    Step startRuntime();
    // An explain request: the explain run comes first.
    Step startExplain();
    Step explained(const QString& planTable, const QString& stmtId);
    // firstColumn: the first column of every row of the result
    Step afterRun(const QStringList& firstColumn);
    static QString runErrorText(qint64 number, const QString& description);

    QString stage() const { return stage_; }     // "" (none), "0".."3"
    QString output() const { return output_; }
    bool explainStarted() const { return explainStarted_; }
    // "XplanText" and the kind text: XplanText.SQL, or XplanTextExplainPlan.SQL once an explain ran
    QString logFileName() const;

private:
    Step stepB();
    Step stepE();
    Step planTableStatement();
    Step noResultCases();

    XplanInput in_;
    QString stage_;
    QString output_;
    QString sqlId_;
    QString planTable_, stmtId_;
    bool explainStarted_ = false;
    bool explained_ = false;
};

} // namespace plan
