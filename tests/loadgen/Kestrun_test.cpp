// The kestrun command line: its usage, nothing written without a job, and a job run where there is no
// display.
#include "loadgen/Engine.h"
#include "loadgen/RunState.h"
#include "QtPrint.h"
#include "SqliteJob.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

struct Ran {
    int code = -1;
    QString out, err;
};

Ran kestrun(const QStringList& args, const QString& temp, bool display)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KESTRUN_TEMP", temp);
    if (display) {
        env.insert("QT_QPA_PLATFORM", "offscreen");
    } else {
        for (const char* v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(v);
    }
    p.setProcessEnvironment(env);
    p.start(ZV_KESTRUN_PATH, args);
    if (!p.waitForFinished(20000)) p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

QStringList files(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::NoDotAndDotDot); }

} // namespace

TEST(Kestrun, HelpExplainsTheCommandLineAndExitsZero)
{
    QTemporaryDir temp;
    // The usage needs no display.
    const Ran r = kestrun({"--help"}, temp.path(), false);
    EXPECT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_EQ(r.err, "");
    for (const char* part : {"usage: kestrun <n> <mode>", "the process number: partition 1 to N", "\"<n>.Kestrun\"",
                             "\"<n>.Kestrun(SA)\"", "0  stand-alone run", "1  waits for the command file <n>.KN_cmd.cfg",
                             "2  connects and runs at once", "the job file <n>.KN.cfg", "KESTRUN_TEMP",
                             "the Temp folder beside the program", "Exit codes:", "  0  the run ended with FINISHED",
                             "  1  bad command line", "  2  stopped", "  3  the target database", "  4  the repository",
                             "Where no display can be opened (a host without a desktop) the job runs without a window",
                             "after CONNECT:Y it runs once its command file says RUN:Y"})
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(part))) << part;
    EXPECT_EQ(files(temp.path()), QStringList{});
}

// A wrong command line is told with the usage also where there is no display to open a window on.
TEST(Kestrun, BadCommandLineGetsTheUsageWithoutADisplay)
{
    QTemporaryDir temp;
    const QStringList cases[] = {{}, {"1"}, {"1", "3"}, {"x", "2"}, {"-1", "2"}, {"1", "2", "3"}};
    for (const QStringList& args : cases) {
        const Ran r = kestrun(args, temp.path(), false);
        EXPECT_EQ(r.code, 1) << qPrintable(args.join(' ')) << qPrintable(r.err);
        EXPECT_TRUE(r.err.startsWith("usage: kestrun <n> <mode>\n")) << qPrintable(r.err);
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(files(temp.path()), QStringList{});
}

TEST(Kestrun, WithoutAJobNothingIsWritten)
{
    QTemporaryDir temp;
    // A state file that belongs to a process of another run stays as it is.
    QFile state(temp.filePath("1.KN_state.cfg"));
    ASSERT_TRUE(state.open(QIODevice::WriteOnly));
    state.write("EXIT:=4\r\nSTART_ID:=x\r\nREASON:=theirs\r\n");
    state.close();
    const struct { QStringList args; const char* err; } cases[] = {
        {{}, "usage: kestrun <n> <mode>"},
        {{"1"}, "usage: kestrun <n> <mode>"},
        {{"1", "3"}, "usage: kestrun <n> <mode>"},
        {{"x", "2"}, "usage: kestrun <n> <mode>"},
        {{"1", "2"}, "kestrun: no job file "},
    };
    for (const auto& c : cases) {
        const Ran r = kestrun(c.args, temp.path(), true);
        EXPECT_EQ(r.code, 1) << qPrintable(c.args.join(' '));
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << qPrintable(r.err);
        EXPECT_EQ(files(temp.path()), QStringList{"1.KN_state.cfg"}) << qPrintable(c.args.join(' '));
    }
    ASSERT_TRUE(state.open(QIODevice::ReadOnly));
    EXPECT_EQ(state.readAll(), "EXIT:=4\r\nSTART_ID:=x\r\nREASON:=theirs\r\n");
}

// A well-formed command line whose job is missing or refused ends with its reason and exit code 1 where
// there is no display as well, as the usage says; a refused job leaves its reason in the state file.
TEST(Kestrun, AMissingOrRefusedJobEndsWithExitOneWithoutADisplay)
{
    const struct {
        const char* name;
        QByteArray job;   // empty: no job file
        const char* err;
        const char* reason;   // in the state file; empty: none written
    } cases[] = {
        {"missing", {}, "kestrun: no job file ", ""},
        {"too short", "DBTYPE:=ORACLE\r\nINTERVAL:=0\r\n", "kestrun: The job file has fewer than 8 lines.",
         "REASON:=The job file has fewer than 8 lines."},
        {"no run identifier",
         "DBTYPE:=ORACLE\r\nINTERVAL:=0\r\nSHOW_YN:=Y\r\nCMD:=CONNECT\r\nCOL_LIST:=*\r\nQUERY:=SELECT 1\r\nLOGMODE:=1\r\n"
         "@PRJ_INFO@PRJ_INFO:=P1/T1/E1/TT/TE\r\n@OPTION@PART_CNT:=1!@!\r\n",
         "kestrun: START_ID is empty in the parameter text", "REASON:=START_ID is empty in the parameter text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir temp;
        if (!c.job.isEmpty()) {
            QFile job(temp.filePath("1.KN.cfg"));
            ASSERT_TRUE(job.open(QIODevice::WriteOnly));
            job.write(c.job);
        }
        const Ran r = kestrun({"1", "2"}, temp.path(), false);
        EXPECT_EQ(r.code, 1) << qPrintable(r.err);
        EXPECT_TRUE(r.err.startsWith(QString::fromUtf8(c.err))) << qPrintable(r.err);
        EXPECT_EQ(r.out, "");
        QFile state(temp.filePath("1.KN_state.cfg"));
        if (*c.reason) {
            ASSERT_TRUE(state.open(QIODevice::ReadOnly));
            const QString text = QString::fromLocal8Bit(state.readAll());
            EXPECT_TRUE(text.contains("EXIT:=1\r\n")) << qPrintable(text);
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.reason))) << qPrintable(text);
        } else {
            EXPECT_FALSE(state.exists());
        }
    }
}

