// kestrun replaying a PostgreSQL repository of 10,000 statements (lookups with one to three binds, ranges
// with aggregates, joins, a little DML) against 200,000-row PostgreSQL targets, with 1, 2, 4 and 8
// processes; against pgbench with the same number of clients (custom scripts, each client its own
// partition), in the same run, on a throwaway cluster of the loopback address: the same statements each
// followed by the one statement kestrun writes its result with on PostgreSQL (same statements, the
// headline), the statements alone with the same bind values (statements only), and the statements each
// followed by the repository writes as a transaction of an update, an insert and a commit (same work).
// Prints statements per second (best of ZV_BENCH_RUNS, default 3), the efficiency rate(N) / (N x rate(1))
// of each, kestrun's rate against each anchor, where one result's time goes (server time and statements
// by pg_stat_statements) and the calls per result the server logged on the target and the repository.
// ZV_BENCH_KESTRUN_BEFORE names another build's kestrun, run in turn with this build's.
//   bench_pgbench [statements] [rows] [process counts, e.g. 1,2,4,8]
#include "app/Launcher.h"
#include "db/OdbcConnection.h"
#include "loadgen/Engine.h"
#include "loadgen/KnFiles.h"
#include "PgCluster.h"
#include "Workload.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <iterator>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using bench::Statement;

[[noreturn]] void die(const QString& what, const QString& why)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(what), qPrintable(why));
    std::exit(2);
}

QString captureOf(int i) { return QStringLiteral("P1:T1:E1:REAL:240101-000000:1:s%1:%2:0:APP").arg(i, 5, 10, QChar(u'0')).arg(i); }

struct Setup {
    test::PgCluster cluster;
    QString repPw, appPw;
    QString repText() const { return cluster.odbcText() + ";UID=zvrep;PWD=" + repPw; }
};

void buildTarget(Setup& s, int rows)
{
    db::OdbcConnection t;
    if (!t.open(s.cluster.odbcText() + ";UID=app;PWD=" + s.appPw)) die("target", t.errDescription());
    for (const QString& q : {
             QStringLiteral("CREATE TABLE CUSTOMERS (ID INTEGER PRIMARY KEY, NAME VARCHAR(40), REGION VARCHAR(10))"),
             QStringLiteral("CREATE TABLE ORDERS (ID INTEGER PRIMARY KEY, CUST_ID INTEGER, AMOUNT NUMERIC(10,2), ODATE DATE, "
                            "STATUS VARCHAR(10))"),
             QStringLiteral("INSERT INTO CUSTOMERS SELECT I, 'CUSTOMER ' || I, CASE I % 5 WHEN 0 THEN 'NORTH' WHEN 1 THEN 'SOUTH' "
                            "WHEN 2 THEN 'EAST' WHEN 3 THEN 'WEST' ELSE 'CENTRAL' END FROM generate_series(1, %1) I")
                 .arg(bench::kCustomers),
             QStringLiteral("INSERT INTO ORDERS SELECT I, 1 + (I::BIGINT * 7919) % %2, ((I::BIGINT * 104729) % 100000) / 100.0, "
                            "DATE '2023-01-01' + (I % 365), CASE I % 4 WHEN 0 THEN 'OPEN' WHEN 1 THEN 'PAID' WHEN 2 THEN 'SHIPPED' "
                            "ELSE 'CLOSED' END FROM generate_series(1, %1) I")
                 .arg(rows)
                 .arg(bench::kCustomers),
             QStringLiteral("CREATE INDEX ORDERS_CUST ON ORDERS (CUST_ID)"), QStringLiteral("VACUUM ANALYZE")})
        if (!t.execute(q)) die(q, t.errDescription());
}

void buildRepository(Setup& s, const QList<Statement>& work)
{
    db::OdbcConnection rep;
    if (!rep.open(s.repText())) die("repository", rep.errDescription());
    for (const char* script : {"1.1.Capture Table.SQL", "1.3.Logging Object.SQL"}) {
        QFile f(QStringLiteral(ZV_SOURCE_DIR) + "/Config/1.Setup/" + script);
        if (!f.open(QIODevice::ReadOnly)) die(script, f.errorString());
        for (const QString& q : test::postgresDdl(QString::fromUtf8(f.readAll()), "ZVREP"))
            if (!rep.execute(q)) die(q.left(80), rep.errDescription());
    }
    rep.beginTrans();
    for (qsizetype i = 0; i < work.size(); ++i) {
        const Statement& st = work[i];
        const QString cap = captureOf(int(i + 1));
        if (!rep.execute("INSERT INTO QXM$SQL (PRJ_NM, TASK_NM, EXEC_NM, TASK_GB, SRC_GB, SNAP_DT, INSTID, SQL_ID, PLAN_HASH_VALUE, "
                         "CNO, DBUSER, AF_DBUSER, CMD, SQL_FULLTEXT, SQL_LEN, CAPTURE_ID) VALUES "
                         "('P1','T1','E1','ASIS','REAL','240101-000000',1,?,?,0,'APP','APP',?,?,?,?)",
                         {{"SQL_ID", db::ParamType::Text, QString("s%1").arg(i + 1, 5, 10, QChar(u'0')), 0},
                          {"PHV", db::ParamType::Number, int(i + 1), 0},
                          {"CMD", db::ParamType::Text, st.cmd, 0},
                          {"SQL", db::ParamType::LongText, st.sql, 0},
                          {"LEN", db::ParamType::Number, int(st.sql.size()), 0},
                          {"CAP", db::ParamType::Text, cap, 0}}))
            die("QXM$SQL", rep.errDescription());
        for (qsizetype b = 0; b < st.binds.size(); ++b)
            if (!rep.execute("INSERT INTO QXM$SQL_BIND (CAPTURE_ID, SNAP_DT, NAME, POSITION, DATATYPE_STRING, VALUE_STRING, "
                             "WAS_CAPTURED) VALUES (?, '240101-000000', ?, ?, ?, ?, 'YES')",
                             {{"CAP", db::ParamType::Text, cap, 0},
                              {"NAME", db::ParamType::Text, QStringLiteral(":B%1").arg(b + 1), 0},
                              {"POS", db::ParamType::Number, int(b + 1), 0},
                              {"TYPE", db::ParamType::Text, st.types[b], 0},
                              {"V", db::ParamType::Text, st.binds[b], 0}}))
                die("QXM$SQL_BIND", rep.errDescription());
    }
    rep.commitTrans();
    if (!rep.execute("VACUUM ANALYZE")) die("VACUUM", rep.errDescription());
}

