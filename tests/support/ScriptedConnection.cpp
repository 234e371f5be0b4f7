#include "ScriptedConnection.h"

#include "db/OdbcConnection.h"
#include "db/OdbcText.h"

#include <QRegularExpression>
#include <QTimer>

namespace test {

ScriptedConnection::ScriptedConnection(QObject* parent) : db::Connection(parent) {}

ScriptedConnection::Rule& ScriptedConnection::on(const QString& exactSql)
{
    Rule r;
    r.exact = exactSql;
    rules_.append(r);
    return rules_.last();
}

ScriptedConnection::Rule& ScriptedConnection::onPattern(const QString& regex)
{
    Rule r;
    r.isPattern = true;
    r.pattern = QRegularExpression(regex, QRegularExpression::DotMatchesEverythingOption);
    rules_.append(r);
    return rules_.last();
}

QStringList ScriptedConnection::sqlTexts() const
{
    QStringList out;
    for (const Sent& s : sent_) out << s.sql;
    return out;
}

bool ScriptedConnection::open(const QString& connectionString)
{
    errors_.clear();
    // Never keep the password, as the real connection does not.
    openedWith_ = db::maskPassword(connectionString);
    if (openFails) {
        errors_.append({openErrNumber, openErrText, {}});
        open_ = false;
        return false;
    }
    open_ = true;
    return true;
}

int ScriptedConnection::state() const
{
    if (!open_) return StateClosed;
    if (executing_) {
        if (pollsLeft_ > 0) --pollsLeft_;
        return StateOpen | StateExecuting;
    }
    return StateOpen;
}

db::RecordsetPtr ScriptedConnection::answer(const QString& sql, const db::Params& params, bool async, qint64* affected)
{
    errors_.clear();
    sent_.append({sql, params, async});
    if (affected) *affected = -1;
    if (!open_) {
        errors_.append({3114, QStringLiteral("ORA-03114: not connected to ORACLE"), QStringLiteral("08003")});
        return nullptr;
    }
    if (lost_) {
        errors_.append({3114, QStringLiteral("ORA-03114: not connected to ORACLE"), {}});
        return nullptr;
    }
    for (Rule& r : rules_) {
        if (r.onceOnly && r.used) continue;
        const bool hit = r.isPattern ? r.pattern.match(sql).hasMatch() : r.exact == sql;
        if (!hit) continue;
        r.used = true;
        if (r.loseConnection) lost_ = true;
        if (r.errNumber != 0 || !r.errText.isEmpty()) {
            errors_.append({r.errNumber, r.errText, r.errState});
            return nullptr;
        }
        if (affected) *affected = r.affectedRows;
        auto rs = std::make_shared<db::Recordset>(r.columns);
        for (const QStringList& row : r.data) {
            rs->beginRow();
            for (const QString& v : row) {
                if (v == nullText()) rs->addNull();
                else rs->addValue(v);
            }
            rs->endRow();
        }
        if (r.columns.isEmpty()) rs->close();
        return rs;
    }
    auto rs = std::make_shared<db::Recordset>();
    rs->close();
    return rs;
}

db::RecordsetPtr ScriptedConnection::execute(const QString& sql, const db::Params& params, qint64* affected)
{
    if (executing_) {
        errors_.clear();
        errors_.append({-1, db::busyText(), {}});
        sent_.append({sql, params, false});
        return nullptr;
    }
    return answer(sql, params, false, affected);
}

bool ScriptedConnection::executeAsync(const QString& sql, const db::Params& params)
{
    if (executing_) {
        errors_.clear();
        errors_.append({-1, db::busyText(), {}});
        return false;
    }
    if (!open_) {
        errors_.clear();
        errors_.append({3114, QStringLiteral("ORA-03114: not connected to ORACLE"), QStringLiteral("08003")});
        return false;
    }
    asyncResult_ = answer(sql, params, true, &asyncAffected_);
    const QList<db::Error> errs = errors_;
    executing_ = true;
    pollsLeft_ = executingPolls_;
    // Each state poll and each event-loop turn counts down; at zero the statement ends.
    auto* timer = new QTimer(this);
    timer->setInterval(0);
    connect(timer, &QTimer::timeout, this, [this, timer, errs] {
        if (pollsLeft_ > 0) --pollsLeft_;
        if (pollsLeft_ > 0) return;
        timer->stop();
        timer->deleteLater();
        errors_ = errs;
        finishAsync();
    });
    timer->start();
    return true;
}

void ScriptedConnection::finishAsync()
{
    executing_ = false;
    pollsLeft_ = 0;
    emit executeComplete();
}

bool ScriptedConnection::beginTrans()
{
    ++trans_;
    return true;
}

bool ScriptedConnection::commitTrans()
{
    if (trans_ == 0) return false;
    --trans_;
    ++commits_;
    return true;
}

bool ScriptedConnection::rollbackTrans()
{
    if (trans_ == 0) {
        errors_.clear();
        errors_.append({-1, QStringLiteral("No transaction is active."), {}});
        return false;
    }
    --trans_;
    ++rollbacks_;
    return true;
}

} // namespace test
