#pragma once

#include "sqlinfo/SqlStatSql.h"

#include <QList>
#include <QString>

// Statements and texts of the tuned-SQL statistics dialog. Builders only.
namespace sqlinfo {

// Values of the dialog's boxes: SQL_ID trimmed (the statements lower-case it), child number and plan hash.
struct TStatsInput {
    QString sqlId, cno, phv;
};
// Empty when the child number and plan hash read as numbers, else the message to show.
QString checkTStatsInput(const TStatsInput& in);

// Live statistics (V$SQL) and AWR statistics over a snapshot range; the SQL_ID is the one parameter.
Stmt liveTStatsSql(const TStatsInput& in);
Stmt awrTStatsSql(const TStatsInput& in, const QString& beginSnap, const QString& endSnap);
// Every "V$", in any letter case, read as "GV$".
Stmt toGvViews(const Stmt& s);
// Condition lines of the run-time plan query on alias c (the SQL_ID lower-cased, as the statistics use it)
QString runPlanCondition(const TStatsInput& in);
// The run-time plan query with its "@tuneinfo@" slots (any letter case) filled.
QString fillTuneInfo(const QString& planSql, const QString& condition);
// Plan text: id, pid and planstr of each row joined without separator, each row ending with CR LF.
struct PlanRow {
    QString planstr, id, pid;
};
QString planText(const QList<PlanRow>& rows);

// A statistics value as placed into a box: plain decimals, no grouping, no trailing zeros.
QString plainNumber(const QString& v);
// The tuned SQL text as placed into its box: every line end CR LF.
QString crLfText(const QString& v);

// Type tag and caption
QString typeTag(const QString& type);
QString targetCaption(int index, const QString& tag);

// The statement report of a request: S the last statistics statement, R the run-time plan statement,
// E the error text, P the output pane's text at the end of the request.
QString tstatsReport(const QString& s, const QString& r, const QString& e, const QString& p);

// Snapshot range
QString dbInstanceSql();
QString snapRangeSql(const QString& from, const QString& to, const QString& dbid, const QString& instNo);

// Explain of the tuned SQL
QString cutReturning(const QString& text);
QString explainHead(const QString& stmtId);
// The EXPLAIN statement; prepare: the Oracle providers' preparation (INTO list, bind markers, comments).
QString explainStatement(const QString& text, const QString& stmtId, bool prepare);
QString schemaSql(const QString& schema);

} // namespace sqlinfo
