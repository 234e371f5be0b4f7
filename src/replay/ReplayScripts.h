#pragma once

#include <QString>

// Scripts the replay window shows for the user to run in an SQL tool. The owner is an identifier the
// caller has checked; every value put between quotes has its quotes doubled here.
namespace replay {

struct AsisSelection {
    QString project, task, execution;
};

// Which AS-IS list is not chosen (0 project, 1 task, 2 execution), with its message; -1 when all are.
struct SelectionCheck {
    int list = -1;
    QString message;
};
SelectionCheck checkAsisSelection(int projectIndex, int taskIndex, int executionIndex);

// ---- error log and error types

// "ERROR1" one level, "ERROR2" two levels, anything else empty. startCid: the start box's tooltip.
QString errorTypeText(const QString& mode, const QString& owner, const QString& startCid);
// The one-level text as the grid runs it: without its closing ";" and blank lines.
QString errorTypeGridSql(const QString& text);

struct ErrorLogInput {
    QString owner;
    QString startId;    // the start box's text
    QString startCid;   // its tooltip
    bool warmUp = false;
    bool sameService = false;   // repository and target 1 on the same service
};
QString errorLogStatement(const ErrorLogInput& in);
// The statement and both error-type texts, as the dashboard button shows them.
QString errorLogScript(const ErrorLogInput& in, const QString& err1, const QString& err2);
// The Action menu's text: both error-type texts between their dashed headings.
QString errorTypeScript(const QString& err1, const QString& err2);

// ---- replay statistics

QString replayCountScript(const QString& owner, const AsisSelection& s);
QString replayPlanScript(const QString& owner, const AsisSelection& s);

// ---- TO-BE data reset

struct DeleteInput {
    QString owner;
    AsisSelection asis;
    QString tobeTask, tobeExecution;
    QString addCondition;   // lines joined by CR LF
};
QString deleteTobeScript(const DeleteInput& in);
QString resetReplayFlagScript(const QString& owner, const AsisSelection& s);

// ---- fixed scripts

QString deltaStatScript();
QString fetchArraySizeScript();
QString explainInsertScript(const QString& owner);
QString bindRepairScript(const QString& owner);

} // namespace replay
