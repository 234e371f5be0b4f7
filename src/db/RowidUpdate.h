#pragma once

#include "db/Connection.h"

#include <QPair>
#include <QStringList>

namespace db {

// Writing columns of one selected row, as an updatable result did: a keyed UPDATE over ROWID.
using ColumnValues = QList<QPair<QString, QVariant>>;

// "UPDATE <table> SET C1 = ?, C2 = ? WHERE ROWID = ?"; empty (and *err set) when the table (optionally
// owner-qualified) or a column is not a plain identifier, or no column is given.
QString buildRowidUpdate(const QString& table, const QStringList& columns, QString* err = nullptr);

// Runs the update with the values as parameters (text longer than 4000 bytes as long text) and the
// ROWID last. False on failure, the reason in cn.errors().
bool updateByRowid(Connection& cn, const QString& table, const QString& rowid, const ColumnValues& values,
                   qint64* affected = nullptr);

} // namespace db