// A fresh run: no results, no progress rows, the statements as captured.
void resetRepository(Setup& s)
{
    db::OdbcConnection rep;
    if (!rep.open(s.repText())) die("repository", rep.errDescription());
    for (const char* q : {"TRUNCATE QXM$SQL_RUN, QXM$RP_LOG",
                          "UPDATE QXM$SQL SET TOBE_TASK_NM = NULL, TOBE_EXEC_NM = NULL, TOBE_EXEC_DT = NULL, TOBE_EXEC_RST = NULL, "
                          "TOBE_EXEC_DESC = NULL, EXEC_ID = NULL, EXEC_TYPE = NULL, LG_NO = NULL, TM_STOP = NULL, CLIENT_ID = NULL, "
                          "TMP_VC1 = NULL, TMP_VC2 = NULL",
                          "VACUUM ANALYZE"})
        if (!rep.execute(QLatin1String(q))) die(QLatin1String(q), rep.errDescription());
}

qint64 count(db::OdbcConnection& cn, const QString& sql)
{
    auto rs = cn.execute(sql);
    return rs && !rs->eof() ? rs->value(0).toLongLong() : -1;
}

struct Breakdown {
    double targetUs = 0, repoWriteUs = 0, commitUs = 0, otherRepoUs = 0;   // server time per result
    double targetCalls = 0, repoCalls = 0;   // statements pg_stat_statements counted per result (no DEALLOCATE)
    double clientTargetUs = 0;                                              // target time as kestrun measured it
};

// What the client side costs per result: CPU time (user and system, every thread) and context switches
// (a thread waiting for a socket, another thread or the server, and taken off its CPU).
struct ClientCost {
    double cpuUs = 0, switches = 0;
};

struct RunFigures {
    double runSeconds = 0;     // of the slowest process, as if all had started together
    qint64 results = 0;
    double wholeSeconds = 0;   // from the first result to the last
    double startSpread = 0;    // seconds between the first process's first result and the last one's
    Breakdown b;
    ClientCost client;         // of the kestrun processes, start-up included
};

// CPU time and context switches of the children that ended since before (every thread, those that
// ended before their process included): the kestrun processes of one run, started by this program and
// reaped by its launcher.
ClientCost childrenCostSince(const rusage& before)
{
    rusage after{};
    getrusage(RUSAGE_CHILDREN, &after);
    auto us = [](const timeval& t) { return double(t.tv_sec) * 1e6 + double(t.tv_usec); };
    return {us(after.ru_utime) - us(before.ru_utime) + us(after.ru_stime) - us(before.ru_stime),
            double(after.ru_nvcsw - before.ru_nvcsw + after.ru_nivcsw - before.ru_nivcsw)};
}

// Calls the server received per result, by kind, from its log (log_statement = 'all' for the target's
// and the repository's user during one replay): every statement and every execution of a prepared one,
// DEALLOCATE included, which pg_stat_statements does not count.
struct Calls {
    QMap<QString, qint64> target, repository;
    qint64 results = 0;
};

// The log's lines of one user, by kind: "execute <unnamed>" (parsed and run in one go), "execute named"
// (a prepared statement run), else the statement's first word (a message holding a DEALLOCATE counts as
// one).
void countLogLines(const QString& log, Calls& c)
{
    static const QRegularExpression line(
        R"(^\S+ \S+ \S+ \[\d+\] (\w+) LOG:  (?:statement: (.*)|execute ([^:]+): .*)$)");
    for (const QStringView l : QStringView(log).split(u'\n')) {
        const auto m = line.match(l);
        if (!m.hasMatch()) continue;
        QString kind;
        if (m.capturedLength(3) > 0) {
            kind = m.captured(3) == QLatin1String("<unnamed>") ? QStringLiteral("execute <unnamed>") : QStringLiteral("execute named");
        } else {
            const QString text = m.captured(2).trimmed();
            kind = text.contains(QLatin1String("DEALLOCATE"), Qt::CaseInsensitive) ? QStringLiteral("DEALLOCATE")
                                                                                     : text.section(u' ', 0, 0).toUpper();
        }
        if (m.captured(1) == QLatin1String("app")) ++c.target[kind];
        else if (m.captured(1) == QLatin1String("zvrep")) ++c.repository[kind];
    }
}

QString callsText(const QMap<QString, qint64>& kinds, qint64 results)
{
    qint64 total = 0;
    QStringList parts;
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it) {
        total += it.value();
        parts << QStringLiteral("%1 %2").arg(double(it.value()) / qMax<qint64>(1, results), 0, 'f', 3).arg(it.key());
    }
    return QStringLiteral("%1 | %2").arg(double(total) / qMax<qint64>(1, results), 0, 'f', 2).arg(parts.join(QStringLiteral(", ")));
}

