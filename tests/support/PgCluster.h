#pragma once

#include <QString>
#include <QStringList>

namespace test {

// A throwaway PostgreSQL server for one test: initdb in a new temporary folder, the server on a free
// port of the loopback address only, its socket in that folder. A process running as root runs the
// server programs as the unprivileged account "nobody" (the folder is handed to it). The server is
// stopped and the folder removed when the object goes, and by a watcher process when the test
// process dies first; a server this object did not start is never touched. Passwords are generated
// for each run and never printed.
class PgCluster {
public:
    PgCluster() = default;
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    // Creates and starts the cluster; false with the reason in *why. Settings are postgresql.conf lines
    // ("shared_preload_libraries = 'pg_stat_statements'").
    bool start(QString* why, const QStringList& settings = {});
    // Before start(): the server speaks the language of locale ("ko_KR.UTF-8", a locale of this host) as on
    // a host installed in it: lc_messages, and its processes under that locale, so that what it says before a
    // session has its database (a refused login) comes in that language and script too.
    void setLanguage(const QString& locale) { language_ = locale; }
    // pg_ctl restart -m fast: every session ends, the server comes back on the same port.
    bool restart(QString* why);
    // Stops the server and removes the folder; safe to call again.
    void stop();
    bool running() const { return running_; }

    int port() const { return port_; }
    QString folder() const { return dir_; }
    // Folder of initdb, pg_ctl and pgbench: $ZV_PG_BINDIR, the search path, or the newest
    // /usr/lib/postgresql/<version>/bin; empty when PostgreSQL is not installed.
    static QString binDir();
    // Name of the unixODBC driver for PostgreSQL ("PostgreSQL Unicode" from odbc-postgresql).
    static QString odbcDriver();

    // ODBC connection text ("Driver=...;Server=127.0.0.1;Port=...;Database=...") without the user.
    QString odbcText(const QString& database = QStringLiteral("postgres")) const;
    // The same with the cluster's superuser and its password, for setting up.
    QString adminOdbcText(const QString& database = QStringLiteral("postgres")) const;
    QString adminUser() const { return QStringLiteral("zv_admin"); }
    // Runs statements as the superuser, one by one; false with the failed statement's error in *why.
    bool exec(const QStringList& statements, QString* why, const QString& database = QStringLiteral("postgres")) const;
    // A login role with a generated password and a schema of the same name that it owns; the password
    // is returned, empty when it failed.
    QString addLogin(const QString& role, QString* why);
    // Environment for libpq programs (pgbench, psql) as the superuser: PGHOST, PGPORT, PGUSER,
    // PGPASSWORD, PGDATABASE.
    QStringList adminEnvironment() const;

private:
    bool runCtl(const QStringList& args, int timeoutMs, QString* out) const;
    QString serverOptions() const;

    QString dir_, bin_, adminPassword_, language_;
    int port_ = 0;
    bool running_ = false;
    bool asNobody_ = false;
    unsigned uid_ = 0, gid_ = 0;
};

// Oracle DDL of the repository set-up scripts in a PostgreSQL form for owner's schema: VARCHAR2 to
// VARCHAR, NUMBER to NUMERIC, CLOB to TEXT, RAW to BYTEA, DATE to TIMESTAMP(0); names with "#" quoted;
// the tablespace clause, statistics calls and comments left out; an index named in the table's schema.
QStringList postgresDdl(const QString& oracleScript, const QString& owner);

} // namespace test
