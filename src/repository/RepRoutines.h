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
    QString prjNm, taskNm, taskGb = QStringLiteral("ASIS"), execNm;
    bool taskWithInstId = false;                // task name followed by "[I]"
    QString owner;
    QString srcTabs;                            // "sqltab,bindtab,plantab" or empty
    QString doId;                               // expression text; passed as a literal
    QString filter1;
    QString lastActDt = QStringLiteral("sysdate -7");   // expression, REAL only
    QString beginDt, endDt;                     // expressions, AWR only
    QString orderBy = QStringLiteral("buffer_gets");
    bool orderPerExec = false;
    QString orderDesc = QStringLiteral("desc");
    int maxRows = 0;                            // 0: the window sets no limit
    int updExecs = 1000;
    QStringList sqlIds;                         // explicit SQL_ID list, or
    QString sqlIdTable;                         // a table of SQL_IDs (QXM$SQLID)
    bool twoRun = false, byDbUser = false, dupPrjInfo = false, dupIid = false;
    int useGrpSqlId = 2;
    bool pxSql = false, noPhvZero = false;
    QString dbLink;                             // only with the database-link option
    bool getExplain = false;
    int dop = 1;
    int debugLevel = 1;
};

using NamedArgs = QList<QPair<QString, QString>>;   // parameter name, SQL text of its value

// Empty when the identifiers of the arguments (owner, SQL_ID table, source tables, db link) are
// plain names, else the message.
QString checkCaptureArgs(const CaptureCallArgs& a);
// Named parameters of the Oracle form in their order, conditional ones only under their condition.
NamedArgs captureCallArgs(const CaptureCallArgs& a);
// The Tibero form: i_prj_nm, i_task_nm, i_exec_nm, i_last_act_dt, i_max_rows.
NamedArgs captureCallArgsTibero(const CaptureCallArgs& a);
// The condition passed as i_sqlid_con (text, not yet quoted); empty without list or table.
QString sqlIdCondition(const QStringList& ids, const QString& table);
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
