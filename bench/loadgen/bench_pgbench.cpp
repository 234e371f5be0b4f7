// kestrun replaying a PostgreSQL repository of 20,000 statements (lookups with one to three binds, ranges
// with aggregates, joins, a little DML) against 200,000-row PostgreSQL targets, with 1, 2, 4 and 8
// processes; against pgbench with the same number of clients (custom scripts, each client its own
// partition), in the same run, on a throwaway cluster of the loopback address: the same statements with
// the same bind values (statements only), and the same statements each followed by the repository writes
// kestrun makes for its result and a commit (same work). Prints statements per second (best of
// ZV_BENCH_RUNS, default 3), the efficiency rate(N) / (N x rate(1)) of each, kestrun's rate against both
// anchors, and where one result's time goes (server time and statements by pg_stat_statements: the target
// statement, the repository writes, the commit). ZV_BENCH_KESTRUN_BEFORE names another build's kestrun,
// run in turn with this build's.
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
    double targetCalls = 0, repoCalls = 0;   // statements the server ran per result (BEGIN, SAVEPOINT, COMMIT included)
    double clientTargetUs = 0;                                              // target time as kestrun measured it
};

struct RunFigures {
    double runSeconds = 0;
    qint64 results = 0;
    Breakdown b;
};

RunFigures replay(Setup& s, const QString& dir, const QString& kestrun, int procs, int statements, int runNo)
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

    db::OdbcConnection watch;
    if (!watch.open(s.repText())) die("watch", watch.errDescription());
    RunFigures f;
    QElapsedTimer wall;
    wall.start();
    for (int n = 1; n <= procs; ++n) {
        QString err;
        if (!app::launch(kestrun, {QString::number(n), "2"}, loadgen::windowTitle(n, false),
                         {"KESTRUN_TEMP=" + temp, "QT_QPA_PLATFORM=offscreen"}, &err))
            die(QStringLiteral("start %1").arg(n), err);
    }
    qint64 firstAt = -1, firstCount = 0;
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(20);
        const qint64 c = count(watch, "SELECT COUNT(*) FROM QXM$SQL_RUN");
        if (c > 0 && firstAt < 0) {
            firstAt = wall.nsecsElapsed();
            firstCount = c;
        }
        if (c >= statements) {
            f.runSeconds = double(wall.nsecsElapsed() - firstAt) / 1e9;
            f.results = c - firstCount;
            break;
        }
        if (count(watch, "SELECT COUNT(*) FROM QXM$RP_LOG WHERE STATUS = 'UNLOAD'") > 0)
            die(QStringLiteral("%1 processes").arg(procs), "a process ended unfinished");
        if (wall.elapsed() > 900000) die(QStringLiteral("%1 processes").arg(procs), "not done after 15 minutes");
    }
    while (count(watch, "SELECT COUNT(DISTINCT LG_CNO) FROM QXM$RP_LOG WHERE STATUS = 'FINISHED'") < procs) {
        if (wall.elapsed() > 900000) die(QStringLiteral("%1 processes").arg(procs), "no FINISHED");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(20);
    }
    if (count(watch, "SELECT COUNT(*) FROM QXM$SQL WHERE TOBE_EXEC_RST = 'SUCCESS'") != statements)
        die(QStringLiteral("%1 processes").arg(procs), "not every statement recorded as run");
    {
        auto rs = watch.execute("SELECT AVG(ELAPSED_TIME) FROM QXM$SQL_RUN");
        f.b.clientTargetUs = rs && !rs->eof() ? rs->value(0).toDouble() : 0;
    }
    // Server time by kind, per result
    db::OdbcConnection admin;
    if (!admin.open(s.cluster.adminOdbcText())) die("admin", admin.errDescription());
    auto serverMs = [&](const QString& where) {
        auto rs = admin.execute("SELECT COALESCE(SUM(S.TOTAL_EXEC_TIME), 0) FROM PG_STAT_STATEMENTS S JOIN PG_ROLES R "
                                "ON R.OID = S.USERID WHERE " + where);
        if (!rs) die("pg_stat_statements", admin.errDescription());
        return rs->eof() ? 0.0 : rs->value(0).toDouble();
    };
    const double per = 1000.0 / statements;
    f.b.targetUs = serverMs("R.ROLNAME = 'app' AND S.QUERY NOT IN ('BEGIN', 'COMMIT', 'ROLLBACK')") * per;
    f.b.repoWriteUs = serverMs("R.ROLNAME = 'zvrep' AND (S.QUERY ILIKE 'UPDATE ZVREP.QXM$SQL %' "
                               "OR S.QUERY ILIKE '%INSERT INTO ZVREP.QXM$SQL_RUN %')") * per;
    f.b.commitUs = serverMs("R.ROLNAME = 'zvrep' AND S.QUERY = 'COMMIT'") * per;
    auto calls = [&](const QString& role) {
        auto rs = admin.execute("SELECT COALESCE(SUM(S.CALLS), 0) FROM PG_STAT_STATEMENTS S JOIN PG_ROLES R ON R.OID = S.USERID "
                                "WHERE R.ROLNAME = '" + role + "'");
        return rs && !rs->eof() ? rs->value(0).toDouble() / statements : 0.0;
    };
    f.b.targetCalls = calls("app");
    f.b.repoCalls = calls("zvrep");
    f.b.otherRepoUs = serverMs("R.ROLNAME = 'zvrep' AND S.QUERY <> 'COMMIT' AND NOT (S.QUERY ILIKE 'UPDATE ZVREP.QXM$SQL %' "
                               "OR S.QUERY ILIKE '%INSERT INTO ZVREP.QXM$SQL_RUN %')") * per;

    for (int n = 1; n <= procs; ++n) app::closeLaunched(loadgen::windowTitle(n, false));
    QElapsedTimer t;
    t.start();
    for (int n = 1; n <= procs; ++n) {
        while (app::launchState(loadgen::windowTitle(n, false)).kind == app::LaunchState::Running && t.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        loadgen::removeRunFiles(temp, run, n);
    }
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

// pgbench doing what a kestrun process does per statement: the statement with its binds (DML rolled
// back), then the result's repository writes as kestrun makes them: the QXM$SQL row updated unless this
// run recorded it, its QXM$SQL_RUN row inserted with the same columns, one commit. Each client takes its
// own partition, as a kestrun process does; the repository is the same cluster's, as in the replay.
QString sameWorkScript(const QList<Statement>& work, int procs, qsizetype from, qsizetype to)
{
    const QString startId = QStringLiteral("240101-120000"), stamp = QStringLiteral("240101-120001");
    QString out;
    for (int k = 0; k < procs; ++k) {
        out += QStringLiteral("\\if :client_id = %1\n").arg(k);
        const QString client = quoted(startId + u'/' + QString::number(k + 1));
        for (qsizetype i = from + k; i < to; i += procs) {
            const Statement& st = work[i];
            const QString statement = pgbenchScript({st}, 1).section(u'\n', 1).section(QStringLiteral("\\endif"), 0, 0);
            out += statement;
            const QString cap = captureOf(int(i + 1)), sqlId = QStringLiteral("s%1").arg(i + 1, 5, 10, QChar(u'0'));
            const QString execId = quoted(stamp + u'=' + cap);
            out += QStringLiteral("BEGIN;\n");
            out += QStringLiteral("UPDATE ZVREP.QXM$SQL SET TOBE_TASK_NM = 'TT', TOBE_EXEC_NM = 'TE', TOBE_EXEC_DT = '%1', "
                                  "TOBE_EXEC_RST = 'SUCCESS', TOBE_EXEC_DESC = NULL, EXEC_ID = %2, EXEC_TYPE = NULL, LG_NO = %3, "
                                  "TM_STOP = '0/0/NA', CLIENT_ID = %4, TMP_VC1 = 'bench', TMP_VC2 = 'NO_PLAN' "
                                  "WHERE CAPTURE_ID = %5 AND (CLIENT_ID IS NULL OR CLIENT_ID NOT LIKE '%6/%');\n")
                       .arg(stamp, execId).arg(k + 1).arg(client, quoted(cap), startId);
            QStringList binds;
            for (qsizetype b = 0; b < st.binds.size(); ++b)
                binds << QStringLiteral("%1/!/:B%1/!/%2/!/%3").arg(b + 1).arg(st.types[b], st.binds[b]);
            const QString runCap = QStringLiteral("P1:TT:TE:REAL:%1:1:%2:%3:0:APP").arg(stamp, sqlId).arg(i + 1);
            const QString sql = quoted(st.sql);
            out += QStringLiteral("INSERT INTO ZVREP.QXM$SQL_RUN (PRJ_NM, TASK_NM, TASK_GB, EXEC_NM, SRC_GB, BASE_DT, SNAP_DT, LAST_UPD, "
                                  "BF_TASK_NM, BF_EXEC_NM, INSTID, SQL_ID, PLAN_HASH_VALUE, CNO, BF_SQL_ID, BF_PLAN_HASH_VALUE, CMD, "
                                  "MODULE, ACTION, DBUSER, BF_DBUSER, SQL_TEXT, SQL_FULLTEXT, SQL_LEN, EXECUTIONS, BUFGETS_PER_EXEC, "
                                  "DISKS_PER_EXEC, ELAPTM_PER_EXEC, CPUTM_PER_EXEC, ROWS_PER_EXEC, ROWS_PROCESSED, CPU_TIME, "
                                  "ELAPSED_TIME, BUFFER_GETS, DISK_READS, PARSE_CALLS, FETCHES, TM_STOP, LG_NO, CLIENT_ID, CAPTURE_ID, "
                                  "EXEC_ID, EXEC_TYPE, EXEC_DESC, TMP_NUM1, TMP_VC1, TMP_VC2) VALUES ('P1', 'TT', 'TOBE', 'TE', "
                                  "'REAL', '%1', '%2', '%2', 'T1', 'E1', '1', '%3', '%4', '0', '%3', '%4', %5, NULL, NULL, 'APP', "
                                  "'APP', %6, %6, %7, 1, 0, 0, 250, 0, 1, 1, 0, 250, 0, 0, 0, 0, '0/0/NA', %8, %9, %10, %11, "
                                  "NULL, 'SUCCESS', %8, %12, 'NO_PLAN');\n")
                       .arg(startId, stamp, sqlId)
                       .arg(i + 1)
                       .arg(quoted(st.cmd), sql)
                       .arg(st.sql.size())
                       .arg(k + 1)
                       .arg(client, quoted(runCap), execId, quoted(binds.join(QStringLiteral("\r\n"))));
            out += QStringLiteral("COMMIT;\n");
        }
        out += QStringLiteral("\\endif\n");
    }
    return out;
}

// Seconds pgbench takes for one transaction per client of the script (its connection time left out).
double pgbenchSeconds(Setup& s, const QString& script, int procs)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& kv : s.cluster.adminEnvironment()) env.insert(kv.section(u'=', 0, 0), kv.section(u'=', 1));
    env.insert("PGUSER", "app");
    env.insert("PGPASSWORD", s.appPw);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(test::PgCluster::binDir() + "/pgbench",
            {"-n", "-M", "extended", "-c", QString::number(procs), "-j", QString::number(procs), "-t", "1", "-f", script});
    const bool done = p.waitForFinished(900000);
    const QString out = QString::fromLocal8Bit(p.readAll());
    if (!done || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        die("pgbench", p.errorString() + u'\n' + out.right(2000));
    const auto m = QRegularExpression(R"(tps = ([0-9.]+) \(without initial connection time\))").match(out);
    if (!m.hasMatch()) die("pgbench output", out.right(2000));
    // -t 1: one transaction per client, each its partition; tps = clients / seconds
    return procs / m.captured(1).toDouble();
}

