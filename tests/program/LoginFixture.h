#pragma once

#include "FakeCredentials.h"
#include "MessageTrap.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"
#include "program/Program.h"
#include "program/frmLogin.h"
#include "program/frmLoginLogic.h"
#include "program/frmMain.h"

#include <QList>
#include <memory>

namespace test {

// Hands out scripted connections that answer the session-fact queries like an 11.2 instance.
struct ConnectionMaker {
    QList<std::shared_ptr<ScriptedConnection>> made;
    bool failOpen = false;
    bool plainOdbc = false;   // no V$ views, no PL/SQL

    db::ConnectionPtr make()
    {
        auto cn = std::make_shared<ScriptedConnection>();
        cn->openFails = failOpen;
        if (plainOdbc) {
            cn->onPattern(QStringLiteral("V\\$|DBMS_|NLS_")).error(1, QStringLiteral("no such table"));
        } else {
            cn->on(login::instanceSql()).rows({"VERSION", "INSTANCE_NUMBER", "INSTANCE_NAME", "HOST_NAME"},
                                              {{"11.2.0.4.0", "2", "orcl2", "dbhost"}});
            cn->on(login::databaseSql()).rows({"DBID", "NAME"}, {{"1234567890", "ORCL"}});
            cn->on(login::sessionSql()).rows({"SID", "SERIAL#", "USER"}, {{"101", "5555", "SCOTT"}});
            cn->on(login::nlsDateFormatSql()).rows({"VALUE"}, {{"YYYY-MM-DD"}});
        }
        made << cn;
        return cn;
    }
    std::function<db::ConnectionPtr()> factory() { return [this] { return make(); }; }
};

// A main window with the login dialog wired as the program wires it, and the dialog at hand.
struct MainWithLogin : frmMain {
    MainWithLogin() { app::wireLogin(*this); }
    frmLogin* login() { return app::loginDialog(*this); }
};

} // namespace test
