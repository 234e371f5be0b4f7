#pragma once

// A scripted connection that also records, in one order, the statements it runs (each by its first line)
// and the transaction steps, so a test can read what a unit of work did and in which order.

#include "ScriptedConnection.h"

#include <QLatin1Char>
#include <QStringList>

namespace test {

class JournalConnection : public ScriptedConnection {
public:
    QStringList journal;

    // A statement's first line, as the journal holds it
    static QString firstLine(const QString& sql)
    {
        const qsizetype cr = sql.indexOf(QLatin1Char('\r'));
        return cr < 0 ? sql : sql.left(cr);
    }

    db::RecordsetPtr execute(const QString& sql, const db::Params& params = {}, qint64* affected = nullptr) override
    {
        journal << firstLine(sql);
        return ScriptedConnection::execute(sql, params, affected);
    }
    bool beginTrans() override
    {
        journal << QStringLiteral("BEGIN");
        return ScriptedConnection::beginTrans();
    }
    bool commitTrans() override
    {
        journal << QStringLiteral("COMMIT");
        return ScriptedConnection::commitTrans();
    }
    bool rollbackTrans() override
    {
        journal << QStringLiteral("ROLLBACK");
        return ScriptedConnection::rollbackTrans();
    }
};

} // namespace test