double pgbenchRate(Setup& s, const QString& script, int procs, int statements)
{
    return statements / pgbenchSeconds(s, script, procs);
}

// pgbench finds the line of each command of a script by counting from the start of the file, which takes
// minutes for a script of 10,000 statements with their repository writes; the same-work scripts are
// therefore blocks of kSameWorkBlock statements, run one after the other, their times added (the
// parsing and connecting of each block are not timed by pgbench).
constexpr qsizetype kSameWorkBlock = 500;

double sameWorkRate(Setup& s, const QStringList& scripts, int procs, int statements)
{
    double seconds = 0;
    for (const QString& script : scripts) seconds += pgbenchSeconds(s, script, procs);
    return statements / seconds;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int statements = args.value(1, "20000").toInt();
    const int rows = args.value(2, "200000").toInt();
    QList<int> counts;
    for (const QString& c : args.value(3, "1,2,4,8").split(u',')) counts << c.toInt();
    const int runs = qMax(1, qEnvironmentVariableIntValue("ZV_BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("ZV_BENCH_RUNS") : 3);

    Setup s;
    QString why;
    // ZV_BENCH_PG_SETTINGS: more postgresql.conf lines, separated by ';', for experiments on where the
    // time goes (e.g. "synchronous_commit = off" shows what the WAL flush of each result's commit costs).
    QStringList settings{"shared_preload_libraries = 'pg_stat_statements'", "max_connections = 200"};
    for (const QString& l : qEnvironmentVariable("ZV_BENCH_PG_SETTINGS").split(u';', Qt::SkipEmptyParts)) settings << l.trimmed();
    if (!s.cluster.start(&why, settings)) die("cluster", why);
    s.repPw = s.cluster.addLogin("zvrep", &why);
    s.appPw = s.cluster.addLogin("app", &why);
    if (s.repPw.isEmpty() || s.appPw.isEmpty() || !s.cluster.exec({"CREATE EXTENSION pg_stat_statements"}, &why)) die("setup", why);
    const QList<Statement> work = bench::workload(statements, rows, 50);
    buildTarget(s, rows);
    buildRepository(s, work);
    // The same-work anchor writes the repository as the target's user.
    if (!s.cluster.exec({"GRANT USAGE ON SCHEMA zvrep TO app", "GRANT SELECT, INSERT, UPDATE ON zvrep.qxm$sql, zvrep.qxm$sql_run TO app"},
                        &why))
        die("grant", why);
    // ZV_BENCH_KESTRUN_BEFORE: another build's kestrun (e.g. a copy of the one before a change), run in
    // turn with this build's, so both are measured on the same cluster under the same load.
    const QString before = qEnvironmentVariable("ZV_BENCH_KESTRUN_BEFORE");
    if (!before.isEmpty() && !QFileInfo(before).isExecutable()) die("ZV_BENCH_KESTRUN_BEFORE", before + " is not a program");
    QTemporaryDir dir;
    std::printf("cluster on 127.0.0.1:%d, %d statements, %d rows, best of %d%s\n", s.cluster.port(), statements, rows, runs,
                qPrintable(settings.size() > 2 ? ", settings: " + settings.mid(2).join("; ") : QString()));
    std::fflush(stdout);

    QMap<int, double> kBest, pBest, wBest, bBest;
    QMap<int, RunFigures> kFig, bFig;
    for (int procs : counts) {
        const QString script = dir.filePath(QStringLiteral("work%1.sql").arg(procs));
        QList<std::pair<QString, QString>> files{{script, pgbenchScript(work, procs)}};
        QStringList sameWork;
        const qsizetype block = qMax<qsizetype>(procs, kSameWorkBlock / procs * procs);
        for (qsizetype from = 0; from < work.size(); from += block) {
            sameWork << dir.filePath(QStringLiteral("same%1_%2.sql").arg(procs).arg(from / block));
            files.append({sameWork.last(), sameWorkScript(work, procs, from, qMin(work.size(), from + block))});
        }
        for (const auto& [file, text] : files) {
            QFile f(file);
            if (!f.open(QIODevice::WriteOnly)) die(file, f.errorString());
            f.write(text.toUtf8());
        }
        for (int r = 0; r < runs; ++r) {
            const double pr = pgbenchRate(s, script, procs, statements);
            resetRepository(s);
            const double wr = sameWorkRate(s, sameWork, procs, statements);
            const RunFigures f = replay(s, dir.path(), ZV_KESTRUN_PATH, procs, statements, r + 1);
            const double kr = f.results / f.runSeconds;
            std::printf("N=%d run %d: pgbench %.0f statements/s, pgbench same work %.0f statements/s, kestrun %.0f statements/s "
                        "(%.3f s running)",
                        procs, r + 1, pr, wr, kr, f.runSeconds);
            if (!before.isEmpty()) {
                const RunFigures b = replay(s, dir.path(), before, procs, statements, r + 1);
                const double br = b.results / b.runSeconds;
                std::printf(", kestrun before %.0f statements/s", br);
                if (br > bBest.value(procs)) {
                    bBest[procs] = br;
                    bFig[procs] = b;
                }
            }
            std::printf("\n");
            std::fflush(stdout);
            pBest[procs] = qMax(pBest.value(procs), pr);
            wBest[procs] = qMax(wBest.value(procs), wr);
            if (kr > kBest.value(procs)) {
                kBest[procs] = kr;
                kFig[procs] = f;
            }
        }
    }

    std::printf("\ncores: %d\n\n", QThread::idealThreadCount());
    auto eff = [](const QMap<int, double>& best, int procs) {
        const double one = best.value(1);
        return one > 0 && best.value(procs) > 0 ? QString::number(best.value(procs) / (procs * one), 'f', 2) : QStringLiteral("-");
    };
    std::printf("| N | kestrun statements/s |%s pgbench statements only | pgbench same work | kestrun / statements only | "
                "kestrun / same work |%s kestrun efficiency |%s pgbench statements-only efficiency | pgbench same-work efficiency |\n",
                before.isEmpty() ? "" : " kestrun before statements/s |", before.isEmpty() ? "" : " before / same work |",
                before.isEmpty() ? "" : " before efficiency |");
    std::printf("| --- | --- |%s --- | --- | --- | --- |%s --- |%s --- | --- |\n", before.isEmpty() ? "" : " --- |",
                before.isEmpty() ? "" : " --- |", before.isEmpty() ? "" : " --- |");
    for (int procs : counts) {
        std::printf("| %d | %.0f |", procs, kBest[procs]);
        if (!before.isEmpty()) std::printf(" %.0f |", bBest[procs]);
        std::printf(" %.0f | %.0f | %.2f | %.2f |", pBest[procs], wBest[procs], kBest[procs] / pBest[procs], kBest[procs] / wBest[procs]);
        if (!before.isEmpty()) std::printf(" %.2f |", bBest[procs] / wBest[procs]);
        std::printf(" %s |", qPrintable(eff(kBest, procs)));
        if (!before.isEmpty()) std::printf(" %s |", qPrintable(eff(bBest, procs)));
        std::printf(" %s | %s |\n", qPrintable(eff(pBest, procs)), qPrintable(eff(wBest, procs)));
    }
    auto breakdown = [&](const char* who, const QMap<int, RunFigures>& figs) {
        std::printf("\nWhere one result's time goes (%s, best run; microseconds per result and process; server time and statements "
                    "from pg_stat_statements):\n\n", who);
        std::printf("| N | per result | target statement as timed by kestrun | target on the server | repository writes on the server "
                    "| commit on the server | other repository statements | rest: round trips, driver, client "
                    "| target statements per result | repository statements per result |\n");
        std::printf("| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |\n");
        for (int procs : counts) {
            const RunFigures& f = figs[procs];
            const double per = procs * f.runSeconds * 1e6 / qMax<qint64>(1, f.results);
            const double rest = per - f.b.clientTargetUs - f.b.repoWriteUs - f.b.commitUs - f.b.otherRepoUs;
            std::printf("| %d | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f | %.2f | %.2f |\n", procs, per, f.b.clientTargetUs,
                        f.b.targetUs, f.b.repoWriteUs, f.b.commitUs, f.b.otherRepoUs, rest, f.b.targetCalls, f.b.repoCalls);
        }
    };
    breakdown("kestrun", kFig);
    if (!before.isEmpty()) breakdown("kestrun before", bFig);
    return 0;
}
