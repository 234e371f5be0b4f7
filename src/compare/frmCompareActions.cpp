// The Action menu's scripts of the compare window: the manual compare, the plan compare and the Top SQL
// script of the analysis table.
#include "compare/frmCompare.h"

#include "compare/ActionScripts.h"
#include "compare/AnalysisTable.h"

#include "app/Globals.h"
#include "app/mdProc.h"
#include "sqltext/frmLOG.h"

#include <QComboBox>
#include <QLineEdit>

// Builds a script from the repository owner held in the application globals and hands it to frmLOG
// for display; these handlers run no statement themselves. The Top SQL script also takes window
// input: a checked table name, the chosen plan comparison and values of gv_CmpRow.
void frmCompare::mnuCmpManual_Click()
{
    frmLOG::s_ShowText(compare::manualCompareScript(app::gv().gv_RepOwner), frmLOG::Style::KeyColor, this);
}

void frmCompare::mnuCompPlan_Click()
{
    frmLOG::s_ShowText(compare::planCompareScript(app::gv().gv_RepOwner), frmLOG::Style::KeyColor, this);
}

void frmCompare::mnuCmpTop_Click()
{
    const auto& g = app::gv();
    const QString name = txtMkTab->text().trimmed().toUpper();
    const compare::TableName t = compare::resolveTableName(name, g.gv_RepOwner);
    // An empty field gets its own message; otherwise checkTableName judges the resolved name, and
    // an empty answer means it can be used.
    QString bad = name.isEmpty() ? QStringLiteral("생성될 (비교&튜닝대상) 작업테이블명을 입력해야 합니다.") : compare::checkTableName(t);
    if (!bad.isEmpty()) {
        mdProc::s_Msg(bad);
        mdProc::s_BlinkCtl(txtMkTab, 100, 0);
        txtMkTab->setFocus();
        return;
    }
    compare::TopSqlInput in;
    in.repOwner = g.gv_RepOwner;
    in.table = t;
    // These values come from gv_CmpRow, not from the window's boxes, so the script follows the row
    // last loaded there.
    in.prjNm = g.gv_CmpRow.PRJ_NM;
    in.bfTask = g.gv_CmpRow.BF_TASK;
    in.bfExec = g.gv_CmpRow.BF_EXEC;
    in.bfDbUser = g.gv_CmpRow.BF_DBUSER;
    in.planComp = cbPlanComp->currentText();
    frmLOG::s_ShowText(compare::topSqlScript(in), frmLOG::Style::KeyColor, this);
}
