#pragma once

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

Connections& cns();
Connections* setConnections(Connections* c);   // tests; returns the previous set

} // namespace db
