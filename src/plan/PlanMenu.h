#pragma once

#include <QString>

class QTreeWidget;

// Items of the plan tree's popup (frmMenu1::mnuTV). They act on the window whose tree was
// right-clicked: gv_CurPlanTree and gv_CurPlanIdx, recorded before the popup opened.
namespace plan {

// "Option :: Show Only One Plan for Adaptive Plans": off at every start; the run-time tree query reads it
bool& onePlanOption();

// The highlight thresholds remembered for this run (never read back from the settings)
struct PntMemory { QString time, cr, pr; };
PntMemory& pntMemory();

void mnuTVCopy_Click();
void mnuCpObjNm_Click();
void mnuOnePlan_Click();
// Plan as text into the Log Monitor
void s_PlanViewText(const QString& kind, bool noCond, bool noCost);
// Bold operation nodes above a threshold typed by the user: "TIME", "TIME_SUM", "CR", "PR", "ROWS"
void s_PlanPnt(const QString& mode);
void mnuOFTV_Click();
// DBMS_XPLAN text of the right-clicked window's plan through the live-plan driver's XPLAN view:
// its SQL_ID and plan hash lent to the statement identity for the call, its edit mode and text
void s_ShowXplan();

// Connects the items above to frmMenu1's actions by name (once)
void installPlanMenu();

} // namespace plan
