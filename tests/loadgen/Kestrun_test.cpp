// The kestrun command line: its usage, and nothing written without a job.
#include "QtPrint.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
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
                             "  1  bad command line", "  2  stopped", "  3  the target database", "  4  the repository"})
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
