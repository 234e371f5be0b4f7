#pragma once

#include "db/Connection.h"

// What a failed statement means for a writer that must not lose its row: wait and try again on the
// same session (locked), open a new session and try again (lost), or give the row up (refused).
namespace db {

enum class ErrorKind { Refused, Locked, Lost };

// A lock or a conflict that passes: Oracle's resource busy and deadlock, SQLite's busy and locked
// database, PostgreSQL's lock timeout, serialization failure, deadlock and cancelled statement.
bool isLockConflict(const Error& e);
// Lost (isConnectionLost), else locked (isLockConflict), else refused.
ErrorKind errorKind(const Error& e);
// The kind of a failure reported as several errors: lost when any one says so, else locked when
// any one does; refused for an empty list, which tells nothing.
ErrorKind errorKind(const QList<Error>& errors);

// Whether a connection that could not be opened is worth opening again later, as a lost session is: its
// server is away for now (not listening, starting up, shutting down, out of sessions, unreachable). A
// login the server refused (a wrong password, a locked or expired account, a missing user or database,
// no entry for the client) and a client that cannot even try (an alias it cannot resolve, a driver it
// cannot load) are not, whatever else the errors say. PostgreSQL's driver gives no state of the server's for a
// failed open, only words in the server's and the client's languages: there a server that answered is away only
// for an answer known to mean so, and one not reached only where the client's words say it is unreachable, so
// that a refused login is never taken for a server away in whatever language it is told.
bool isServerAway(const QList<Error>& errors);

} // namespace db
