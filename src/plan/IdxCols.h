#pragma once

#include "app/Globals.h"
#include "db/Connections.h"

#include <QString>

class QWidget;
class frmGrid;

namespace plan {
// Every index of owner.table with its columns in column order; names go in with every ' doubled,
// as the grid window runs the text as it stands.
QString idxColsSql(const QString& owner, const QString& table, const app::DbFacts& facts);
} // namespace plan

namespace mdProc {
// Lists the indexed columns of owner.table in a new result grid window on the database d. Without
// its connection it only opens that database's login. Returns the window when one stays open.
// requester: the window that asked, held while the list runs; once it went, the list goes unseen.
frmGrid* s_ShowIdxCols(const QString& owner, const QString& table, const db::DbRef& d, QWidget* requester = nullptr);
} // namespace mdProc
