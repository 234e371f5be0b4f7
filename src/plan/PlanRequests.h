#pragma once

#include <QString>

// Plan requests of the compare grid's popup (the compare window connects its mnufgSQL items to these)
// and the plan tree popup's simple-plan item.
namespace plan {

// One plan window for one side of gv_CmpRow: run mode ending in "ASIS" or "TOBE"
void s_GetSQLPlan(const QString& runMode);

void mnuQXMPlan_Click();
void mnuRunPlan_Click();
void mnuQXMPlanR_Click();
void mnuQXMPlanT_Click();
void mnuRunPlanR_Click();
void mnuRunPlanT_Click();
void mnuExplainPlanR_Click();
void mnuSimplePlan_Click();

} // namespace plan
