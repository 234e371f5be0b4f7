#include "db/ErrorKind.h"

namespace db {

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

} // namespace db
