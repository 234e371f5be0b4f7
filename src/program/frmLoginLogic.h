#pragma once

#include "db/ConnectionText.h"

#include <QList>
#include <QPair>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

// The login dialog's plain rules: roles, captions, stored logins, session facts (connection texts in db/).
namespace login {

enum class RoleKind { None, Repository, AsIs, ToBe };
// "R", "R0" ... "R4": repository; "AS"; "TO"; anything else: none
RoleKind roleKind(const QString& role);
QString frameCaption(const QString& role);    // " [ Repository DB ] "
QString dialogCaption(const QString& role);   // " Login to [ Repository DB ]"

// Where the dialog goes beside its caller: right, left, below or above it, the first that fits the
// screen without covering the caller; when none does, the one that covers least.
QPoint besidePosition(const QRect& caller, const QSize& dialog, const QRect& screen);

// Disconnect popup: a value beginning with "R" drops the repository, exactly "AS" the AS-IS and a
// value beginning with "TO" the TO-BE connection; anything else drops nothing.
RoleKind disconnectTarget(const QString& disCnId);

QStringList databaseTypes();                       // "ORACLE", "TIBERO"
QStringList providersFor(const QString& dbType);
// "MS_OLE" for the Microsoft provider, else "ORA_OLE"
QString oraOleMarker(const QString& provider);


struct InputProblem {
    QString message;   // empty when the input can be tried
    QString control;   // objectName of the box to flash
};
InputProblem checkInput(const LoginInput& in);


// Session facts
struct VersionFacts {
    QString major;        // "11" from "11.2.0.4.0"
    QString majorMinor;   // "11.2"; "19" from "19.0.0.0.0"
};
VersionFacts versionFacts(const QString& versionText);
QString instanceSql();    // VERSION, INSTANCE_NUMBER, INSTANCE_NAME, HOST_NAME
QString databaseSql();    // DBID, NAME
QString sessionSql();     // SID, SERIAL#, USER
QString setModuleSql();   // two parameters: module, action
QString nlsDateFormatSql();
// Module and action texts of the session tag (program name, local IP address, MAC address)
QPair<QString, QString> moduleTag(const QString& ip, const QString& mac);
// First non-loopback IPv4 address and its adapter's MAC address
QPair<QString, QString> localIpAndMac();

// Stored login values: per role on the program key, and the named list under "Conn-List".
// Passwords never go here; they go to the credential store under the keys below.
struct StoredLogin {
    QString dbType, provider, user, alias, ip, port, service;
};
StoredLogin fromInput(const LoginInput& in);
void saveRoleValues(const QString& role, const StoredLogin& s);
StoredLogin loadRoleValues(const QString& role);
QString roleSecretKey(const QString& role);

QString connListName(const StoredLogin& s);
void addConnList(const StoredLogin& s);
QList<QPair<QString, StoredLogin>> readConnList();
void deleteConnList(const QString& name);
QString connListSecretKey(const QString& name);

// tnsping could not be started: which program, and the setting that names it.
QString tnspingMissingText(const QString& program);
// Said once in the dialog's status line where no credential store answers.
QString passwordNotRememberedText();

} // namespace login
