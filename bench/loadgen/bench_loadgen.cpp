// kestrun replaying a SQLite repository of 10,000 statements (lookups, ranges with aggregates, joins; one
// to three binds) against 200,000-row SQLite targets, one target file per process, RUN_CNT 1, with 1, 2, 4
// and 8 processes; against the sqlite3 shell running the same statements with literal binds in one process.
// Prints statements per second (best of ZV_BENCH_RUNS, default 3), the efficiency of N processes against
// N times one, and the time per statement of one process against the shell's.
//   bench_loadgen [statements] [rows] [process counts, e.g. 1,2,4,8]
#include "app/Launcher.h"
#include "db/OdbcConnection.h"
#include "loadgen/KnFiles.h"
#include "repository/RepSchema.h"
#include "Workload.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <cstdio>

namespace {

using bench::kCustomers;
using bench::literal;
using bench::Statement;
using bench::workload;
// Written into every job file and used again in replay to find the statements that belong to this
// run.
const QString kStartId = QStringLiteral("240101-100000");

void die(const QString& what, const db::Connection& c)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(what), qPrintable(c.errDescription()));
    std::exit(2);
}

void buildTarget(const QString& path, int rows)
{
    db::OdbcConnection t;
    if (!t.open("Driver=SQLite3;Database=" + path)) die("target", t);
    // The order matters: the tables are filled before the index is built, and ANALYZE comes last
    // so that its statistics cover the full tables and the index. Order 1 gets customer 7920 (1 +
    // 7919 % 10000), amount 47.29, date 2023-01-02 and status PAID. The region and status names
    // have to match those in workload, or its conditions find nothing.
    for (const QString& s : {
             QStringLiteral("CREATE TABLE CUSTOMERS (ID INTEGER PRIMARY KEY, NAME TEXT, REGION TEXT)"),
             QStringLiteral("CREATE TABLE ORDERS (ID INTEGER PRIMARY KEY, CUST_ID INTEGER, AMOUNT REAL, ODATE TEXT, STATUS TEXT)"),
             QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1) "
                            "INSERT INTO CUSTOMERS SELECT I, 'CUSTOMER ' || I, "
                            "CASE I % 5 WHEN 0 THEN 'NORTH' WHEN 1 THEN 'SOUTH' WHEN 2 THEN 'EAST' WHEN 3 THEN 'WEST' "
                            "ELSE 'CENTRAL' END FROM N").arg(kCustomers),
             QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1) "
                            "INSERT INTO ORDERS SELECT I, 1 + (I * 7919) % %2, ((I * 104729) % 100000) / 100.0, "
                            "DATE('2023-01-01', '+' || (I % 365) || ' days'), "
                            "CASE I % 4 WHEN 0 THEN 'OPEN' WHEN 1 THEN 'PAID' WHEN 2 THEN 'SHIPPED' ELSE 'CLOSED' END FROM N")
                 .arg(rows).arg(kCustomers),
             QStringLiteral("CREATE INDEX ORDERS_CUST ON ORDERS (CUST_ID)"), QStringLiteral("ANALYZE")})
        if (!t.execute(s)) die(s, t);
}