// On a host without a display a complete job runs without a window: the same run, rows, state file and exit
// codes as with one, the process ending with the run where a window would stay until closed. A close
// request (SIGTERM) stops it as it stops a window's run; after CONNECT:Y the command file's RUN:Y starts it.
TEST(Kestrun, AJobRunsWithoutADisplay)
{
    const QString endless = "WITH RECURSIVE C(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM C WHERE I < 2000000000) SELECT COUNT(*) FROM C";
    const struct {
        const char* name;
        QList<test::SqliteStatement> list;
        QString target;        // connection text; empty: the SQLite target
        const char* mode;
        int code;
        const char* newest;    // STATUS : ERRMSG of the newest progress row
        const char* reason;    // beginning of the state file's reason; empty: no state file
        int runRows;
    } cases[] = {
        {"runs to its end", {{"SELECT COUNT(*) FROM T"}, {"SELECT MAX(ID) FROM T"}}, {}, "2", 0, "FINISHED : ", "", 2},
        {"target not reached", {{"SELECT COUNT(*) FROM T"}}, "Driver=NoSuchOdbcDriver;Database=x", "2", 3,
         "UNLOAD : ERROR : target connection failed : ", "UNLOAD : ERROR : target connection failed : ", 0},
        {"stopped by the close request", {{endless}, {"SELECT COUNT(*) FROM T"}}, {}, "2", 2,
         "UNLOAD : Stopped by request after 0 of 2 statements", "", 0},
        {"connected, then told to run", {{"SELECT COUNT(*) FROM T"}}, {}, "1", 0, "FINISHED : ", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        test::SqliteJob job;
        job.targetText = c.target;
        QString why;
        ASSERT_TRUE(job.build(dir.path(), c.list, {}, &why)) << qPrintable(why);
        {
            db::OdbcConnection t;
            ASSERT_TRUE(t.open("Driver=SQLite3;Database=" + job.targetPath));
            ASSERT_TRUE(t.execute("CREATE TABLE T (ID INTEGER)"));
            ASSERT_TRUE(t.execute("INSERT INTO T VALUES (1)"));
        }
        const bool connectFirst = QLatin1String(c.mode) == QLatin1String("1");
        if (connectFirst) {
            ASSERT_TRUE(loadgen::writeCmdFile(job.temp, 1, false));   // CONNECT:Y
        }
        db::OdbcConnection rep;
        ASSERT_TRUE(rep.open("Driver=SQLite3;Database=" + job.repPath));
        auto newest = [&rep] {
            auto rs = rep.execute("SELECT STATUS || ' : ' || COALESCE(ERRMSG, '') FROM QXM$RP_LOG ORDER BY SDT DESC, "
                                  "CASE STATUS WHEN 'FINISHED' THEN 0 WHEN 'UNLOAD' THEN 0 ELSE 1 END LIMIT 1");
            return rs && !rs->eof() ? rs->value(0) : QString();
        };
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KESTRUN_TEMP", job.temp);
        for (const char* v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(v);
        p.setProcessEnvironment(env);
        p.start(ZV_KESTRUN_PATH, {"1", c.mode});
        ASSERT_TRUE(p.waitForStarted(10000));
        QElapsedTimer t;
        t.start();
        if (connectFirst) {
            // Connected and waiting: nothing runs until the command file says so.
            while (!newest().startsWith("CONFIG") && t.elapsed() < 20000 && p.state() == QProcess::Running) QThread::msleep(50);
            QThread::msleep(800);
            EXPECT_TRUE(newest().startsWith("CONFIG")) << qPrintable(newest());
            EXPECT_EQ(p.state(), QProcess::Running);
            ASSERT_TRUE(loadgen::writeCmdFile(job.temp, 1, true));   // RUN:Y
        }
        if (c.code == loadgen::ExitStopped) {
            while (!newest().startsWith("RUNNED") && t.elapsed() < 20000 && p.state() == QProcess::Running) QThread::msleep(50);
            QThread::msleep(500);
            p.terminate();
        }
        // It ends by itself: nothing waits for a window to be closed.
        const bool ended = p.waitForFinished(30000);
        if (!ended) p.kill();
        p.waitForFinished(5000);
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        EXPECT_TRUE(ended) << "still running";
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << qPrintable(err);
        EXPECT_EQ(p.exitCode(), c.code) << qPrintable(err);
        EXPECT_TRUE(err.contains("kestrun: no display; the job runs without a window")) << qPrintable(err);
        EXPECT_TRUE(newest().startsWith(QString::fromUtf8(c.newest))) << qPrintable(newest());
        auto runs = rep.execute("SELECT COUNT(*) FROM QXM$SQL_RUN");
        ASSERT_TRUE(runs);
        EXPECT_EQ(runs->value(0).toInt(), c.runRows);
        const loadgen::RunState st = loadgen::readRunState(job.temp, 1);
        EXPECT_EQ(st.valid, *c.reason != 0);
        if (*c.reason) {
            EXPECT_EQ(st.exitCode, c.code);
            EXPECT_EQ(st.startId, "240101-100000");
            EXPECT_TRUE(st.reason.startsWith(QString::fromUtf8(c.reason))) << qPrintable(st.reason);
        }
    }
}
