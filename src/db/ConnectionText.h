#pragma once

#include <QString>

class QWidget;

// Connection texts as the login dialog writes them, and the lost-connection rule. Every window that
// opens a connection of its own (capture source, replay targets, the load generator) builds the same text.
namespace login {

QString odbcProvider();                            // "ODBC": a plain ODBC data source named in the alias box

struct LoginInput {
    QString dbType, provider, user, password, alias, ip, port, service;
};
// Values as the dialog uses them: every field but the password trimmed.
LoginInput trimmed(LoginInput in);

// The alias, or ip:port/service when no alias is given; "(LOCAL)" means the client's default database.
QString dataSource(const LoginInput& in);
// "Provider=..;Data Source=..;User ID=..;Password=..;" or, for ODBC, "DSN=..;UID=..;PWD=..;"
QString connectionText(const LoginInput& in);
// The same text with the password replaced by "****"; safe to show.
QString maskPassword(const QString& connectionText);
// user + "@" + data source, as the status boxes show a login
QString statusText(const LoginInput& in);

// The repository login, kept while the program runs (the password as the last login keeps it), so
// that work needing a repository connection of its own (the on-the-fly copy) opens the same database.
void rememberRepositoryLogin(const LoginInput& in);
bool repositoryLogin(LoginInput* out);   // false before the first repository login

// A statement failed with a lost connection (ORA-03113/03114/03135, ODBC state 08...) or found no
// connection: the login dialog of the role opens and the caller stops.
bool isLostConnection(qint64 number, const QString& text, const QString& sqlState = {});
bool s_CheckLost(const QString& role, QWidget* caller, bool missing, qint64 number = 0,
                 const QString& text = {}, const QString& sqlState = {});

} // namespace login
