#pragma once

#include "db/Connection.h"

#include <QString>

class PlanTree;
class QStatusBar;
class QTreeWidget;

namespace plan {

// What one drawing needs of the window it draws in
struct RenderCtx {
    QString dbType = QStringLiteral("ORACLE");   // of the database the rows describe
    bool editMode = false;                        // the window's chkEditSQL
    QStatusBar* status = nullptr;                 // progress in panel 1 (a PlanStatusBar)
    db::Connection* rollbackCn = nullptr;         // the connection whose explain transaction ends here
};

// A label as s_SetSimplePlan shortens it: mode "SIMPLE" (also empty), "RUNTIME" or another text
QString simpleLabel(const QString& label, const QString& mode);

} // namespace plan

namespace mdSQL {

// Draws the rows into the tree (which the caller has emptied): header, operation and predicate nodes,
// detail texts into the tree's node-text store; then closes and releases rows.
void s_SetPlanTree(PlanTree& tree, db::RecordsetPtr& rows, const QString& label, bool flag, bool planHashFlag,
                   const QString& noPlanText, const plan::RenderCtx& ctx);
void s_SetSimplePlan(QTreeWidget* tree, const QString& mode);

} // namespace mdSQL
