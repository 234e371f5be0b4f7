#pragma once

#include "db/Connection.h"
#include "repository/RepSchema.h"

#include <QString>

// Statements and scripts of the project registry QXM$PRJ_INFO. Values go in as parameters; the
// scripts that are only shown quote their literals.
namespace repo {

struct Statement {
    QString sql;
    db::Params params;
};

struct PrjFields {
    QString project, task, kind, execution, description;
};

enum class PrjField { None, Project, Task, Execution, Description };
struct PrjCheck {
    bool ok = true;
    QString message;
    PrjField field = PrjField::None;
};

// f_PrjCheck: mode "DEL" or empty.
PrjCheck f_PrjCheck(const PrjFields& f, const QString& mode);
// Names trimmed and upper-cased; kind and description as they are.
PrjFields normalized(const PrjFields& f);

enum class PrjOp { Add, Update, Delete };
QString confirmText(PrjOp op, const PrjFields& f);
QString failurePrefix(PrjOp op);     // "항목 추가 실패! " ...
QString successText(PrjOp op);       // "항목추가가 완료되었습니다." ...

QString listSql(const QString& owner, bool includeRows);
Statement addStatement(const QString& owner, const PrjFields& f, const QString& created);
Statement updateStatement(const QString& owner, const PrjFields& f);
Statement deleteStatement(const QString& owner, const PrjFields& f);
// Data-deletion script (shown only); the execution must not be empty.
QString dataDeletionScript(const QString& owner, const PrjFields& f);
// Registry fill script (shown only).
QString fillScript(const QString& owner);

// Registration of tasks and executions by the capture and replay windows.
// A task row when the execution is empty.
Statement registerStatement(const QString& owner, const PrjInfoRow& row);
// The first execution of a task that has only its task row fills that row.
Statement fillFirstExecutionStatement(const QString& owner, const QString& project, const QString& task,
                                      const QString& kind, const QString& execution);

// Rows of a task of one project and kind: "SELECT COUNT(*) ...".
Statement taskRowCountStatement(const QString& owner, const QString& project, const QString& task,
                                const QString& kind);
// Registration under the pseudo-project "[ALL]" for every project as well: a TO-BE row per AS-IS
// row of the registry (each with that row's CMT), or the first execution of the task everywhere.
Statement allProjectsCopyStatement(const QString& owner, const QString& task, const QString& execution,
                                   const QString& created);
Statement allProjectsFillStatement(const QString& owner, const QString& task, const QString& execution);

// Runs a registration inside a transaction of the connection: begin, then commit, or roll back on
// an error (error receives the database's text).
bool executeInTransaction(db::Connection& cn, const Statement& st, QString* error = nullptr,
                          qint64* affected = nullptr);
// Several statements in one transaction: all or none. failed receives the index of the statement
// that failed, or the count of statements when the commit failed; -1 on success.
bool executeAllInTransaction(db::Connection& cn, const QList<Statement>& sts, QString* error = nullptr,
                             int* failed = nullptr);

// The statement as the Log Monitor shows it after a failure: its text, then one comment line per
// bound value in order ("-- PRJ_NM = 'P1'", NULL for an empty one).
QString statementText(const Statement& st);

// Messages of the registry outcome checks
QString noMatchText();
// Refusal of a window that finds another window's transaction open on the shared repository connection
QString otherTransactionText();
QString listStatusText();   // " 프로젝트 목록 불러오기 완료."

} // namespace repo