// Server time per result by kind, from pg_stat_statements since its last reset, planning included: the
// target statement (the target's user, not the repository's tables), the repository writes of the result
// (whoever sent them: the anchors write as the target's user), the commit, and kestrun's other repository
// statements (progress rows, captured binds).
Breakdown serverBreakdown(Setup& s, int statements, double clientTargetUs = 0)
{
    db::OdbcConnection admin;
    if (!admin.open(s.cluster.adminOdbcText())) die("admin", admin.errDescription());
    auto sum = [&](const char* what, const QString& where) {
        auto rs = admin.execute(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM PG_STAT_STATEMENTS S JOIN PG_ROLES R "
                                               "ON R.OID = S.USERID WHERE ").arg(QLatin1String(what)) + where);
        if (!rs) die("pg_stat_statements", admin.errDescription());
        return rs->eof() ? 0.0 : rs->value(0).toDouble() / statements;
    };
    const char* const time = "S.TOTAL_EXEC_TIME + S.TOTAL_PLAN_TIME";
    const QString repo = QStringLiteral("S.QUERY ILIKE '%ZVREP.QXM$%'");
    const QString writes = QStringLiteral("(S.QUERY ILIKE 'UPDATE ZVREP.QXM$SQL %' OR S.QUERY ILIKE '%INSERT INTO ZVREP.QXM$SQL_RUN %')");
    const QString target = "R.ROLNAME = 'app' AND NOT " + repo;
    Breakdown b;
    b.clientTargetUs = clientTargetUs;
    b.targetUs = sum(time, target + " AND S.QUERY NOT IN ('BEGIN', 'COMMIT', 'ROLLBACK')") * 1000;
    b.repoWriteUs = sum(time, writes) * 1000;
    b.commitUs = sum(time, "S.QUERY = 'COMMIT'") * 1000;
    b.otherRepoUs = sum(time, "R.ROLNAME = 'zvrep' AND S.QUERY <> 'COMMIT' AND NOT " + writes) * 1000;
    b.targetCalls = sum("S.CALLS", target);
    b.repoCalls = sum("S.CALLS", "R.ROLNAME = 'zvrep' OR " + repo);
    return b;
}

// One replay by kestrun with procs processes. The run's time comes from the repository: each QXM$SQL_RUN
// row takes the server's clock when it is inserted (a column the bench adds), so nothing polls while the
// processes run; the watcher (the cluster's superuser, whose statements no figure counts) only asks every
// 200 ms whether they finished. With calls, the server logs every statement of the target's and the
// repository's user, and the run counts them instead of being timed.
RunFigures replay(Setup& s, const QString& dir, const QString& kestrun, int procs, int statements, int runNo, Calls* calls = nullptr)
{
    resetRepository(s);
    const QString run = QDir(dir).filePath(QStringLiteral("run%1_%2").arg(procs).arg(runNo));
    const QString temp = run + "/Temp";
    QDir().mkpath(temp);
    const QString startId = loadgen::stampOf(QDateTime::currentDateTime());
    const QString colList = "CAPTURE_ID, SQL_ID, PLAN_HASH_VALUE, CNO, DBUSER, AF_DBUSER, CMD, SQL_FULLTEXT, SRC_GB, INSTID, \r\n"
                            "          (SELECT COUNT(*) FROM [USER].QXM$SQL_BIND SB WHERE SB.CAPTURE_ID = T.CAPTURE_ID) BDATA2, "
                            "'' BDATA1, '' EXEC_TYPE, 0 ETM, '' TUNE_BIND, '' REVISE_BIND\r\n";
    const QString query = QStringLiteral("SELECT X.* FROM (\r\n  SELECT T.*, (ROW_NUMBER() OVER (ORDER BY CAPTURE_ID) - 1) %% %1 ROWCHK\r\n"
                                         "  FROM (SELECT [COLUMN_LIST] FROM [USER].QXM$SQL T WHERE T.PRJ_NM = 'P1') T) X\r\n"
                                         "WHERE ROWCHK = @PARTNO@")
                              .arg(procs)
                              .replace("%%", "%");
    for (int n = 1; n <= procs; ++n) {
        const QString param =
            "@PRJ_INFO@PRJ_INFO:=P1/T1/E1/TT/TE\r\n@CATEGORY@EXEC:=!@!ETM_EXEC:=!@!BGET_EXEC:=!@!ETM:=!@!BGET:=!@!MAXSQL_CNT:=!@!\r\n"
            "@ADDCON@\r\n@SESPARAM@\r\n@OPTION@NOT_SFU:=Y!@!DML_OK:=Y!@!LONG_DML:=!@!RUN_CNT:=1!@!BIND_VAL2NULL:=Y!@!FETCH_YN:=Y!@!"
            "FETCH_ROW:=50000!@!FETCH_MODE:=CLIENT|50|100!@!SLEEP_TM_SQLRUN:=0!@!RUN_DESC:=bench!@!"
            "START_ID:=" + startId + "!@!START_CID:=" + startId + "!@!PART_CNT:=" + QString::number(procs) + "!@!PART_BY:=[RANDOM]!@!\r\n"
            "@WARMUP@N\r\n"
            "@DBCON@CN_R:=zvrep::" + s.repPw + "::" + s.cluster.odbcText() + "::ORACLE!@!"
            "CN_T:=app::" + s.appPw + "::" + s.cluster.odbcText() + "::0::ORACLE!@!";
        QString err;
        if (!loadgen::writeJobFiles(temp, run, n, loadgen::jobText("ORACLE", query, colList, param), &err)) die("job file", err);
    }
    QString why;
    if (!s.cluster.exec({"SELECT pg_stat_statements_reset()"}, &why)) die("pg_stat_statements", why);
    const QString logFile = s.cluster.folder() + "/server.log";
    const qint64 logFrom = QFileInfo(logFile).size();
    // Settings of a role reach the sessions that start after them: every kestrun session.
    if (calls && !s.cluster.exec({"ALTER ROLE app SET log_statement = 'all'", "ALTER ROLE zvrep SET log_statement = 'all'"}, &why))
        die("log_statement", why);

    db::OdbcConnection watch;
    if (!watch.open(s.cluster.adminOdbcText())) die("watch", watch.errDescription());
    RunFigures f;
    rusage childrenBefore{};
    getrusage(RUSAGE_CHILDREN, &childrenBefore);
    QElapsedTimer wall;
    wall.start();
    for (int n = 1; n <= procs; ++n) {
        QString err;
        if (!app::launch(kestrun, {QString::number(n), "2"}, loadgen::windowTitle(n, false),
                         {"KESTRUN_TEMP=" + temp, "QT_QPA_PLATFORM=offscreen"}, &err))
            die(QStringLiteral("start %1").arg(n), err);
    }
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(200);
        auto rs = watch.execute("SELECT COUNT(DISTINCT CASE WHEN STATUS = 'FINISHED' THEN LG_CNO END), "
                                "COUNT(CASE WHEN STATUS = 'UNLOAD' THEN 1 END) FROM ZVREP.QXM$RP_LOG");
        if (!rs || rs->eof()) die("watch", watch.errDescription());
        if (rs->value(1).toInt() > 0) die(QStringLiteral("%1 processes").arg(procs), "a process ended unfinished");
        if (rs->value(0).toInt() >= procs) break;
        if (wall.elapsed() > 900000) die(QStringLiteral("%1 processes").arg(procs), "not done after 15 minutes");
    }
    if (calls && !s.cluster.exec({"ALTER ROLE app RESET log_statement", "ALTER ROLE zvrep RESET log_statement"}, &why))
        die("log_statement", why);
    if (count(watch, "SELECT COUNT(*) FROM ZVREP.QXM$SQL WHERE TOBE_EXEC_RST = 'SUCCESS'") != statements
        || count(watch, "SELECT COUNT(*) FROM ZVREP.QXM$SQL_RUN") != statements)
        die(QStringLiteral("%1 processes").arg(procs), "not every statement recorded once");
    {
        // The processes of a run start up to half a second apart (each when it has seen every list
        // fetched, which it asks twice a second); pgbench starts its clients together and stops its clock
        // when the last one ends. The run's time is therefore the slowest process's own, from its first
        // result to its last, with one result's share added for the first.
        auto rs = watch.execute(
            "WITH P AS (SELECT LG_NO, COUNT(*) N, MIN(BENCH_AT) F, MAX(BENCH_AT) L FROM ZVREP.QXM$SQL_RUN GROUP BY LG_NO) "
            "SELECT MAX(EXTRACT(EPOCH FROM L - F) * N / GREATEST(N - 1, 1)), EXTRACT(EPOCH FROM MAX(L) - MIN(F)), "
            "EXTRACT(EPOCH FROM MAX(F) - MIN(F)), (SELECT AVG(ELAPSED_TIME) FROM ZVREP.QXM$SQL_RUN) FROM P");
        if (!rs || rs->eof()) die("run time", watch.errDescription());
        f.results = statements;
        f.runSeconds = rs->value(0).toDouble();
        f.wholeSeconds = rs->value(1).toDouble();
        f.startSpread = rs->value(2).toDouble();
        f.b.clientTargetUs = rs->value(3).toDouble();
    }
    if (calls) {
        QFile log(logFile);
        if (!log.open(QIODevice::ReadOnly) || !log.seek(logFrom)) die("server log", log.errorString());
        countLogLines(QString::fromUtf8(log.readAll()), *calls);
        calls->results = statements;
    }
    f.b = serverBreakdown(s, statements, f.b.clientTargetUs);

    for (int n = 1; n <= procs; ++n) app::closeLaunched(loadgen::windowTitle(n, false));
    QElapsedTimer t;
    t.start();
    for (int n = 1; n <= procs; ++n) {
        while (app::launchState(loadgen::windowTitle(n, false)).kind == app::LaunchState::Running && t.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        loadgen::removeRunFiles(temp, run, n);
    }
    // Every process has ended and been reaped: their whole lives, start-up and close included.
    f.client = childrenCostSince(childrenBefore);
    f.client.cpuUs /= statements;
    f.client.switches /= statements;
    return f;
}

