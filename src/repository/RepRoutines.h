#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Calls of the repository's stored procedure and functions. Function arguments are SQL expressions
// (column names, NULL, or literals made with repo::lit); the capture call is a script the user runs.
namespace repo {

// 'text' with every ' doubled
QString lit(const QString& text);

enum class RunType { CaptureSql, UpdateStats, CaptureAndUpdate };
QString runTypeText(RunType t);   // "CAPTURE_SQL", "UPDATE_STATS", "CAPTURE_SQL + UPDATE_STATS"

struct CaptureCallArgs {
    RunType runType = RunType::CaptureSql;
    QString srcGb = QStringLiteral("REAL");     // "REAL" or "AWR"
    QString prjNm, taskNm, taskGb = QStringLiteral("ASIS"), execNm;   // task kind "AS-IS" is passed as ASIS
    bool taskWithInstId = false;                // task name ends in exactly one "[I]"
    QString owner;                              // letter case as typed
    QString srcTabs;                            // "sqltab,bindtab,plantab" or empty; blanks are dropped
    QString doId;                               // expression text; passed as a literal
    QString filter1;                            // no i_filter1 at all when blank
    bool useFilter1 = true;                     // unset: i_filter1 passes ''
    QString lastActDt = QStringLiteral("sysdate -7");   // expression, REAL only
    QString beginDt, endDt;                     // expressions, AWR only
    QString orderBy = QStringLiteral("buffer_gets");    // "_per_exec" in it sets i_oby_per_exec
    bool orderPerExec = false;
    QString orderDesc = QStringLiteral("desc");
    bool maxRowsOn = false;                     // i_max_rows only with the limit on
    double maxRows = 1000;
    double updExecs = 1000;                     // passed when the run type includes UPDATE_STATS
    QStringList sqlIds;                         // explicit SQL_ID list, or
    QString sqlIdTable;                         // a table of SQL_IDs (QXM$SQLID); owner-prefixed when bare
    bool twoRun = false, byDbUser = false, dupPrjInfo = false, dupIid = false;
    int useGrpSqlId = 2;                        // 0, 1 or 2; any other value passes nothing
    bool pxSql = false, noPhvZero = true;
    QString dbLink;                             // only with the database-link option
    bool getExplain = false;
    int dop = 0;
    int debugLevel = 3;                         // 1 to 4
};

using NamedArgs = QList<QPair<QString, QString>>;   // parameter name, SQL text of its value

// Empty when the identifiers of the arguments (owner, SQL_ID table, source tables, db link) are
// plain names, else the message; field receives "owner", "sqlIdTable", "srcTabs" or "dbLink".
QString checkCaptureArgs(const CaptureCallArgs& a, QString* field = nullptr);
// Named parameters of the Oracle form in their order, conditional ones only under their condition.
NamedArgs captureCallArgs(const CaptureCallArgs& a);
// The Tibero form: i_prj_nm, i_task_nm, i_exec_nm, then i_last_act_dt and i_max_rows (999999 without
// a limit) unless the run type is UPDATE_STATS alone.
NamedArgs captureCallArgsTibero(const CaptureCallArgs& a);
// The condition passed as i_sqlid_con (text, not yet quoted); empty without list or table. A bare
// table name gets the owner in lower case in front.
QString sqlIdCondition(const QStringList& ids, const QString& table, const QString& owner = {});
// The SQL_ID table as the call names it.
QString sqlIdTableName(const QString& table, const QString& owner);
// Task name with every "[I]" (any letter case) removed and, with inst, one "[I]" appended.
QString captureTaskName(const QString& taskNm, bool inst);
// A number as the call writes it: no grouping, a decimal point only for a fraction (1000, 1.5).
QString callNumber(double v);
// OWNER.QXMP$CAPTURE( name => value, ... );  one parameter per line
QString formatNamedCall(const QString& owner, const QString& routine, const NamedArgs& args);
// BEGIN / call / END; / "/"
QString captureCallBlock(const QString& owner, const NamedArgs& args);

struct GetPlanArgs {
    QString gb = QStringLiteral("'EXPLAN'");
    QString userName = QStringLiteral("''");
    QString statId = QStringLiteral("''");
    QString sqlId = QStringLiteral("''");
    QString sql = QStringLiteral("''");
    QString option1Yn = QStringLiteral("'TRUE'");
    QString planTab = QStringLiteral("'SYS.PLAN_TABLE$'");
    QString gatherTab = QStringLiteral("''");
    QString sizeMb1 = QStringLiteral("1");
    QString sizeMb2 = QStringLiteral("10");
    QString errOut = QStringLiteral("'TRUE'");
};
QString getPlanCall(const QString& owner, const GetPlanArgs& a);
// The analysis build's explain-plan hash of an AS-IS row: CAST(... AS VARCHAR2(1000))
QString explainHashExpr(const QString& owner, const QString& alias, const QString& expPlanTab);

struct GetProfArgs {
    QString runType, prjNm, taskGb, sqlId, phv, captureId, sqlText, category;
    QString useExplainPlan = QStringLiteral("'N'");
    QString explainPlanSchema = QStringLiteral("''");
    QString planTab = QStringLiteral("''");
    QString owner = QStringLiteral("''");
    QString repUser;
};
QString getProfCall(const QString& owner, const GetProfArgs& a);

struct PlanHashArgs {
    QString filterNm = QStringLiteral("''");
    QString taskGb;
    QString captureId;
    QString asisCaptureId = QStringLiteral("''");
    QString repOwner;
    QString flag = QStringLiteral("'N'");
    QString form = QStringLiteral("'HASH'");   // 'HASH' or 'HASH_PLAN'
};
QString planHashCall(const QString& owner, const PlanHashArgs& a);
// Splits a HASH_PLAN result at its first "::".
void splitHashPlan(const QString& value, QString* hash, QString* planText);

QString sqlHashCall(const QString& owner, const QString& fullTextExpr);

} // namespace repo
