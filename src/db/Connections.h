#pragma once

#include "app/Globals.h"
#include "db/Connection.h"

namespace db {

// The program-wide connections. Each may be empty at any time (no login yet, or disconnected);
// objInfo and work point at one of the others.
struct Connections {
    ConnectionPtr rep;        // repository, roles R and R0..R4
    ConnectionPtr asis, asisAdm;
    ConnectionPtr tobe, tobeAdm;
    ConnectionPtr objInfo;
    ConnectionPtr lastLogin;
    ConnectionPtr work;
};

// A database a viewer was asked about: its role ("R" repository, "AS", "TO"; empty when the
// caller named none), its connection (may be missing) and its session facts, type included.
struct DbRef {
    QString role;
    ConnectionPtr cn;
    app::DbFacts facts;
    bool named() const { return !role.isEmpty(); }
};

Connections& cns();
// The database of a role as the last logins left it; an unknown role gives an unnamed reference.
DbRef dbOfRole(const QString& role);
Connections* setConnections(Connections* c);   // tests; returns the previous set

} // namespace db
