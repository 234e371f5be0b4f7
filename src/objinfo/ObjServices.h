#pragma once

#include "db/Connections.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace objinfo {

// What the object window asks of the libraries above it; empty until they are there.
struct Hooks {
    // Every index of a table with its indexed columns, in a result grid window on that database;
    // requester: the window that asked (none once it went during the run)
    std::function<void(const QString& owner, const QString& table, const db::DbRef& db, QWidget* requester)> showIdxCols;
};
Hooks& hooks();

struct SnapIds {
    bool known = false;
    QString begin, end;
};

// The connection a lookup of d runs on: d's own when named, else the last login
db::ConnectionPtr lookupCn(const db::DbRef& d);
// Opens the login of d: its role's connect action, else the current plan window's choice
void requestLogin(const db::DbRef& d, QWidget* caller);

// Statistics-gathering script of a table, or of an index and its base table, shown in the Log
// Monitor; the defaults are read on d. busy gets the busy pointers when given.
void s_StatsScript(const QString& owner, const QString& name, const QString& kind, const QString& baseTable,
                   const QString& partName, const db::DbRef& d, QWidget* busy = nullptr);

} // namespace objinfo

namespace mdProc {

// The snapshot window: now less 7 days to now plus 1 hour
void s_SetSnapRange(const QDateTime& now = QDateTime::currentDateTime());
// Snapshot ids of the default window on d (mode 1): "" found (ids filled), "NO DATA", or the error
QString f_GetSNapID(int mode, const db::DbRef& d, objinfo::SnapIds* ids = nullptr);
// Tibero snapshot range of thread 0 on d: "" when no row; nullopt otherwise (found or failed)
std::optional<QString> f_GetTBSNapID(const db::DbRef& d, objinfo::SnapIds* ids = nullptr);

// The first column of a query's one row, or of the row the user picks among several. Runs on d's
// connection with params; notFound is shown when nothing comes back.
QString f_SelectOne(const QString& sql, const QString& notFound, const db::DbRef& d, const db::Params& params = {},
                    QWidget* caller = nullptr);

} // namespace mdProc