void buildRepository(const QString& path, const QList<Statement>& work)
{
    db::OdbcConnection rep;
    if (!rep.open("Driver=SQLite3;Database=" + path)) die("repository", rep);
    // With a write-ahead log the polling reader in replay and a writing process do not block each
    // other. The mode is stored in the database file, so the copies made from this template keep
    // it.
    if (!rep.execute("PRAGMA journal_mode=WAL")) die("WAL", rep);
    for (const char* t : {repo::tab::Sql, repo::tab::SqlRun, repo::tab::SqlPlan, repo::tab::SqlBind, repo::tab::RpLog}) {
        QStringList cols;
        // The columns get no type, so SQLite applies no affinity and stores each value in the type
        // it was bound with.
        for (const QString& c : repo::columnsOf(QLatin1String(t))) cols << u'"' + c + u'"';
        if (!rep.execute(QStringLiteral("CREATE TABLE main.\"%1\" (%2)").arg(QLatin1String(t), cols.join(", ")))) die(t, rep);
    }
    // The keys a repository has on its own tables
    for (const char* s : {"CREATE UNIQUE INDEX QXM$SQL_PK ON QXM$SQL (CAPTURE_ID)",
                          "CREATE INDEX QXM$SQL_BIND_IX ON QXM$SQL_BIND (CAPTURE_ID, POSITION)",
                          "CREATE INDEX QXM$RP_LOG_IX ON QXM$RP_LOG (START_ID, LG_CNO)"})
        if (!rep.execute(QLatin1String(s))) die(QLatin1String(s), rep);
    // One transaction for all inserts; otherwise SQLite would commit each row on its own, which is
    // far slower.
    rep.beginTrans();
    for (qsizetype i = 0; i < work.size(); ++i) {
        const Statement& s = work[i];
        const QString id = QStringLiteral("s%1").arg(i + 1);
        // The statement number makes the key unique, as the index on CAPTURE_ID demands. The first
        // one is P1:T1:E1:REAL:240101-000000:1:s1:1:0:APP. The bind rows carry the same key, which
        // ties them to their statement.
        const QString cap = QStringLiteral("P1:T1:E1:REAL:240101-000000:1:%1:%2:0:APP").arg(id).arg(i + 1);
        if (!rep.execute("INSERT INTO QXM$SQL (PRJ_NM, TASK_NM, EXEC_NM, TASK_GB, SRC_GB, SNAP_DT, INSTID, SQL_ID, "
                         "PLAN_HASH_VALUE, CNO, DBUSER, AF_DBUSER, CMD, SQL_FULLTEXT, CAPTURE_ID) VALUES "
                         "('P1','T1','E1','ASIS','REAL','240101-000000',1,?,?,0,'APP','APP','select',?,?)",
                         {{"SQL_ID", db::ParamType::Text, id, 0},
                          {"PHV", db::ParamType::Text, QString::number(i + 1), 0},
                          {"SQL", db::ParamType::Text, s.sql, 0},
                          {"CAP", db::ParamType::Text, cap, 0}}))
            die("QXM$SQL", rep);
        // Positions and names count from 1, so the first bind is :B1 at position 1. Values are
        // stored as text even for numbers; the type column tells them apart.
        for (qsizetype b = 0; b < s.binds.size(); ++b)
            if (!rep.execute("INSERT INTO QXM$SQL_BIND (CAPTURE_ID, SNAP_DT, NAME, POSITION, DATATYPE_STRING, "
                             "VALUE_STRING, WAS_CAPTURED) VALUES (?, '240101-000000', ?, ?, ?, ?, 'YES')",
                             {{"CAP", db::ParamType::Text, cap, 0},
                              {"NAME", db::ParamType::Text, QStringLiteral(":B%1").arg(b + 1), 0},
                              {"POS", db::ParamType::Number, int(b + 1), 0},
                              {"TYPE", db::ParamType::Text, s.types[b], 0},
                              {"V", db::ParamType::Text, s.binds[b], 0}}))
                die("QXM$SQL_BIND", rep);
    }
    rep.commitTrans();
    // Moves the log's content into the main file and empties the log. replay copies only the .db
    // file, so rows still in the log would be missing from the copy.
    rep.execute("PRAGMA wal_checkpoint(TRUNCATE)");
}

