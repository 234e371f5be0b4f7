#include "db/ErrorKind.h"

#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <netdb.h>
#endif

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

// psqlODBC gives every failed open as state 08001 with its own number 101 and libpq's text: no SQL state of the
// server's, whatever it said. That text is in two languages: libpq's own words and the C library's in the
// client's (LC_MESSAGES), and what the server said in the server's (lc_messages).
bool isPostgresOpenFailure(const Error& e)
{
    return e.number == 101 && e.sqlState == QLatin1String("08001");
}

// Whether the server was reached and answered: libpq writes a server's error as "<severity>:  <message>", with
// two spaces in every language, and none of its own failures to reach one that way.
bool serverAnswered(const QString& text)
{
    static const QRegularExpression answer(QStringLiteral("\\S:  \\S"));
    return answer.match(text).hasMatch();
}

// The server's answers that mean away for now (cannot_connect_now, too_many_connections, a session ended while
// it began), known in English only: an answer in another language is a refusal, never waited for.
bool isServerAwayAnswer(const QString& text)
{
    for (const char* words : {"the database system is starting up", "the database system is shutting down",
                              "the database system is not yet accepting connections",
                              "the database system is not accepting connections", "the database system is in recovery mode",
                              "too many clients already", "remaining connection slots are reserved", "too many connections for",
                              "terminating connection due to administrator command",
                              "terminating connection because of crash of another server process"})
        if (text.contains(QLatin1String(words), Qt::CaseInsensitive)) return true;
    return false;
}

#ifdef Q_OS_UNIX
// strerror_r gives the text's address (GNU) or 0 once the buffer holds it (POSIX).
[[maybe_unused]] const char* errorText(const char* r, const char*) { return r; }
[[maybe_unused]] const char* errorText(int r, const char* buf) { return r == 0 ? buf : nullptr; }

// The C library's text of an error number in the language the client runs in, as libpq quotes it.
QString systemText(int code)
{
    char buf[256] = {};
    const char* t = errorText(::strerror_r(code, buf, sizeof buf), buf);
    return t ? QString::fromLocal8Bit(t) : QString();
}
#endif

// libpq's own failures to reach a server that mean it is away for now: nobody listening, no route, no answer in
// time, the connection cut. The C library's words count in the client's language; libpq's own words in English
// only, so what cannot be read there (a host name that does not resolve, a password not given) is no wait.
bool isUnreachedServer(const QString& text)
{
#ifdef Q_OS_UNIX
    for (const int code : {ECONNREFUSED, ETIMEDOUT, EHOSTUNREACH, ENETUNREACH, ECONNRESET, ECONNABORTED, ENETDOWN, EHOSTDOWN})
        if (const QString t = systemText(code); !t.isEmpty() && text.contains(t, Qt::CaseInsensitive)) return true;
    if (const QString t = QString::fromLocal8Bit(::gai_strerror(EAI_AGAIN)); !t.isEmpty() && text.contains(t, Qt::CaseInsensitive))
        return true;
#endif
    for (const char* words : {"connection refused", "connection timed out", "no route to host", "network is unreachable",
                              "connection reset by peer", "software caused connection abort", "network is down", "host is down",
                              "temporary failure in name resolution", "is the server running", "timeout expired",
                              "server closed the connection unexpectedly"})
        if (text.contains(QLatin1String(words), Qt::CaseInsensitive)) return true;
    return false;
}

bool isAway(const Error& e)
{
    if (isPostgresOpenFailure(e))
        return serverAnswered(e.description) ? isServerAwayAnswer(e.description) : isUnreachedServer(e.description);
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
