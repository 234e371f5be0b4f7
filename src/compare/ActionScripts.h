#pragma once

#include "compare/AnalysisTable.h"

#include <QString>

// Scripts of the compare window's Action menu, for the user to adapt and run in an SQL tool.
namespace compare {

// "Get a script to compare between ASIS and TOBE by manual (&C)"
QString manualCompareScript(const QString& repOwner);
// "Get a script to compare SQL Plan/Performance, apply SQL Profile/Patch (&A)"
QString planCompareScript(const QString& repOwner);

struct TopSqlInput {
    QString repOwner;
    TableName table;                          // the analysis table of the name box
    QString prjNm, bfTask, bfExec, bfDbUser;  // the compare row record
    QString planComp = QStringLiteral("<>");  // "ALL", "<>" or "="
};
// "Get a script to get SQLs by TopSQL (&T)"
QString topSqlScript(const TopSqlInput& in);

} // namespace compare