// pgbench's script: each client runs the statements of its own partition once, the numeric binds as
// variables (parameters in the extended protocol), the text binds as literals, DML rolled back.
QString pgbenchScript(const QList<Statement>& work, int procs)
{
    QString out;
    for (int k = 0; k < procs; ++k) {
        out += QStringLiteral("\\if :client_id = %1\n").arg(k);
        for (qsizetype i = k; i < work.size(); i += procs) {
            const Statement& st = work[i];
            QString sql;
            int b = 0;
            for (const QChar c : st.sql) {
                if (c != u'?') {
                    sql += c;
                    continue;
                }
                if (st.types.value(b) == QLatin1String("NUMBER")) {
                    out += QStringLiteral("\\set b%1 %2\n").arg(b + 1).arg(st.binds.value(b));
                    sql += QStringLiteral(":b%1").arg(b + 1);
                } else {
                    sql += u'\'' + QString(st.binds.value(b)).replace(u'\'', QStringLiteral("''")) + u'\'';
                }
                ++b;
            }
            if (st.cmd != QLatin1String("select")) out += QStringLiteral("BEGIN;\n") + sql + QStringLiteral(";\nROLLBACK;\n");
            else out += sql + QStringLiteral(";\n");
        }
        out += QStringLiteral("\\endif\n");
    }
    return out;
}

// A text literal pgbench leaves alone: it reads every ':' followed by a name as a variable, so ':' goes as
// an escape (E'\x3a').
QString quoted(const QString& v)
{
    return QStringLiteral("E'") + QString(v)
                                      .replace(u'\\', QStringLiteral("\\\\"))
                                      .replace(u'\'', QStringLiteral("''"))
                                      .replace(u':', QStringLiteral("\\x3a"))
                                      .replace(u'\r', QStringLiteral("\\r"))
                                      .replace(u'\n', QStringLiteral("\\n"))
           + u'\'';
}

// What a pgbench client sends after each statement for its result.
enum class Writes {
    Transaction,    // kestrun's writes on a repository without a one-statement form: BEGIN, UPDATE, INSERT, COMMIT
    OneStatement,   // kestrun's on PostgreSQL: the update as a data-changing WITH and the insert, in autocommit
};

