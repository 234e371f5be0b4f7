#include "app/Launcher.h"
#include "app/mdRegistry.h"
#include "MessageTrap.h"
#include "Processes.h"
#include "TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif

namespace {

app::LaunchState waitEnded(const QString& title)
{
    QElapsedTimer t;
    t.start();
    while (app::launchState(title).kind == app::LaunchState::Running && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return app::launchState(title);
}

TEST(Launcher, ChildEnvironmentAndHowItEnded)
{
#ifdef Q_OS_UNIX
    EXPECT_EQ(app::launchState("never started").kind, app::LaunchState::Unknown);
    ASSERT_TRUE(app::launch("/bin/sh", {"-c", "sleep 0.2; exit $ZV_CODE"}, "L.exit", {"ZV_CODE=3"}));
    EXPECT_EQ(app::launchState("L.exit").kind, app::LaunchState::Running);
    app::LaunchState s = waitEnded("L.exit");
    EXPECT_EQ(s.kind, app::LaunchState::Exited);
    EXPECT_EQ(s.exitCode, 3);

    ASSERT_TRUE(app::launch("/bin/sh", {"-c", "kill -9 $$"}, "L.killed", {}));
    EXPECT_EQ(waitEnded("L.killed").kind, app::LaunchState::Crashed);

    // A hard kill ends a program that ignores the close request.
    ASSERT_TRUE(app::launch("/bin/sh", {"-c", "trap '' TERM; exec sleep 30"}, "L.hard", {}));
    EXPECT_FALSE(app::killLaunched("never started"));
    EXPECT_TRUE(app::killLaunched("L.hard"));
    EXPECT_EQ(waitEnded("L.hard").kind, app::LaunchState::Crashed);
    EXPECT_FALSE(app::killLaunched("L.hard"));

    // A new start under the same title forgets how the last one ended.
    ASSERT_TRUE(app::launch("/bin/sh", {"-c", "sleep 0.2"}, "L.exit", {}));
    EXPECT_EQ(app::launchState("L.exit").kind, app::LaunchState::Running);
    s = waitEnded("L.exit");
    EXPECT_EQ(s.kind, app::LaunchState::Exited);
    EXPECT_EQ(s.exitCode, 0);
#endif
}

#ifdef Q_OS_UNIX
// Waits, with the event loop running and nothing asked of the launcher, until the check holds.
bool eventually(const std::function<bool()>& check, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!check() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return check();
}
#endif

// A started program that ends is reaped at once, whether or not anything asks about it: no zombie stays
// while the program runs. Programs QProcess starts stay QProcess's own.
TEST(Launcher, EveryStartedProgramIsReapedWhenItEnds)
{
#ifdef Q_OS_UNIX
    test::ScopedGlobals g;
    test::MessageTrap trap;
    const QString ids = g.path("ids");
    // Writes its id, then ends (the text editor is started without a title).
    const QString ender = test::writeFile(g.path("bin/ender"), "#!/bin/sh\necho $$ >> \"$ZV_IDS\"\nexit 5\n");
    QFile::setPermissions(ender, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("ZV_IDS", ids.toLocal8Bit());
    app::regSet("Option", "TEXT_EDITOR", ender);
    for (const bool descriptors : {true, false}) {
        SCOPED_TRACE(descriptors ? "process descriptors" : "looking every half second");
        const bool was = app::useProcessDescriptors(descriptors);
        QFile::remove(ids);
        // A titled program, one without a title, and the first of two starts under one title, which ends
        // while the second still runs.
        ASSERT_TRUE(app::launch(ender, {}, "R.titled", {}));
        ASSERT_TRUE(app::editTextFile(g.path("notes.txt")));
        ASSERT_TRUE(app::launch("/bin/sh", {"-c", "echo $$ >> \"$ZV_IDS\"; sleep 0.3"}, "R.twice", {}));
        ASSERT_TRUE(app::launch("/bin/sh", {"-c", "exec sleep 30"}, "R.twice", {}));
        ASSERT_TRUE(eventually([&] { return test::idsIn(ids).size() == 3; }));
        for (const qint64 pid : test::idsIn(ids))
            EXPECT_TRUE(eventually([pid] { return test::processState(pid) == 0; })) << pid << " stays in state " << test::processState(pid);
        // How it ended stays known under its title.
        EXPECT_EQ(app::launchState("R.titled").kind, app::LaunchState::Exited);
        EXPECT_EQ(app::launchState("R.titled").exitCode, 5);
        EXPECT_TRUE(app::killLaunched("R.twice"));
        EXPECT_EQ(waitEnded("R.twice").kind, app::LaunchState::Crashed);
        app::useProcessDescriptors(was);
    }
    qunsetenv("ZV_IDS");
    EXPECT_TRUE(trap.texts.isEmpty()) << qPrintable(trap.texts.join("\n"));

    QString out;
    EXPECT_TRUE(app::runAndWait("/bin/sh", {"-c", "sleep 0.2; echo done"}, 5000, &out));
    EXPECT_EQ(out, "done\n");
#endif
}

// A second start under a title whose program still runs leaves the first reachable: the close request
// goes to both, and both end.
TEST(Launcher, EveryProgramOfATitleIsClosed)
{
#ifdef Q_OS_UNIX
    test::ScopedGlobals g;
    const QString ids = g.path("ids");
    const QStringList sleeper{"-c", "echo $$ >> \"$ZV_IDS\"; exec sleep 30"};
    ASSERT_TRUE(app::launch("/bin/sh", sleeper, "R.same", {"ZV_IDS=" + ids}));
    ASSERT_TRUE(app::launch("/bin/sh", sleeper, "R.same", {"ZV_IDS=" + ids}));
    ASSERT_TRUE(eventually([&] { return test::idsIn(ids).size() == 2; }));
    const QList<qint64> pids = test::idsIn(ids);
    // Whatever happens below, nothing of this test stays running.
    const auto cleanup = qScopeGuard([&pids] {
        for (const qint64 pid : pids) ::kill(pid_t(pid), SIGKILL);
    });
    EXPECT_TRUE(app::closeLaunched("R.same"));
    for (const qint64 pid : pids) EXPECT_TRUE(eventually([pid] { return test::processState(pid) == 0; })) << pid << " still runs";
    EXPECT_EQ(waitEnded("R.same").kind, app::LaunchState::Crashed);
    EXPECT_FALSE(app::closeLaunched("R.same"));
#endif
}

// A program an earlier run left running is found through its mark only while the mark names that very
// program: its start time, command line and executable. A mark that names anything else finds nothing,
// closes nothing, and is dropped.
TEST(Launcher, AMarkFindsOnlyTheProgramItRecorded)
{
#ifdef Q_OS_LINUX
    test::ScopedGlobals g;
    const QString ids = g.path("ids"), file = g.path("M.pid");
    for (const bool descriptors : {true, false}) {
        SCOPED_TRACE(descriptors ? "process descriptors" : "no process descriptors");
        const bool was = app::useProcessDescriptors(descriptors);
        QFile::remove(ids);
        // No child of ours: the shell that started it has ended.
        ASSERT_TRUE(app::launch("/bin/sh", {"-c", "sleep 30 & echo $! > \"$ZV_IDS\""}, "M.shell", {"ZV_IDS=" + ids}));
        ASSERT_TRUE(eventually([&] { return test::idsIn(ids).size() == 1; }));
        const qint64 pid = test::idsIn(ids).first();
        const auto cleanup = qScopeGuard([pid] { ::kill(pid_t(pid), SIGKILL); });
        ASSERT_TRUE(eventually([pid] {
            QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(pid));
            return cmd.open(QIODevice::ReadOnly) && cmd.readAll() == QByteArray("sleep\0" "30\0", 9);
        }));
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        ASSERT_TRUE(stat.open(QIODevice::ReadOnly));
        const QByteArray st = stat.readAll();
        const qulonglong start = st.mid(st.lastIndexOf(')') + 2).split(' ').value(19).toULongLong();
        const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
        ASSERT_GT(start, 0u);
        auto mark = [pid](qulonglong started, const QString& program, const QString& argv) {
            return QStringLiteral("[{\"pid\": %1, \"start\": \"%2\", \"exe\": \"%3\", \"argv\": [%4]}]")
                .arg(pid).arg(started).arg(program, argv)
                .toUtf8();
        };
        const struct { const char* what; QByteArray text; int found; } cases[] = {
            {"another start time", mark(start + 1, exe, "\"sleep\", \"30\""), 0},
            {"another command line", mark(start, exe, "\"sleep\", \"31\""), 0},
            {"another program", mark(start, "/bin/true", "\"sleep\", \"30\""), 0},
            {"the program", mark(start, exe, "\"sleep\", \"30\""), 1},
        };
        for (const auto& c : cases) {
            test::writeFile(file, c.text);
            EXPECT_EQ(app::adoptMarked("M.kept", file), c.found) << c.what;
            EXPECT_EQ(QFileInfo::exists(file), c.found > 0) << c.what;
            EXPECT_EQ(app::closeLaunched("M.kept"), c.found > 0) << c.what;
            if (c.found == 0) {
                const char state = test::processState(pid);
                EXPECT_TRUE(state == 'S' || state == 'R') << c.what << " " << state;
            }
        }
        // The close request ends it, and it no longer counts as running.
        EXPECT_TRUE(eventually([pid] { return test::processState(pid) == 0 || test::processState(pid) == 'Z'; }));
        EXPECT_TRUE(eventually([] { return app::launchedRunning("M.kept") == 0; }));
        app::useProcessDescriptors(was);
    }
#endif
}

// What a started program prints reaches this program's own output (a test's log shows a child's
// sanitizer report), standard output and error alike.
TEST(Launcher, WhatAChildPrintsReachesOurOutput)
{
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    const QString logPath = dir.filePath("out.txt");
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = dup(1), savedErr = dup(2);
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    dup2(log.handle(), 1);
    dup2(log.handle(), 2);
    const bool started = app::launch("/bin/sh", {"-c", "echo to-out; echo to-err >&2"}, "L.print", {});
    const app::LaunchState s = started ? waitEnded("L.print") : app::LaunchState{};
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    close(savedOut);
    close(savedErr);
    log.close();
    ASSERT_TRUE(started);
    EXPECT_EQ(s.kind, app::LaunchState::Exited);
    QFile in(logPath);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(in.readAll());
    EXPECT_TRUE(text.contains("to-out\n")) << qPrintable(text);
    EXPECT_TRUE(text.contains("to-err\n")) << qPrintable(text);
#endif
}

// A folder the program writes to is made before it is opened; when it cannot be made or opened the
// user is told which folder and what opens it.
TEST(Launcher, OpenFolderMakesTheFolderAndSaysWhenItCannotOpen)
{
    test::ScopedGlobals g;
    QTemporaryDir dir;
    const QString blocker = dir.filePath("file");
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const struct { QString folder; bool opens, result, exists; QString message; } cases[] = {
        {dir.filePath("Log/sub"), true, true, true, {}},
        {dir.filePath("Temp"), false, false, true,
         QString::fromUtf8("\"(desktop file viewer)\" 프로그램으로 폴더를 열지 못했습니다.\r\n설정 : xdg-open (inode/directory)\r\n폴더 : ")
             + dir.filePath("Temp")},
        {blocker + "/Log", true, false, false,
         QString::fromUtf8("폴더를 만들지 못했습니다.\r\n폴더 : ") + blocker + QString::fromUtf8("/Log\r\n쓰기 권한을 확인하십시오.")},
    };
    for (const auto& c : cases) {
        test::MessageTrap trap;
        QStringList opened;
        const bool opens = c.opens;
        const app::PathOpener prev = app::setPathOpener([&opened, opens](const QString& p) {
            opened << p;
            return opens;
        });
        EXPECT_EQ(app::openFolder(c.folder), c.result) << qPrintable(c.folder);
        app::setPathOpener(prev);
        EXPECT_EQ(QFileInfo(c.folder).isDir(), c.exists) << qPrintable(c.folder);
        EXPECT_EQ(opened, c.exists ? QStringList{c.folder} : QStringList{}) << qPrintable(c.folder);
        EXPECT_EQ(trap.texts, c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << qPrintable(c.folder);
    }
}

// An editor that cannot be started is named to the user with its setting, whichever window asked.
TEST(Launcher, AnEditorThatCannotStartIsNamedWithItsSetting)
{
    test::ScopedGlobals g;
    test::MessageTrap trap;
    app::regSet("Option", "TEXT_EDITOR", "/no/such/editor");
    EXPECT_FALSE(app::editTextFile("/tmp/ErrDetail.SQL"));
    ASSERT_EQ(trap.texts.size(), 1);
    EXPECT_TRUE(trap.last().startsWith(QString::fromUtf8("\"/no/such/editor\" 프로그램을 시작하지 못했습니다.\r\n"
                                                         "설정 : Option\\TEXT_EDITOR\r\n파일 : /tmp/ErrDetail.SQL")))
        << qPrintable(trap.last());
}

} // namespace
