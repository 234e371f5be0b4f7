#pragma once

#include "objinfo/ObjQueries.h"
#include "db/Connections.h"

#include <QList>
#include <QPair>
#include <QString>

// Tibero forms of the object window's queries
namespace mdSQL {

// The template of (kind, name, variant) with its placeholders turned into the driver's bind tokens,
// finished by f_MakeTBSQL. Only the placeholders named in values are filled; objKind picks the form of
// the LOB template. An empty result has been reported to the user.
QString f_GetTBSQL(const QString& kind, const QString& name, int variant,
                   const QList<QPair<QString, QString>>& values, const QString& objKind, const objinfo::QueryCtx& c);

// The template finisher; facts give the instance number and the release. Snapshot-id tokens are
// filled from the Tibero snapshot lookup on d (the last login when none is given); without ids the
// text is emptied rather than run with blanks.
QString f_MakeTBSQL(const QString& text, bool warn, const app::DbFacts& facts, const db::DbRef* d = nullptr);

} // namespace mdSQL