void writeJobs(const QString& temp, const QString& base, const QString& rep, const QStringList& targets, int procs)
{
    // The replay window's writer with a SQLite form of the workload query.
    const QString colList = "CAPTURE_ID, SQL_ID, PLAN_HASH_VALUE, CNO, DBUSER, AF_DBUSER, CMD, SQL_FULLTEXT, SRC_GB, INSTID, \r\n"
                            "          (SELECT COUNT(*) FROM [USER].QXM$SQL_BIND SB WHERE SB.CAPTURE_ID = T.CAPTURE_ID) BDATA2, "
                            "'' BDATA1, '' EXEC_TYPE, 0 ETM, '' TUNE_BIND, '' REVISE_BIND\r\n";
    // Deals the statements out in turn by the remainder of their row number: with 4 processes,
    // rows 1, 5 and 9 get 0 and row 2 gets 1. Each statement thus falls in exactly one part. arg()
    // does not turn a doubled percent sign into one, hence the replace afterwards. The bracketed
    // names and @PARTNO@ stay in the text as placeholders.
    const QString query = QStringLiteral("SELECT X.* FROM (\r\n  SELECT T.*, (ROW_NUMBER() OVER (ORDER BY CAPTURE_ID) - 1) %% %1 ROWCHK\r\n"
                                         "  FROM (SELECT [COLUMN_LIST] FROM [USER].QXM$SQL T WHERE T.PRJ_NM = 'P1') T) X\r\n"
                                         "WHERE ROWCHK = @PARTNO@").arg(procs).replace("%%", "%");
    // All jobs share one repository, but job n has targets[n - 1] to itself, so targets needs at
    // least procs entries. PART_CNT has to equal the divisor used in the query.
    for (int n = 1; n <= procs; ++n) {
        const QString param =
            "@PRJ_INFO@PRJ_INFO:=P1/T1/E1/TT/TE\r\n@CATEGORY@EXEC:=!@!ETM_EXEC:=!@!BGET_EXEC:=!@!ETM:=!@!BGET:=!@!MAXSQL_CNT:=!@!\r\n"
            "@ADDCON@\r\n@SESPARAM@\r\n@OPTION@NOT_SFU:=Y!@!DML_OK:=N!@!RUN_CNT:=1!@!BIND_VAL2NULL:=Y!@!FETCH_YN:=Y!@!"
            "FETCH_ROW:=50000!@!FETCH_MODE:=CLIENT|50|100!@!SLEEP_TM_SQLRUN:=0!@!RUN_DESC:=bench!@!"
            "START_ID:=" + kStartId + "!@!START_CID:=240101-101000!@!PART_CNT:=" + QString::number(procs) + "!@!PART_BY:=[RANDOM]!@!\r\n"
            "@WARMUP@N\r\n"
            "@DBCON@CN_R:=main::pw::Driver=SQLite3;Database=" + rep + ";Timeout=5000::ORACLE!@!"
            "CN_T:=app::pw::Driver=SQLite3;Database=" + targets[n - 1] + "::0::ORACLE!@!";
        QString err;
        if (!loadgen::writeJobFiles(temp, base, n, loadgen::jobText("ORACLE", query, colList, param), &err)) {
            std::fprintf(stderr, "job file: %s\n", qPrintable(err));
            std::exit(2);
        }
    }
}

struct RunFigures {
    double runSeconds = 0;     // first result recorded to the last
    double wallSeconds = 0;    // start of the processes to the last FINISHED
    // Not the total: only the results recorded after the first poll that saw any, to match the
    // interval of runSeconds.
    qint64 results = 0;
    double targetSeconds = 0;  // the statements' own run times as kestrun measured them, all processes
};

