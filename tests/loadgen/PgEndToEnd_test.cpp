// kestrun processes replaying a PostgreSQL repository against a PostgreSQL target through the ODBC
// driver, as two client hosts would: two groups of two processes, each group with its own Temp
// folder, one process killed hard and started again, and the server restarted under them.
#include "app/Launcher.h"
#include "db/OdbcConnection.h"
#include "loadgen/Engine.h"
#include "loadgen/KnFiles.h"
#include "PgCluster.h"
#include "QtPrint.h"
#include "TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Builds a repository of generated statements and a matching target table on one test cluster,
// lets four kestrun processes replay them through kills and restarts, and then checks the
// repository's rows by SQL. SetUp must go in order: cluster and logins, repository tables,
// statements with binds, target rows, the run's start stamp, and last the job files, which carry
// that stamp and both logins. The test steers the processes only through the launcher and follows
// them only through what they write to the repository, read over the shared connection rep. That
// connection breaks when the server restarts, so the reading helpers reconnect and ask again.
constexpr int kParts = 4;
// Should divide evenly by kParts, as the last progress rows are compared with kStatements /
// kParts, here 100 for each process. The value 4 of kParts is also written out as a literal in the
// workload query, in PART_CNT and in the partition check, so these change together.
constexpr int kStatements = 400;
// Rows of the target table, numbered from 1. The ids that shapeOf() picks stay within this range,
// so a lookup finds its row.
constexpr int kRows = 500;

// Statement i of the workload: its text, command and captured binds (type, value). Every one gives
// exactly one row (or changes one) when its binds arrive as captured.
struct Shape {
    QString sql, cmd;
    // In the order of the question marks in sql, and empty for a statement without any. SetUp
    // turns the list index into the 1-based POSITION and the names :B1, :B2.
    QList<QPair<QString, QString>> binds;
};
// The five shapes take turns by i % 5, so 400 statements give 80 of each and 480 binds in all.
Shape shapeOf(int i)
{
    // 37 and 500 share no factor, so the 400 statements get 400 different ids and no two updates
    // touch the same row. For i = 2 this is 1 + 74 = 75, and for i = 14 it is 1 + 518 % 500 = 19.
    const int id = 1 + (i * 37) % kRows;
    // Makes each text unique even where the shape repeats, so a run row that took another
    // statement's text fails the comparison of SQL_FULLTEXT.
    const QString tag = QStringLiteral(" /* %1 */").arg(i);
    switch (i % 5) {
    case 0: return {"SELECT V FROM T WHERE ID = ?" + tag, "select", {{"NUMBER", QString::number(id)}}};
    // A count returns one row whatever it counts, so this shape keeps to the one-row rule without
    // a bind.
    case 1: return {QStringLiteral("SELECT COUNT(*) FROM T WHERE ID <= %1").arg(id) + tag, "select", {}};
    case 2:
        // Both binds must arrive whole to find the row: i = 2 asks for V = 'v75' and N = 75.5,
        // which only row 75 holds.
        return {"SELECT ID FROM T WHERE V = ? AND N = ?" + tag, "select",
                {{"VARCHAR2(20)", QStringLiteral("v%1").arg(id)}, {"NUMBER", QStringLiteral("%1.5").arg(id)}}};
    case 3:
        // DATE binds come in the capture's own format
        return {"SELECT ID FROM T WHERE D = ?" + tag, "select",
                {{"DATE", QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(3600LL * id).toString("MM/dd/yyyy HH:mm:ss")}}};
    default:
        // Changes exactly one row. The new value differs from every 'v' plus ID, so an update that
        // was committed shows in the check of T at the end of the test.
        return {"UPDATE T SET V = ? WHERE ID = ?" + tag, "update", {{"VARCHAR2(20)", "changed"}, {"NUMBER", QString::number(id)}}};
    }
}

// The number is padded to three digits so that the text order of the ids, by which the workload
// query numbers the rows, is also the order of i. Both places take the padded form: i = 7 gives
// s007:007.
QString captureOf(int i) { return QStringLiteral("P1:T1:E1:REAL:240101-000000:1:s%1:%1:0:APP").arg(i, 3, 10, QChar(u'0')); }

class PgEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString why;
        // A failed ASSERT leaves SetUp at once and the test body is then skipped, but TearDown
        // still runs.
        ASSERT_TRUE(cluster.start(&why)) << qPrintable(why);
        repPw = cluster.addLogin("zvrep", &why);
        ASSERT_FALSE(repPw.isEmpty()) << qPrintable(why);
        appPw = cluster.addLogin("app", &why);
        ASSERT_FALSE(appPw.isEmpty()) << qPrintable(why);
        connectWatch();

        // The repository as its set-up scripts create it, in PostgreSQL's types.
        for (const char* script : {"1.1.Capture Table.SQL", "1.3.Logging Object.SQL"}) {
            QFile f(test::sourceDir() + "/Config/1.Setup/" + script);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << script;
            for (const QString& s : test::postgresDdl(QString::fromUtf8(f.readAll()), "ZVREP"))
                ASSERT_TRUE(rep.execute(s)) << qPrintable(s.left(120)) << ": " << qPrintable(rep.errDescription());
        }
        // One transaction for all statements and binds, so the repository never holds a
        // half-loaded workload.
        ASSERT_TRUE(rep.beginTrans());
        for (int i = 1; i <= kStatements; ++i) {
            const Shape s = shapeOf(i);
            // CLIENT_ID is left out and so stays NULL, which marks a statement that no process has
            // recorded yet.
            ASSERT_TRUE(rep.execute("INSERT INTO QXM$SQL (PRJ_NM, TASK_NM, EXEC_NM, TASK_GB, SRC_GB, SNAP_DT, INSTID, SQL_ID, "
                                    "PLAN_HASH_VALUE, CNO, DBUSER, AF_DBUSER, CMD, SQL_FULLTEXT, SQL_LEN, CAPTURE_ID) VALUES "
                                    "('P1','T1','E1','ASIS','REAL','240101-000000',1,?,?,0,'APP','APP',?,?,?,?)",
                                    {{"SQL_ID", db::ParamType::Text, QString("s%1").arg(i, 3, 10, QChar(u'0')), 0},
                                     {"PHV", db::ParamType::Number, i, 0},
                                     {"CMD", db::ParamType::Text, s.cmd, 0},
                                     {"SQL", db::ParamType::LongText, s.sql, 0},
                                     {"LEN", db::ParamType::Number, int(s.sql.size()), 0},
                                     {"CAP", db::ParamType::Text, captureOf(i), 0}}))
                << qPrintable(rep.errDescription());
            for (qsizetype b = 0; b < s.binds.size(); ++b)
                ASSERT_TRUE(rep.execute("INSERT INTO QXM$SQL_BIND (CAPTURE_ID, SNAP_DT, NAME, POSITION, DATATYPE_STRING, "
                                        "VALUE_STRING, WAS_CAPTURED) VALUES (?, '240101-000000', ?, ?, ?, ?, 'YES')",
                                        {{"CAP", db::ParamType::Text, captureOf(i), 0},
                                         {"NAME", db::ParamType::Text, QString(":B%1").arg(b + 1), 0},
                                         {"POS", db::ParamType::Number, int(b + 1), 0},
                                         {"TYPE", db::ParamType::Text, s.binds[b].first, 0},
                                         {"V", db::ParamType::Text, s.binds[b].second, 0}}))
                    << qPrintable(rep.errDescription());
        }
        ASSERT_TRUE(rep.commitTrans());

        db::OdbcConnection t;
        ASSERT_TRUE(t.open(cluster.odbcText() + ";UID=app;PWD=" + appPw)) << qPrintable(t.errDescription());
        ASSERT_TRUE(t.execute("CREATE TABLE T (ID INTEGER PRIMARY KEY, V VARCHAR(20), N NUMERIC, D TIMESTAMP(0))"));
        ASSERT_TRUE(t.execute(QStringLiteral("INSERT INTO T SELECT I, 'v' || I, I + 0.5, TIMESTAMP '2024-01-01 00:00:00' + I * "
                                             "INTERVAL '1 hour' FROM generate_series(1, %1) I").arg(kRows)));

        // The run's identifier is the time of its start, as the replay window fixes it.
        runStart = QDateTime::currentDateTime();
        // Cut to the whole second, so that the stamp and the time it stands for agree.
        runStart = runStart.addMSecs(-runStart.time().msec());
        // Ties the run together: it goes into the query, into START_ID and START_CID, and,
        // followed by a slash and the process number, it is the CLIENT_ID the checks look for. It
        // is also the lower limit for the stamps.
        startId = loadgen::stampOf(runStart);
        // The replay window's writer with a PostgreSQL form of the workload query; a restarted process
        // leaves out what the run has recorded, as "[ NO_RUN ]" does.
        const QString colList = "CAPTURE_ID, SQL_ID, PLAN_HASH_VALUE, CNO, DBUSER, AF_DBUSER, CMD, SQL_FULLTEXT, SRC_GB, INSTID, \r\n"
                                "          (SELECT COUNT(*) FROM [USER].QXM$SQL_BIND SB WHERE SB.CAPTURE_ID = T.CAPTURE_ID) BDATA2, "
                                "'' BDATA1, '' EXEC_TYPE, 0 ETM, '' TUNE_BIND, '' REVISE_BIND\r\n";
        // With nothing recorded yet, statement i gets ROWCHK (i - 1) % 4, so s001 and s005 fall to
        // 0 and s007 to 2. The test for NULL is needed because NOT LIKE on a NULL CLIENT_ID is not
        // true and would drop every statement still to run. The names in brackets and @PARTNO@ are
        // left in the text for the process to fill in.
        const QString query = "SELECT X.* FROM (\r\n  SELECT T.*, (ROW_NUMBER() OVER (ORDER BY CAPTURE_ID) - 1) % 4 ROWCHK\r\n"
                              "  FROM (SELECT [COLUMN_LIST] FROM [USER].QXM$SQL T WHERE T.PRJ_NM = 'P1' "
                              "AND (T.CLIENT_ID IS NULL OR T.CLIENT_ID NOT LIKE '" + startId + "/%')) T) X\r\n"
                              "WHERE ROWCHK = @PARTNO@";
        // The job text is the same for all four processes; only the number and the folders differ.
        for (int n = 1; n <= kParts; ++n) {
            QDir().mkpath(hostTemp(n));
            const QString param =
                "@PRJ_INFO@PRJ_INFO:=P1/T1/E1/TT/TE\r\n@CATEGORY@EXEC:=!@!ETM_EXEC:=!@!BGET_EXEC:=!@!ETM:=!@!BGET:=!@!MAXSQL_CNT:=!@!\r\n"
                "@ADDCON@\r\n@SESPARAM@\r\n@OPTION@NOT_SFU:=Y!@!DML_OK:=Y!@!LONG_DML:=!@!RUN_CNT:=1!@!BIND_VAL2NULL:=Y!@!FETCH_YN:=Y!@!"
                "FETCH_ROW:=50000!@!FETCH_MODE:=CLIENT|50|100!@!SLEEP_TM_SQLRUN:=25!@!"
                "RUN_DESC:=pg!@!START_ID:=" + startId + "!@!START_CID:=" + startId + "!@!PART_CNT:=4!@!PART_BY:=[RANDOM]!@!\r\n"
                "@WARMUP@N\r\n"
                "@DBCON@CN_R:=zvrep::" + repPw + "::" + cluster.odbcText() + "::ORACLE!@!"
                "CN_T:=app::" + appPw + "::" + cluster.odbcText() + "::0::ORACLE!@!";
            ASSERT_TRUE(loadgen::writeJobFiles(hostTemp(n), hostBase(n), n, loadgen::jobText("ORACLE", query, colList, param)));
        }
    }
    // Runs after a failed ASSERT too, and before the fixture's members are destroyed, so processes
    // still running are killed while the server and their folders exist.
    void TearDown() override
    {
        for (int n = 1; n <= kParts; ++n) app::killLaunched(loadgen::windowTitle(n, false));
    }

    // Processes 1 and 2 run on host A, 3 and 4 on host B: each host has its own base and Temp folder.
    QString hostBase(int n) const { return dir.filePath(n <= 2 ? "hostA" : "hostB"); }
    QString hostTemp(int n) const { return hostBase(n) + "/Temp"; }

    // The result of open() is not checked here: a connection that failed shows at the next query,
    // which ask() then repeats.
    void connectWatch()
    {
        rep.close();
        rep.open(cluster.odbcText() + ";UID=zvrep;PWD=" + repPw);
    }
    // A query of the watching test, which may meet the server's restart
    db::RecordsetPtr ask(const QString& sql)
    {
        // Up to 50 tries with 200 ms between them give the server at least 10 s to come back. A
        // statement that is itself wrong goes through the same tries before nullptr comes back.
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (auto rs = rep.execute(sql)) return rs;
            QThread::msleep(200);
            connectWatch();
        }
        return nullptr;
    }
    // Gives -1 when the query failed or had no row. A wait for "at least so many" therefore just
    // goes on while the server is away.
    qint64 number(const QString& sql)
    {
        auto rs = ask(sql);
        return rs && !rs->eof() ? rs->value(0).toLongLong() : -1;
    }
    QStringList column(const QString& sql)
    {
        QStringList out;
        if (auto rs = ask(sql))
            for (rs->moveFirst(); !rs->eof(); rs->moveNext()) out << rs->value(0);
        return out;
    }
    // The window title is the key by which the launcher finds the process again to kill it, close
    // it or read its state. The test's literal "3.Kestrun" has to equal the title made here for n
    // = 3.
    bool start(int n)
    {
        return app::launch(ZV_KESTRUN_PATH, {QString::number(n), "2"}, loadgen::windowTitle(n, false),
                           {"KESTRUN_TEMP=" + hostTemp(n), "QT_QPA_PLATFORM=offscreen", "KESTRUN_LIST_WAIT_MS=30000"});
    }
    qint64 recorded(int n)
    {
        return number("SELECT COUNT(*) FROM QXM$SQL_RUN WHERE CLIENT_ID = '" + startId + "/" + QString::number(n) + "'");
    }
    // The condition is tried before the time is checked, so it runs at least once, and a slow
    // query inside it can carry the wait past ms.
    bool pollUntil(const std::function<bool()>& done, int ms = 120000)
    {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > ms) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(50);
        }
        return true;
    }
    bool allFinished()
    {
        // Only the newest row of each process counts, so a process that started again after an
        // earlier end is not taken for finished. When two rows carry the same SDT, the FINISHED
        // one is put first, since the order within one stamp would otherwise be open.
        return number("SELECT COUNT(*) FROM (SELECT LG_CNO, STATUS, ROW_NUMBER() OVER (PARTITION BY LG_CNO ORDER BY SDT DESC, "
                      "CASE WHEN STATUS = 'FINISHED' THEN 0 ELSE 1 END) CHKNO FROM QXM$RP_LOG WHERE START_ID = '" + startId
                      + "') L WHERE CHKNO = 1 AND STATUS = 'FINISHED'")
               == kParts;
    }

    // Newest progress rows of each process, for a failure's message
    QString progress()
    {
        // COALESCE keeps the line when there is no error text: joining a NULL with || would make
        // the whole line NULL.
        return column("SELECT LG_CNO || ' ' || STATUS || ' ' || SDT || ' ' || CNT || '/' || TOTAL || ' ' || COALESCE(ERRMSG, '') "
                      "FROM (SELECT L.*, ROW_NUMBER() OVER (PARTITION BY LG_CNO ORDER BY SDT DESC) CHKNO FROM QXM$RP_LOG L "
                      "WHERE START_ID = '" + startId + "') L WHERE CHKNO <= 3 ORDER BY LG_CNO, SDT DESC")
            .join("\n");
    }

    // Declared first and so destroyed last: the watching connection and the folder go before the
    // cluster does.
    test::PgCluster cluster;
    QTemporaryDir dir;
    QString repPw, appPw, startId;
    QDateTime runStart;
    db::OdbcConnection rep;
};

