#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

class frmPlan;

namespace plan {
// The clock of explain statement ids; tests set a fixed one. Returns the previous clock.
using Clock = std::function<QDateTime()>;
Clock setClock(Clock c);
QDateTime now();
} // namespace plan

namespace mdSQL {
// Loads the window's tree from the repository ("RUN_TREE_ASIS", "RUN_TREE_TOBE", "RUN_TREE_ASIS_POPUP",
// "RUN_TREE_TOBE_POPUP") or from an explain on the window's database ("EXPLAIN_TREE", "EXPLAIN_TREE_POPUP").
void s_GetRepPlan(frmPlan& win, const QString& mode);
} // namespace mdSQL