RunFigures replay(const QString& dir, const QString& kestrun, const QString& repTemplate, const QStringList& targets, int procs,
                  int statements)
{
    const QString run = QDir(dir).filePath(QStringLiteral("run%1").arg(procs));
    // Repeated runs with the same process count use the same directory. It is emptied first
    // because QFile::copy does not overwrite an existing file, and a repository left from the last
    // run would already hold results.
    QDir(run).removeRecursively();
    QDir().mkpath(run + "/Temp");
    const QString temp = run + "/Temp";
    const QString rep = run + "/rep.db";
    QFile::copy(repTemplate, rep);
    writeJobs(temp, run, rep, targets, procs);

    db::OdbcConnection watch;
    if (!watch.open("Driver=SQLite3;Database=" + rep)) die("watch", watch);
    // A failed query or an empty result gives -1, which the loops below read as not there yet, so
    // a poll that fails once does not end the run.
    auto count = [&](const QString& sql) {
        auto rs = watch.execute(sql);
        return rs && !rs->eof() ? rs->value(0).toLongLong() : -1;
    };
    RunFigures f;
    QElapsedTimer wall;
    wall.start();
    for (int n = 1; n <= procs; ++n) {
        QString err;
        // The variables are passed to the started process: the directory with its job files, and a
        // Qt platform that needs no display.
        if (!app::launch(kestrun, {QString::number(n), "2"}, loadgen::windowTitle(n, false),
                         {"KESTRUN_TEMP=" + temp, "QT_QPA_PLATFORM=offscreen"}, &err)) {
            std::fprintf(stderr, "start %d: %s\n", n, qPrintable(err));
            std::exit(2);
        }
    }
    // The clock for the rate starts at the first poll that sees a result, which leaves out the
    // start of the processes. Results already there at that moment are subtracted: 40 seen at 1.5
    // s and 10,000 at 6.5 s count as 9,960 in 5 s.
    qint64 firstAt = -1, firstCount = 0;
    // Polled lightly: the newest row number, every 20 ms.
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(20);
        // No rows are deleted during a run, so the highest row id equals the number of rows, and
        // SQLite finds it without scanning the table. COALESCE turns the null of an empty table
        // into 0.
        const qint64 c = count("SELECT COALESCE(MAX(ROWID), 0) FROM QXM$SQL_RUN");
        if (c > 0 && firstAt < 0) {
            firstAt = wall.nsecsElapsed();
            firstCount = c;
        }
        if (c >= statements) {
            f.runSeconds = double(wall.nsecsElapsed() - firstAt) / 1e9;
            f.results = c - firstCount;
            break;
        }
        // Ends the wait when every process has stopped although results are short of the expected
        // number; the checks further down then decide whether the run counts.
        if (count("SELECT COUNT(*) FROM QXM$RP_LOG WHERE STATUS IN ('FINISHED', 'UNLOAD')") >= procs) break;
        if (wall.elapsed() > 600000) {
            std::fprintf(stderr, "%d processes: not done after 10 minutes\n", procs);
            std::exit(2);
        }
    }
    // The last result can be recorded before a process logs its end, so this waits for every
    // FINISHED entry. One UNLOAD entry, or ten minutes since the start, ends the program with code
    // 2.
    while (count("SELECT COUNT(*) FROM QXM$RP_LOG WHERE STATUS = 'FINISHED'") < procs) {
        if (count("SELECT COUNT(*) FROM QXM$RP_LOG WHERE STATUS = 'UNLOAD'") > 0 || wall.elapsed() > 600000) {
            std::fprintf(stderr, "%d processes: a process ended unfinished\n", procs);
            std::exit(2);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(20);
    }
    f.wallSeconds = wall.elapsed() / 1000.0;
    // Both counts must match exactly: each statement marked as a success under this start id, and
    // one run row for each. A failed, missing or repeated statement thus stops the benchmark
    // instead of changing its rate.
    const qint64 good = count("SELECT COUNT(*) FROM QXM$SQL WHERE TOBE_EXEC_RST = 'SUCCESS' AND CLIENT_ID LIKE '" + kStartId + "/%'");
    if (good != statements || count("SELECT COUNT(*) FROM QXM$SQL_RUN") != statements) {
        std::fprintf(stderr, "%d processes: %lld of %d statements recorded as run\n", procs, good, statements);
        std::exit(2);
    }
    {
        auto rs = watch.execute("SELECT SUM(ELAPSED_TIME) FROM QXM$SQL_RUN");
        // The sum is in microseconds and is turned into seconds. It adds up all processes, so it
        // can exceed the wall time when they run side by side.
        f.targetSeconds = rs && !rs->eof() ? rs->value(0).toDouble() / 1e6 : 0;
    }
    // All processes are told to close before any is waited for, so they shut down together. The 20
    // seconds below are one limit for all of them, and each one's files are removed after its
    // wait.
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int statements = args.value(1, "10000").toInt();
    const int rows = args.value(2, "200000").toInt();
    QList<int> counts;
    // split returns at least one part even for an empty text, so the search for the largest count
    // has an element to find. A part that is no number becomes 0.
    for (const QString& s : args.value(3, "1,2,4,8").split(u',')) counts << s.toInt();
    const int runs = qMax(1, qEnvironmentVariableIntValue("ZV_BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("ZV_BENCH_RUNS") : 3);
    const int maxProcs = *std::max_element(counts.begin(), counts.end());

    QTemporaryDir dir;
    // One list feeds both the repository and the shell script, so both sides run the same
    // statements with the same values.
    const QList<Statement> work = workload(statements, rows);
    const QString repTemplate = dir.filePath("rep_template.db");
    buildRepository(repTemplate, work);
    QStringList targets;
    buildTarget(dir.filePath("t1.db"), rows);
    targets << dir.filePath("t1.db");
    // The further targets are file copies of the first, so every process works on identical data.
    // There must be one for each process of the largest count.
    for (int n = 2; n <= maxProcs; ++n) {
        targets << dir.filePath(QStringLiteral("t%1.db").arg(n));
        QFile::copy(targets[0], targets.last());
    }

    // The shell: the same statements with literal binds, output thrown away.
    const QString script = dir.filePath("work.sql");
    {
        // The inner block matters: at its end the stream writes out its buffer and then the file
        // closes, so the script is complete before sqlite3 reads it.
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        QTextStream out(&f);
        out << ".output /dev/null\n";
        for (const Statement& s : work) out << literal(s) << ";\n";
    }
    QString output;
    app::runAndWait("sqlite3", {targets[0], ".read " + script}, 600000, &output);   // warms the file cache
    double bestShell = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        // The script sends query results to /dev/null, so any text that still arrives is taken as
        // an error message and ends the benchmark.
        if (!app::runAndWait("sqlite3", {targets[0], ".read " + script}, 600000, &output) || !output.trimmed().isEmpty()) {
            std::fprintf(stderr, "sqlite3: %s\n", qPrintable(output.left(2000)));
            return 2;
        }
        const double s = t.nsecsElapsed() / 1e9;
        std::printf("sqlite3 shell run %d: %.3f s, %.0f statements/s\n", r + 1, s, statements / s);
        if (bestShell == 0 || s < bestShell) bestShell = s;
    }
    // Output to a pipe or file is buffered; flushing shows the shell's figures before the long
    // replays begin.
    std::fflush(stdout);

    // ZV_BENCH_KESTRUN_BEFORE: another build's kestrun (e.g. a copy of the one before a change), run in
    // turn with this build's under the same load.
    const QString before = qEnvironmentVariable("ZV_BENCH_KESTRUN_BEFORE");
    // Checked before the first replay, so a wrong path does not surface only after a long run.
    if (!before.isEmpty() && !QFileInfo(before).isExecutable()) {
        std::fprintf(stderr, "ZV_BENCH_KESTRUN_BEFORE: %s is not a program\n", qPrintable(before));
        return 2;
    }
    QMap<int, double> best, bestBefore;
    for (int procs : counts) {
        for (int r = 0; r < runs; ++r) {
            for (const QString& which : before.isEmpty() ? QStringList{ZV_KESTRUN_PATH} : QStringList{ZV_KESTRUN_PATH, before}) {
                const bool isBefore = which == before;
                const RunFigures f = replay(dir.path(), which, repTemplate, targets, procs, statements);
                // This rate leaves out start and end of the processes; the one printed from
                // wallSeconds includes them.
                const double rate = f.results / f.runSeconds;
                std::printf("kestrun%s x%d run %d: %.3f s running (%.0f statements/s), %.3f s from start to FINISHED "
                            "(%.0f statements/s), %.0f us per statement on the target\n",
                            isBefore ? " before" : "", procs, r + 1, f.runSeconds, rate, f.wallSeconds, statements / f.wallSeconds,
                            f.targetSeconds * 1e6 / statements);
                std::fflush(stdout);
                QMap<int, double>& b = isBefore ? bestBefore : best;
                // value() gives 0 for a count not seen yet, so the first rate is stored and later
                // ones replace it only when higher.
                b[procs] = qMax(b.value(procs), rate);
            }
        }
    }

    const double shellRate = statements / bestShell;
    std::printf("\ncores: %d\n", QThread::idealThreadCount());
    std::printf("sqlite3 shell best: %.0f statements/s (%.1f us per statement)\n", shellRate, 1e6 / shellRate);
    // Stays 0 when the counts do not include 1; the efficiency and the closing comparison are then
    // left out. With 2,000 statements/s for one process and 6,000 for four, the efficiency is 6000
    // / (4 x 2000) = 0.75.
    const double one = best.value(1);
    for (int procs : counts) {
        const double rate = best[procs];
        std::printf("kestrun x%d best: %.0f statements/s", procs, rate);
        if (one > 0) std::printf(", efficiency %.2f (rate / (%d x rate(1)))", rate / (procs * one), procs);
        std::printf("\n");
    }
    // The other build is measured against its own single process, so its efficiency does not
    // depend on this build's speed.
    const double oneBefore = bestBefore.value(1);
    for (int procs : before.isEmpty() ? QList<int>() : counts) {
        const double rate = bestBefore[procs];
        std::printf("kestrun before x%d best: %.0f statements/s", procs, rate);
        if (oneBefore > 0) std::printf(", efficiency %.2f", rate / (procs * oneBefore));
        // Above 1 means this build is faster than the other at the same process count.
        std::printf(", after / before %.2f\n", best[procs] / rate);
    }
    // Time per statement is the inverse of the rate, so the ratio of times is the shell's rate
    // over kestrun's: 20,000/s against 2,000/s is 50 us against 500 us and prints 10.00.
    if (one > 0)
        std::printf("one process per statement / shell per statement: %.2f (%.1f us / %.1f us)\n", shellRate / one, 1e6 / one,
                    1e6 / shellRate);
    return 0;
}
