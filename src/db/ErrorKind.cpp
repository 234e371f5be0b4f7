#include "db/ErrorKind.h"

namespace db {
namespace {

// Oracle's number of an error: from its own message, or from a test double that gives no ODBC state.
bool isOracle(const Error& e, std::initializer_list<int> numbers)
{
    for (const int n : numbers) {
        if (e.description.startsWith(QStringLiteral("ORA-%1").arg(n, 5, 10, QChar(u'0')))) return true;
        if (e.number == n && (e.sqlState.isEmpty() || e.description.startsWith(QLatin1String("ORA-")))) return true;
    }
    return false;
}

bool isRefusedLogin(const Error& e)
{
    // Invalid authorization (ODBC; PostgreSQL's invalid password), and the driver manager's own failures:
    // no such data source, a driver that cannot be loaded.
    if (e.sqlState.startsWith(QLatin1String("28")) || e.sqlState.startsWith(QLatin1String("IM"))) return true;
    // Wrong user or password, no CREATE SESSION, null password, account locked, password expired, SYS
    // without SYSDBA; an alias that cannot be resolved or is written wrong.
    if (isOracle(e, {1017, 1045, 1005, 28000, 28001, 28009, 12154, 12162})) return true;
    // psqlODBC gives every failed login under 08001 with the server's words; unixODBC its own as 01000.
    const QString t = e.description.toLower();
    for (const char* words : {"authentication failed", "no pg_hba.conf entry", "is not permitted to log in",
                              "permission denied for database", "no password supplied", "can't open lib",
                              "data source name not found"})
        if (t.contains(QLatin1String(words))) return true;
    for (const char* what : {"role \"", "database \"", "user \""})
        if (t.contains(QLatin1String(what)) && t.contains(QLatin1String("does not exist"))) return true;
    return false;
}

bool isAway(const Error& e)
{
    if (isConnectionLost(e)) return true;
    // Timeouts; PostgreSQL out of sessions (too_many_connections)
    for (const char* s : {"HYT00", "HYT01", "53300"})
        if (e.sqlState == QLatin1String(s)) return true;
    // The listener and instance while the database starts, stops or is out of reach: no listener, service or
    // SID not (yet) known, handlers blocked or full, contact lost, timeouts, start-up or shut-down in
    // progress, instance not available.
    return isOracle(e, {12500, 12505, 12514, 12516, 12518, 12519, 12520, 12526, 12527, 12528, 12535, 12537, 12541,
                        12543, 12547, 12560, 12170, 1033, 1034, 1089, 1090});
}

} // namespace

bool isLockConflict(const Error& e)
{
    // Oracle's numbers, from its own message or a test double that gives no ODBC state
    if ((e.number == 54 || e.number == 60 || e.number == 30006)
        && (e.sqlState.isEmpty() || e.description.startsWith(QLatin1String("ORA-"))))
        return true;
    // PostgreSQL: lock_not_available, serialization_failure, deadlock_detected, query_canceled (a
    // statement or lock timeout)
    for (const char* s : {"55P03", "40001", "40P01", "57014"})
        if (e.sqlState == QLatin1String(s)) return true;
    const QString t = e.description.toLower();
    return t.contains(QLatin1String("locked")) || t.contains(QLatin1String("busy"));
}

ErrorKind errorKind(const Error& e)
{
    if (isConnectionLost(e)) return ErrorKind::Lost;
    if (isLockConflict(e)) return ErrorKind::Locked;
    return ErrorKind::Refused;
}

ErrorKind errorKind(const QList<Error>& errors)
{
    ErrorKind k = ErrorKind::Refused;
    for (const Error& e : errors) {
        const ErrorKind x = errorKind(e);
        if (x == ErrorKind::Lost) return x;
        if (x == ErrorKind::Locked) k = x;
    }
    return k;
}

bool isServerAway(const QList<Error>& errors)
{
    bool away = false;
    for (const Error& e : errors) {
        if (isRefusedLogin(e)) return false;
        away = away || isAway(e);
    }
    return away;
}

} // namespace db