const char* const kRunColumns = "PRJ_NM, TASK_NM, TASK_GB, EXEC_NM, SRC_GB, BASE_DT, SNAP_DT, LAST_UPD, BF_TASK_NM, BF_EXEC_NM, "
                                "INSTID, SQL_ID, PLAN_HASH_VALUE, CNO, BF_SQL_ID, BF_PLAN_HASH_VALUE, CMD, MODULE, ACTION, DBUSER, "
                                "BF_DBUSER, SQL_TEXT, SQL_FULLTEXT, SQL_LEN, EXECUTIONS, BUFGETS_PER_EXEC, DISKS_PER_EXEC, "
                                "ELAPTM_PER_EXEC, CPUTM_PER_EXEC, ROWS_PER_EXEC, ROWS_PROCESSED, CPU_TIME, ELAPSED_TIME, BUFFER_GETS, "
                                "DISK_READS, PARSE_CALLS, FETCHES, TM_STOP, LG_NO, CLIENT_ID, CAPTURE_ID, EXEC_ID, EXEC_TYPE, "
                                "EXEC_DESC, TMP_NUM1, TMP_VC1, TMP_VC2";
const char* const kSetColumns[] = {"TOBE_TASK_NM", "TOBE_EXEC_NM", "TOBE_EXEC_DT", "TOBE_EXEC_RST", "TOBE_EXEC_DESC", "EXEC_ID",
                                   "EXEC_TYPE", "LG_NO", "TM_STOP", "CLIENT_ID", "TMP_VC1", "TMP_VC2"};
constexpr int kSetCount = int(std::size(kSetColumns));

// The data-changing WITH kestrun records a result with, its values as $1 .. $n: the QXM$SQL row's new
// values, its CAPTURE_ID and the run's LIKE pattern, then the QXM$SQL_RUN row's.
QString oneStatement(int runValues)
{
    QStringList set, values;
    for (int i = 0; i < kSetCount; ++i) set << QStringLiteral("%1 = $%2").arg(QLatin1String(kSetColumns[i])).arg(i + 1);
    for (int i = 0; i < runValues; ++i) values << QStringLiteral("$%1").arg(kSetCount + 3 + i);
    return QStringLiteral("WITH U AS (UPDATE ZVREP.QXM$SQL SET %1 WHERE CAPTURE_ID = $%2 AND (CLIENT_ID IS NULL OR CLIENT_ID NOT LIKE $%3) "
                          "RETURNING 1) INSERT INTO ZVREP.QXM$SQL_RUN (%4) SELECT %5 WHERE EXISTS (SELECT 1 FROM U)")
        .arg(set.join(QStringLiteral(", ")))
        .arg(kSetCount + 1)
        .arg(kSetCount + 2)
        .arg(QLatin1String(kRunColumns), values.join(QStringLiteral(", ")));
}

// pgbench doing what a kestrun process does per statement: the statement with its binds (DML rolled
// back), then the result's repository writes with the same columns and values kestrun writes: the
// QXM$SQL row updated unless this run recorded it, its QXM$SQL_RUN row inserted. Each client takes its
// own partition, as a kestrun process does; the repository is the same cluster's, as in the replay.
// The one-statement form is prepared once per session and executed per result with the result's values,
// as kestrun keeps it prepared (sent with its values as literals, the server would plan the 61-value
// statement anew each time: about four times kestrun's server time for it).
QString anchorScript(const QList<Statement>& work, int procs, qsizetype from, qsizetype to, Writes writes)
{
    const QString startId = QStringLiteral("240101-120000"), stamp = QStringLiteral("240101-120001");
    QString out;
    for (int k = 0; k < procs; ++k) {
        out += QStringLiteral("\\if :client_id = %1\n").arg(k);
        const QString client = quoted(startId + u'/' + QString::number(k + 1));
        bool prepared = false;
        for (qsizetype i = from + k; i < to; i += procs) {
            const Statement& st = work[i];
            const QString statement = pgbenchScript({st}, 1).section(u'\n', 1).section(QStringLiteral("\\endif"), 0, 0);
            out += statement;
            const QString cap = captureOf(int(i + 1)), sqlId = QStringLiteral("s%1").arg(i + 1, 5, 10, QChar(u'0'));
            const QString execId = quoted(stamp + u'=' + cap);
            const QStringList set{QStringLiteral("'TT'"), QStringLiteral("'TE'"), u'\'' + stamp + u'\'', QStringLiteral("'SUCCESS'"),
                                  QStringLiteral("NULL"), execId, QStringLiteral("NULL"), QString::number(k + 1),
                                  QStringLiteral("'0/0/NA'"), client, QStringLiteral("'bench'"), QStringLiteral("'NO_PLAN'")};
            const QString key = quoted(cap), like = u'\'' + startId + QStringLiteral("/%'");
            QStringList binds;
            for (qsizetype b = 0; b < st.binds.size(); ++b)
                binds << QStringLiteral("%1/!/:B%1/!/%2/!/%3").arg(b + 1).arg(st.types[b], st.binds[b]);
            const QString runCap = QStringLiteral("P1:TT:TE:REAL:%1:1:%2:%3:0:APP").arg(stamp, sqlId).arg(i + 1);
            const QString sql = quoted(st.sql);
            const QString values = QStringLiteral("'P1', 'TT', 'TOBE', 'TE', 'REAL', '%1', '%2', '%2', 'T1', 'E1', 1, '%3', %4, 0, "
                                                  "'%3', %4, %5, NULL, NULL, 'APP', 'APP', %6, %6, %7, 1, 0, 0, 250, 0, 1, 1, 0, "
                                                  "250, 0, 0, 0, 0, '0/0/NA', %8, %9, %10, %11, NULL, 'SUCCESS', %8, %12, 'NO_PLAN'")
                                       .arg(startId, stamp, sqlId)
                                       .arg(i + 1)
                                       .arg(quoted(st.cmd), sql)
                                       .arg(st.sql.size())
                                       .arg(k + 1)
                                       .arg(client, quoted(runCap), execId, quoted(binds.join(QStringLiteral("\r\n"))));
            if (writes == Writes::Transaction) {
                QStringList pairs;
                for (int c = 0; c < kSetCount; ++c) pairs << QLatin1String(kSetColumns[c]) + QStringLiteral(" = ") + set[c];
                out += QStringLiteral("BEGIN;\nUPDATE ZVREP.QXM$SQL SET %1 WHERE CAPTURE_ID = %2 AND (CLIENT_ID IS NULL OR CLIENT_ID "
                                      "NOT LIKE %3);\nINSERT INTO ZVREP.QXM$SQL_RUN (%4) VALUES (%5);\nCOMMIT;\n")
                           .arg(pairs.join(QStringLiteral(", ")), key, like, QLatin1String(kRunColumns), values);
                continue;
            }
            if (!prepared) {
                out += QStringLiteral("PREPARE W AS ") + oneStatement(int(QLatin1String(kRunColumns).count(u',')) + 1)
                       + QStringLiteral(";\n");
                prepared = true;
            }
            out += QStringLiteral("EXECUTE W (%1, %2, %3, %4);\n").arg(set.join(QStringLiteral(", ")), key, like, values);
        }
        out += QStringLiteral("\\endif\n");
    }
    return out;
}

