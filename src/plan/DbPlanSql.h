#pragma once

#include "app/Globals.h"

#include <QDateTime>
#include <QString>

// Statements of a live plan read: the run-time tree over the cursor cache, its refetch from the
// workload repository, the explain run and its tree. Builders only; the driver runs them.
namespace plan {

// The plan table an explain run of a live plan writes and reads
inline const QString kExplainPlanTable = QStringLiteral("SYS.PLAN_TABLE$");

// A tree query and what the execution step needs besides its text
struct TreeQuery {
    QString sql;
    QString kindText;        // "V$SQL_PLAN", "DBA_HIST_SQL_PLAN", "ExplainPlan": Log file name, status text
    QString sourceLabel;     // handed to the renderer with the rows
    bool phvColumn = false;  // the select list has a PLAN_HASH_VALUE item
    bool runtime = false;    // rows of the cursor cache or its refetch: the no-plan test applies
    QString statsText, bracketStats, rowHdItem;   // exact pieces the refetch takes out
};

// False when the database is too old for the run-time tree (9 below 9.2.0.8): explain instead.
bool runtimeGatePasses(const app::DbFacts& f);
// The run-time tree of sqlId on the database f; phv and cno are lists of numbers or empty.
TreeQuery runtimeTreeQuery(const app::DbFacts& f, const QString& sqlId, const QString& phv, const QString& cno,
                           bool onePlan);
// The same query rewritten to read DBA_HIST_SQL_PLAN of this database, without statistics.
TreeQuery awrRefetch(const TreeQuery& q, const app::DbFacts& f, const QString& phv, const QString& cno);
// No plan: no row, or one row whose ID or PLAN_STR says so.
bool hasNoPlan(int rows, const QString& firstId, const QString& firstPlanStr);

// Explain run
QString explainLabel(const QString& planTable);
// The stamp of now, then "_" and the SQL_ID when it is letters and digits alone (else the bare stamp).
QString explainStatementId(const QDateTime& now, const QString& sqlId);
QString explainStatement(const QString& stmtId, const QString& planTable, const QString& preparedSql);
TreeQuery explainTreeQuery(const app::DbFacts& f, const QString& stmtId, bool onePlan);
// The explain switch takes the schema exactly as written; the reset takes the connection's default.
QString schemaSwitchSql(const QString& schema);
QString schemaResetSql(const QString& schema);
// A schema that does not exist (ORA-01435) is passed over: the text is explained where the session is.
bool isUnknownSchemaError(const QString& description);
QString schemaSwitchFailureText(const app::DbFacts& f, const QString& description, const QString& schema);
QString explainFailureText(const QString& description);

// Box of a failed plan query: the description, then the kind text and the place.
QString planErrorText(const QString& description, const QString& kindText);

// Child-plan prompt from the first row's PCNT ("children:rows per child:sql ids")
struct ChildPrompt {
    bool ask = false;
    QString prompt, defaultAnswer;
};
ChildPrompt childPlanPrompt(const QString& pcnt, const QString& sqlId);
inline const QString kChildPromptTitle = QStringLiteral("화면 표시 Child Plan 개수 제한");
struct ChildAnswer {
    enum Kind { Empty, NotInteger, Count } kind = Empty;
    int count = 0;
};
// The answer as a 16-bit integer; blanks around it are fine.
ChildAnswer readChildAnswer(const QString& answer);
// A row of child rank cord (1 the highest child number) is drawn when within the chosen count.
bool withinChildCount(const QString& cord, int count);

// Values that go into the plan statements as text. Empty when fine, else the message to show.
// hashForm: a database that names statements by hash value (digits only).
QString checkSqlId(const QString& sqlId, bool hashForm = false);
QString checkNumberLists(const QString& phv, const QString& cno);
QString checkSchema(const QString& schema);

} // namespace plan
