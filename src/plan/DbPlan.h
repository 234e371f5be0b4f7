#pragma once

#include <QString>

class frmPlan;

namespace mdSQL {

// Reads the plan of the window's statement from the database the window names and shows it: as the
// window's tree (view "TREE") or as DBMS_XPLAN text in the Log Monitor (view "XPLAN").
// kind "RUNTIME" reads the cursor cache (then the workload repository, then an explain); any other
// kind explains the window's SQL text.
void s_GetDBPlan(frmPlan& win, const QString& kind, const QString& view, const QString& sqlText);

} // namespace mdSQL
