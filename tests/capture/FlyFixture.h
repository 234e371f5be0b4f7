#pragma once

#include "capture/OnTheFly.h"
#include "ScriptedConnection.h"

// A scripted repository connection that also logs its transaction steps, so a test reads the whole
// order of what a copy sent.
class LoggedConnection : public test::ScriptedConnection {
public:
    QStringList log;
    db::RecordsetPtr execute(const QString& sql, const db::Params& params = {}, qint64* affected = nullptr) override
    {
        log << sql;
        return ScriptedConnection::execute(sql, params, affected);
    }
    bool executeAsync(const QString& sql, const db::Params& params = {}) override
    {
        log << sql;
        return ScriptedConnection::executeAsync(sql, params);
    }
    bool beginTrans() override { log << "<begin>"; return ScriptedConnection::beginTrans(); }
    bool commitTrans() override { log << "<commit>"; return ScriptedConnection::commitTrans(); }
    bool rollbackTrans() override { log << "<rollback>"; return ScriptedConnection::rollbackTrans(); }
};
