#pragma once

#include "db/Connections.h"

#include <QString>

class QWidget;

namespace mdProc {
// Alt+C/D/Z on a plan window's SQL text: "C" the segment of the word in an object window, "D" the
// comment of that table, "Z" the comments of every column of that name (clipboard and message).
// Runs on d; the word goes into the statements as a bound value. requester: the plan window the keys
// came from; an object window its "C" opens goes unseen once that window went during the fill.
void s_PlanKeyAct(const QString& word, const QString& action, const db::DbRef& d, QWidget* requester = nullptr);
} // namespace mdProc