// Seconds pgbench takes for one transaction per client of the script (its connection time left out).
// pgbench with the script; its output, and what it cost as a child process (CPU time, context switches).
QString runPgbench(Setup& s, const QStringList& args, bool mustSucceed, ClientCost* cost)
{
    rusage before{};
    getrusage(RUSAGE_CHILDREN, &before);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& kv : s.cluster.adminEnvironment()) env.insert(kv.section(u'=', 0, 0), kv.section(u'=', 1));
    env.insert("PGUSER", "app");
    env.insert("PGPASSWORD", s.appPw);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(test::PgCluster::binDir() + "/pgbench", args);
    const bool done = p.waitForFinished(900000);
    const QString out = QString::fromLocal8Bit(p.readAll());
    if (mustSucceed && (!done || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0))
        die("pgbench", p.errorString() + u'\n' + out.right(2000));
    // pgbench is the one child ended since.
    *cost = childrenCostSince(before);
    return out;
}

// Seconds pgbench takes for one transaction per client of the script (its connection time left out).
// With cost, what its clients cost: the run's CPU time and context switches less those of reading the
// script, which pgbench does before its clock starts (measured by running it once more against a server
// that is not there).
double pgbenchSeconds(Setup& s, const QString& script, int procs, ClientCost* cost = nullptr)
{
    const QStringList args{"-n", "-M", "extended", "-c", QString::number(procs), "-j", QString::number(procs), "-t", "1", "-f", script};
    ClientCost run;
    const QString out = runPgbench(s, args, true, &run);
    const auto m = QRegularExpression(R"(tps = ([0-9.]+) \(without initial connection time\))").match(out);
    if (!m.hasMatch()) die("pgbench output", out.right(2000));
    if (cost) {
        ClientCost read;
        runPgbench(s, args + QStringList{"-h", s.cluster.folder() + "/none", "-p", "1"}, false, &read);
        cost->cpuUs += qMax(0.0, run.cpuUs - read.cpuUs);
        cost->switches += qMax(0.0, run.switches - read.switches);
    }
    // -t 1: one transaction per client, each its partition; tps = clients / seconds
    return procs / m.captured(1).toDouble();
}

double pgbenchRate(Setup& s, const QString& script, int procs, int statements)
{
    return statements / pgbenchSeconds(s, script, procs);
}

// pgbench finds the line of each command of a script by counting from the start of the file, which takes
// minutes for a script of 10,000 statements with their repository writes; the same-statements and
// same-work scripts are therefore blocks of kBlockPerClient statements for each client, run one after the
// other, their times added (the parsing and connecting of each block are not timed by pgbench). Each
// block starts on new sessions, whose first statements find the server's caches cold: the same number of
// statements a client in every block keeps that share alike for every N.
constexpr qsizetype kBlockPerClient = 250;