TEST_F(PgEndToEnd, TwoHostsKillAndServerRestartRecordEveryStatementOnce)
{
    for (int n = 1; n <= kParts; ++n) ASSERT_TRUE(start(n));

    // Process 3 on host B dies without a word mid-run and is started again.
    ASSERT_TRUE(pollUntil([this] { return recorded(3) >= 10; })) << "process 3 recorded nothing:\n" << qPrintable(progress());
    // At this point at least ten results of process 3 are recorded, out of its share of 100, so
    // the restart has both recorded and open statements to deal with.
    ASSERT_TRUE(app::killLaunched("3.Kestrun"));
    // Waits until the launcher has noticed the death, since the state is read right after and the
    // same title is used again for the restart.
    ASSERT_TRUE(pollUntil([] { return app::launchState("3.Kestrun").kind != app::LaunchState::Running; }, 20000));
    EXPECT_EQ(app::launchState("3.Kestrun").kind, app::LaunchState::Crashed);
    EXPECT_TRUE(QFile::exists(hostTemp(3) + "/3.KN_list.cfg"));
    EXPECT_FALSE(QFile::exists(hostTemp(1) + "/3.KN_list.cfg")) << "host A keeps only its own processes' files";
    // Read between the death and the restart, so the new process adds nothing to it. It only
    // serves the printed figures.
    const qint64 beforeKill = recorded(3);
    ASSERT_TRUE(start(3));

    // The server goes down and comes back while every process is writing.
    ASSERT_TRUE(pollUntil([this] { return number("SELECT COUNT(*) FROM QXM$SQL_RUN") >= kStatements * 2 / 5; }));
    // The wait before this ends at 400 * 2 / 5 = 160 rows or more. The count is read again because
    // the processes go on recording meanwhile.
    const qint64 beforeRestart = number("SELECT COUNT(*) FROM QXM$SQL_RUN");
    QString why;
    ASSERT_TRUE(cluster.restart(&why)) << qPrintable(why);
    // The restart ended the old session of rep, so a fresh one is opened before the next wait
    // begins.
    connectWatch();

    ASSERT_TRUE(pollUntil([this] { return allFinished(); })) << "not all FINISHED:\n" << qPrintable(progress());
    QDateTime runEnd = QDateTime::currentDateTime();
    // Cut to the second and moved on by one, so a stamp made in the second now running still lies
    // inside. An end at 10:00:07.640 gives the limit 10:00:08.
    runEnd = runEnd.addMSecs(-runEnd.time().msec()).addSecs(1);
    const QString endStamp = loadgen::stampOf(runEnd);
    // Only asks the processes to close; the checks of the repository follow at once, and their
    // exits are awaited further down.
    for (int n = 1; n <= kParts; ++n) app::closeLaunched(loadgen::windowTitle(n, false));

    // Every statement once: none lost, none doubled.
    const QStringList lost = column("SELECT S.CAPTURE_ID FROM QXM$SQL S WHERE NOT EXISTS (SELECT 1 FROM QXM$SQL_RUN R "
                                    "WHERE SUBSTR(R.EXEC_ID, 15) = S.CAPTURE_ID) ORDER BY 1");
    // Groups by the part of EXEC_ID from character 15 on, which is the capture id. Two records of
    // one statement are found even when their first 14 characters differ.
    const QStringList doubled = column("SELECT SUBSTR(EXEC_ID, 15) FROM QXM$SQL_RUN GROUP BY SUBSTR(EXEC_ID, 15) "
                                       "HAVING COUNT(*) > 1 ORDER BY 1");
    // The reverse of the first check: a run row whose capture id belongs to no statement of the
    // workload.
    const QStringList stray = column("SELECT EXEC_ID FROM QXM$SQL_RUN R WHERE NOT EXISTS (SELECT 1 FROM QXM$SQL S "
                                     "WHERE S.CAPTURE_ID = SUBSTR(R.EXEC_ID, 15))");
    EXPECT_EQ(lost, QStringList{});
    EXPECT_EQ(doubled, QStringList{});
    EXPECT_EQ(stray, QStringList{});

    // Each statement replayed by the process of its own partition, and the statement row and the run
    // row written together, whole.
    const QStringList wrongPart = column(
        "SELECT S.CAPTURE_ID FROM (SELECT CAPTURE_ID, (ROW_NUMBER() OVER (ORDER BY CAPTURE_ID) - 1) % 4 + 1 PART FROM QXM$SQL) P "
        "JOIN QXM$SQL S ON S.CAPTURE_ID = P.CAPTURE_ID WHERE S.LG_NO IS DISTINCT FROM P.PART "
        "OR S.CLIENT_ID IS DISTINCT FROM '" + startId + "/' || P.PART ORDER BY 1");
    // The expected process is the row number modulo 4 plus 1, so s007 belongs to process 3. IS
    // DISTINCT FROM also reports a NULL, which a plain <> would let through.
    EXPECT_EQ(wrongPart, QStringList{});
    const QStringList notWhole = column(
        "SELECT S.CAPTURE_ID FROM QXM$SQL S LEFT JOIN QXM$SQL_RUN R ON R.EXEC_ID = S.EXEC_ID "
        "WHERE S.TOBE_EXEC_RST IS DISTINCT FROM 'SUCCESS' OR R.EXEC_ID IS NULL OR R.CLIENT_ID IS DISTINCT FROM S.CLIENT_ID "
        "OR R.LG_NO IS DISTINCT FROM S.LG_NO OR R.SNAP_DT IS DISTINCT FROM S.TOBE_EXEC_DT OR R.BF_SQL_ID IS DISTINCT FROM S.SQL_ID "
        "OR R.SQL_FULLTEXT IS DISTINCT FROM S.SQL_FULLTEXT OR R.TASK_GB IS DISTINCT FROM 'TOBE' OR R.TASK_NM IS DISTINCT FROM 'TT' "
        "OR R.EXEC_NM IS DISTINCT FROM 'TE' OR R.BASE_DT IS DISTINCT FROM '" + startId + "' OR R.EXECUTIONS IS DISTINCT FROM 1 "
        "OR R.ELAPSED_TIME IS NULL OR R.ELAPSED_TIME <= 0 OR R.TM_STOP IS DISTINCT FROM '0/0/NA' "
        "OR R.EXEC_DESC IS DISTINCT FROM 'SUCCESS' ORDER BY 1");
    // The left join keeps a statement that has no run row, so it is listed here instead of
    // dropping out of the comparison.
    EXPECT_EQ(notWhole, QStringList{});
    // Binds of every type reached the target as captured: each statement found (or changed) its one row,
    // and the changes were rolled back.
    EXPECT_EQ(column("SELECT EXEC_ID || ' ' || COALESCE(ROWS_PROCESSED::TEXT, 'NULL') FROM QXM$SQL_RUN "
                     "WHERE ROWS_PROCESSED IS DISTINCT FROM 1 ORDER BY 1"),
              QStringList{});
    db::OdbcConnection t;
    ASSERT_TRUE(t.open(cluster.odbcText() + ";UID=app;PWD=" + appPw));
    // Read in a session of its own, which sees only committed changes. One committed update, such
    // as the one of row 149 by statement 4, would make the count 1.
    auto changed = t.execute("SELECT COUNT(*) FROM T WHERE V <> 'v' || ID");
    ASSERT_TRUE(changed && !changed->eof());
    EXPECT_EQ(changed->value(0), "0");

    // Stamps lie within the run's own time.
    const QString inRun = " NOT BETWEEN '" + startId + "' AND '" + endStamp + "'";
    // The word before each stamp tells which of the three tables an outlier came from. Stamps are
    // compared as text, both limits included.
    const QStringList outside = column("SELECT 'run ' || SNAP_DT FROM QXM$SQL_RUN WHERE SNAP_DT" + inRun
                                       + " UNION ALL SELECT 'statement ' || TOBE_EXEC_DT FROM QXM$SQL WHERE TOBE_EXEC_DT" + inRun
                                       + " UNION ALL SELECT 'progress ' || SDT FROM QXM$RP_LOG WHERE SDT" + inRun);
    EXPECT_EQ(outside, QStringList{}) << "run from " << qPrintable(startId) << " to " << qPrintable(endStamp);

    // Every process ends whole: one FINISHED row (its newest, as allFinished() saw) that counts its share
    // and no error.
    const QStringList ends = column("SELECT LG_CNO || ' ' || CNT || '/' || TOTAL || ' ' || ERR || ' ' || EXEERR FROM QXM$RP_LOG "
                                    "WHERE START_ID = '" + startId + "' AND STATUS = 'FINISHED' ORDER BY LG_CNO, SDT");
    QStringList whole;
    // Process 3 must read "3 100/100 0 0" like the others, so the progress of its second life has
    // to count the results from before the kill. A second FINISHED row of a process would make the
    // lists differ in length.
    for (int n = 1; n <= kParts; ++n) whole << QStringLiteral("%1 %2/%2 0 0").arg(n).arg(kStatements / kParts);
    EXPECT_EQ(ends, whole);

    std::printf("[ figures ] statements %d, recorded %lld, lost %lld, doubled %lld, stamps outside the run %lld; "
                "process 3 killed after %lld results, server restarted after %lld\n",
                kStatements, number("SELECT COUNT(*) FROM QXM$SQL_RUN"), qint64(lost.size()), qint64(doubled.size()),
                qint64(outside.size()), beforeKill, beforeRestart);
    // An exit code can be read only once the process is gone, so this waits up to 20 s for the
    // closes requested above.
    ASSERT_TRUE(pollUntil([] {
        for (int n = 1; n <= kParts; ++n)
            if (app::launchState(loadgen::windowTitle(n, false)).kind == app::LaunchState::Running) return false;
        return true;
    }, 20000));
    // Each process, the restarted one included, ended on its close request after FINISHED.
    for (int n = 1; n <= kParts; ++n) {
        const app::LaunchState s = app::launchState(loadgen::windowTitle(n, false));
        // For process 3 this is the state of the restarted process, as its first one ended as
        // Crashed.
        EXPECT_EQ(s.kind, app::LaunchState::Exited) << n;
        EXPECT_EQ(s.exitCode, loadgen::ExitDone) << n;
    }
}

} // namespace
