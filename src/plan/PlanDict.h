#pragma once

#include "db/Connections.h"

#include <QString>
#include <QStringList>

// Dictionary items of the plan tree's popup: table summary, indexed columns, statistics script
namespace plan {

// The summary statement of a table ("TABLE") or index ("INDEX") node; owner and name are bound
// (p1, p2 for a table; p1..p4 for an index: segment owner, name, index owner, name)
QString tabSummarySql(const QString& kind);
// The same text with the values written in (every ' doubled), for the Log file
QString tabSummaryLogText(const QString& kind, const QString& owner, const QString& name);
// The summary from the first row's columns (table: TABLE_NAME, COMMENTS, NUM_ROWS, BLKS, SIZE_MB,
// BUFFER_POOL; index: ..., SIZE_MB, IDX_SIZE, BUFFER_POOL)
QString tabSummaryText(const QString& kind, const QString& owner, const QString& name, const QStringList& row);
// "(없음)" message of a summary that found nothing
QString tabSummaryNone(const QString& kind, const QString& owner, const QString& name);

// The segment cache hit ratio statement of owner.name; the values written in with every ' doubled
// (the grid window runs the text as it stands)
QString segBchrSql(const QString& owner, const QString& name);

// The item handlers; they act on the selected node of gv_CurPlanTree and run on the database of the
// plan window at gv_CurPlanIdx
void mnuShowTabCmt_Click();
void mnuShowAllIdxCols_Click();
void mnuPlanScriptView_Click();
void mnuSegBCHR_Click();

} // namespace plan