double blocksRate(Setup& s, const QStringList& scripts, int procs, int statements, ClientCost* cost = nullptr)
{
    double seconds = 0;
    ClientCost c;
    for (const QString& script : scripts) seconds += pgbenchSeconds(s, script, procs, &c);
    if (cost) *cost = {c.cpuUs / statements, c.switches / statements};
    return statements / seconds;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int statements = args.value(1, "10000").toInt();
    const int rows = args.value(2, "200000").toInt();
    QList<int> counts;
    for (const QString& c : args.value(3, "1,2,4,8").split(u',')) counts << c.toInt();
    const int runs = qMax(1, qEnvironmentVariableIntValue("ZV_BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("ZV_BENCH_RUNS") : 3);

    Setup s;
    QString why;
    // ZV_BENCH_PG_SETTINGS: more postgresql.conf lines, separated by ';', for experiments on where the
    // time goes (e.g. "synchronous_commit = off" shows what the WAL flush of each result's commit costs).
    // The log names each line's user, for the count of calls.
    QStringList settings{"shared_preload_libraries = 'pg_stat_statements'", "max_connections = 200", "log_line_prefix = '%m [%p] %u '",
                         "pg_stat_statements.track_planning = on"};
    const qsizetype ownSettings = settings.size();
    for (const QString& l : qEnvironmentVariable("ZV_BENCH_PG_SETTINGS").split(u';', Qt::SkipEmptyParts)) settings << l.trimmed();
    if (!s.cluster.start(&why, settings)) die("cluster", why);
    s.repPw = s.cluster.addLogin("zvrep", &why);
    s.appPw = s.cluster.addLogin("app", &why);
    if (s.repPw.isEmpty() || s.appPw.isEmpty() || !s.cluster.exec({"CREATE EXTENSION pg_stat_statements"}, &why)) die("setup", why);
    const QList<Statement> work = bench::workload(statements, rows, 50);
    buildTarget(s, rows);
    buildRepository(s, work);
    // The anchors write the repository as the target's user; each run row takes the server's clock.
    if (!s.cluster.exec({"GRANT USAGE ON SCHEMA zvrep TO app", "GRANT SELECT, INSERT, UPDATE ON zvrep.qxm$sql, zvrep.qxm$sql_run TO app",
                         "ALTER TABLE zvrep.qxm$sql_run ADD bench_at TIMESTAMPTZ DEFAULT clock_timestamp()"},
                        &why))
        die("grant", why);
    // ZV_BENCH_KESTRUN_BEFORE: another build's kestrun (e.g. a copy of the one before a change), run in
    // turn with this build's, so both are measured on the same cluster under the same load.
    const QString before = qEnvironmentVariable("ZV_BENCH_KESTRUN_BEFORE");
    if (!before.isEmpty() && !QFileInfo(before).isExecutable()) die("ZV_BENCH_KESTRUN_BEFORE", before + " is not a program");
    const bool hasBefore = !before.isEmpty();
    QTemporaryDir dir;
    std::printf("cluster on 127.0.0.1:%d, %d statements, %d rows, best of %d%s\n", s.cluster.port(), statements, rows, runs,
                qPrintable(settings.size() > ownSettings ? ", settings: " + settings.mid(ownSettings).join("; ") : QString()));
    std::fflush(stdout);

    // Rates by N: pgbench statements only, same statements, same work; kestrun; kestrun before
    QMap<int, double> pBest, sBest, wBest, kBest, bBest;
    QMap<int, RunFigures> kFig, bFig;
    QMap<int, Breakdown> sFig;
    QMap<int, ClientCost> sCost;
    for (int procs : counts) {
        const QString script = dir.filePath(QStringLiteral("work%1.sql").arg(procs));
        QList<std::pair<QString, QString>> files{{script, pgbenchScript(work, procs)}};
        QStringList sameStatements, sameWork;
        const qsizetype block = kBlockPerClient * procs;
        for (qsizetype from = 0; from < work.size(); from += block) {
            const qsizetype to = qMin(work.size(), from + block);
            sameStatements << dir.filePath(QStringLiteral("statements%1_%2.sql").arg(procs).arg(from / block));
            files.append({sameStatements.last(), anchorScript(work, procs, from, to, Writes::OneStatement)});
            sameWork << dir.filePath(QStringLiteral("same%1_%2.sql").arg(procs).arg(from / block));
            files.append({sameWork.last(), anchorScript(work, procs, from, to, Writes::Transaction)});
        }
        for (const auto& [file, text] : files) {
            QFile f(file);
            if (!f.open(QIODevice::WriteOnly)) die(file, f.errorString());
            f.write(text.toUtf8());
        }
        for (int r = 0; r < runs; ++r) {
            const double pr = pgbenchRate(s, script, procs, statements);
            resetRepository(s);
            if (!s.cluster.exec({"SELECT pg_stat_statements_reset()"}, &why)) die("pg_stat_statements", why);
            ClientCost sc;
            const double sr = blocksRate(s, sameStatements, procs, statements, r == 0 ? &sc : nullptr);
            const Breakdown sb = serverBreakdown(s, statements);
            if (r == 0) sCost[procs] = sc;
            resetRepository(s);
            const double wr = blocksRate(s, sameWork, procs, statements);
            const RunFigures f = replay(s, dir.path(), ZV_KESTRUN_PATH, procs, statements, r + 1);
            const double kr = f.results / f.runSeconds;
            std::printf("N=%d run %d: pgbench statements only %.0f/s, same statements %.0f/s, same work %.0f/s; kestrun %.0f/s "
                        "(%.3f s slowest process, %.3f s first to last result, start spread %.3f s)",
                        procs, r + 1, pr, sr, wr, kr, f.runSeconds, f.wholeSeconds, f.startSpread);
            if (hasBefore) {
                const RunFigures b = replay(s, dir.path(), before, procs, statements, r + 1);
                const double br = b.results / b.runSeconds;
                std::printf("; kestrun before %.0f/s (%.3f s, %.3f s, %.3f s)", br, b.runSeconds, b.wholeSeconds, b.startSpread);
                if (br > bBest.value(procs)) {
                    bBest[procs] = br;
                    bFig[procs] = b;
                }
            }
            std::printf("\n");
            std::fflush(stdout);
            pBest[procs] = qMax(pBest.value(procs), pr);
            if (sr > sBest.value(procs)) {
                sBest[procs] = sr;
                sFig[procs] = sb;
            }
            wBest[procs] = qMax(wBest.value(procs), wr);
            if (kr > kBest.value(procs)) {
                kBest[procs] = kr;
                kFig[procs] = f;
            }
        }
    }

    // Calls per result as the server logged them, one untimed replay of each build with the fewest processes.
    const int fewest = *std::min_element(counts.begin(), counts.end());
    Calls kCalls, bCalls;
    replay(s, dir.path(), ZV_KESTRUN_PATH, fewest, statements, 0, &kCalls);
    if (hasBefore) replay(s, dir.path(), before, fewest, statements, 0, &bCalls);

    std::printf("\ncores: %d\n\n", QThread::idealThreadCount());
    auto eff = [](const QMap<int, double>& best, int procs) {
        const double one = best.value(1);
        return one > 0 && best.value(procs) > 0 ? best.value(procs) / (procs * one) : -1.0;
    };
    auto effText = [&](const QMap<int, double>& best, int procs) {
        const double e = eff(best, procs);
        return e < 0 ? QStringLiteral("-") : QString::number(e, 'f', 2);
    };
    std::printf("Statements per second (best of %d), kestrun against pgbench sending the same statements (the target statement with "
                "its binds, then the one WITH statement that records its result, in autocommit), with the two other anchors as "
                "context:\n\n", runs);
    std::printf("| N | kestrun |%s pgbench same statements | **kestrun / same statements** |%s pgbench statements only | "
                "kestrun / statements only | pgbench same work | kestrun / same work | kestrun efficiency |%s same-statements "
                "efficiency | statements-only efficiency | same-work efficiency |\n",
                hasBefore ? " kestrun before |" : "", hasBefore ? " before / same statements |" : "",
                hasBefore ? " before efficiency |" : "");
    std::printf("| --- | --- |%s --- | --- |%s --- | --- | --- | --- | --- |%s --- | --- | --- |\n", hasBefore ? " --- |" : "",
                hasBefore ? " --- |" : "", hasBefore ? " --- |" : "");
    for (int procs : counts) {
        std::printf("| %d | %.0f |", procs, kBest[procs]);
        if (hasBefore) std::printf(" %.0f |", bBest[procs]);
        std::printf(" %.0f | **%.2f** |", sBest[procs], kBest[procs] / sBest[procs]);
        if (hasBefore) std::printf(" %.2f |", bBest[procs] / sBest[procs]);
        std::printf(" %.0f | %.2f | %.0f | %.2f | %s |", pBest[procs], kBest[procs] / pBest[procs], wBest[procs],
                    kBest[procs] / wBest[procs], qPrintable(effText(kBest, procs)));
        if (hasBefore) std::printf(" %s |", qPrintable(effText(bBest, procs)));
        std::printf(" %s | %s | %s |\n", qPrintable(effText(sBest, procs)), qPrintable(effText(pBest, procs)),
                    qPrintable(effText(wBest, procs)));
    }
    auto goal = [&](const char* who, const QMap<int, double>& best) {
        QStringList below;
        for (int procs : counts)
            if (best.value(procs) < 0.8 * sBest.value(procs)) below << QString::number(procs);
        const bool ratios = below.isEmpty();
        const QString where = ratios ? QStringLiteral("at least 0.80 of the same-statements anchor at every N")
                                     : QStringLiteral("below 0.80 of the same-statements anchor at N = ") + below.join(QStringLiteral(", "));
        const bool four = counts.contains(4) && counts.contains(1);
        std::printf("%s: %s; efficiency at N = 4 %s against the anchor's %s: %s\n", who, qPrintable(where),
                    four ? qPrintable(effText(best, 4)) : "-",
                    four ? qPrintable(effText(sBest, 4)) : "-",
                    !four ? "not measured" : ratios && eff(best, 4) >= eff(sBest, 4) ? "goal met" : "goal not met");
    };
    std::printf("\n");
    goal("kestrun", kBest);
    if (hasBefore) goal("kestrun before", bBest);

    std::printf("\nWhere one result's time goes (best run; microseconds per result and process; server time, planning included, "
                "and statements from pg_stat_statements, which counts no DEALLOCATE; the rest is round trips, driver and client; client CPU "
                "(microseconds, every thread; kestrun's start-up included, pgbench's reading of its script left out) and context "
                "switches per result from getrusage of the ended processes; pgbench's from its first run):\n\n");
    std::printf("| N | who | per result | target statement as timed by kestrun | target on the server | repository writes on the "
                "server | commit on the server | other repository statements | rest | client CPU | client context switches | "
                "target statements per result | repository statements per result |\n");
    std::printf("| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |\n");
    auto breakdown = [](int procs, const char* who, double per, const Breakdown& b, const ClientCost& c, bool kestrun) {
        const double rest = per - b.targetUs - b.repoWriteUs - b.commitUs - b.otherRepoUs;
        std::printf("| %d | %s | %.0f | %s | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f | %.1f | %.2f | %.2f |\n", procs, who, per,
                    kestrun ? qPrintable(QString::number(b.clientTargetUs, 'f', 0)) : "-", b.targetUs, b.repoWriteUs, b.commitUs,
                    b.otherRepoUs, rest, c.cpuUs, c.switches, b.targetCalls, b.repoCalls);
    };
    auto perResult = [](int procs, const RunFigures& f) { return procs * f.runSeconds * 1e6 / qMax<qint64>(1, f.results); };
    for (int procs : counts) {
        breakdown(procs, "kestrun", perResult(procs, kFig[procs]), kFig[procs].b, kFig[procs].client, true);
        if (hasBefore) breakdown(procs, "kestrun before", perResult(procs, bFig[procs]), bFig[procs].b, bFig[procs].client, true);
        breakdown(procs, "pgbench same statements", procs * 1e6 / sBest[procs], sFig[procs], sCost[procs], false);
    }

    std::printf("\nCalls the server received per result, from its log (log_statement = 'all' for the target's and the repository's "
                "user during one more replay with %d process%s, not timed; \"execute <unnamed>\" is a statement parsed and run in one "
                "go, \"execute named\" a run of a prepared one; pgbench same statements sends 1 target call (3 for the DML rolled "
                "back: BEGIN, the statement, ROLLBACK) and 1 repository call per result):\n\n",
                fewest, fewest == 1 ? "" : "es");
    std::printf("| build | side | calls per result | by kind |\n| --- | --- | --- | --- |\n");
    std::printf("| kestrun | target | %s |\n", qPrintable(callsText(kCalls.target, kCalls.results)));
    std::printf("| kestrun | repository | %s |\n", qPrintable(callsText(kCalls.repository, kCalls.results)));
    if (hasBefore) {
        std::printf("| kestrun before | target | %s |\n", qPrintable(callsText(bCalls.target, bCalls.results)));
        std::printf("| kestrun before | repository | %s |\n", qPrintable(callsText(bCalls.repository, bCalls.results)));
    }
    return 0;
}
