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
// process (its id and start time; it may have replaced its program since, as a script does that ends by
// exec'ing another) and the caller's check accepts what it runs now. A mark that names anything else finds
// nothing, signals nothing, and is dropped; a mark found names what the process runs now.
TEST(Launcher, AMarkFindsOnlyTheProcessItRecordedAndTheCheckAccepts)
{
#ifdef Q_OS_LINUX
    test::ScopedGlobals g;
    const QString ids = g.path("ids"), go = g.path("go"), file = g.path("M.pid");
    auto readStat = [](qint64 pid) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) return qulonglong(0);
        const QByteArray st = stat.readAll();
        return st.mid(st.lastIndexOf(')') + 2).split(' ').value(19).toULongLong();
    };
    auto cmdline = [](qint64 pid) {
        QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(pid));
        return cmd.open(QIODevice::ReadOnly) ? cmd.readAll() : QByteArray();
    };
    for (const bool descriptors : {true, false}) {
        SCOPED_TRACE(descriptors ? "process descriptors" : "no process descriptors");
        const bool was = app::useProcessDescriptors(descriptors);
        QFile::remove(ids);
        QFile::remove(go);
        // No child of ours: the shell that started it has ended. It is a shell until the go file is
        // there, then it runs sleep in its place.
        ASSERT_TRUE(app::launch("/bin/sh", {"-c", "sh -c 'while [ ! -e \"$ZV_GO\" ]; do sleep 0.02; done; exec sleep 30' & "
                                                  "echo $! > \"$ZV_IDS\""},
                                "M.shell", {"ZV_IDS=" + ids, "ZV_GO=" + go, "ZV_MARK=kept"}));
        ASSERT_TRUE(eventually([&] { return test::idsIn(ids).size() == 1; }));
        const qint64 pid = test::idsIn(ids).first();
        const auto cleanup = qScopeGuard([pid] { ::kill(pid_t(pid), SIGKILL); });
        ASSERT_TRUE(eventually([&] { return cmdline(pid).startsWith(QByteArray("sh\0-c\0", 6)); }));
        const qulonglong start = readStat(pid);
        ASSERT_GT(start, 0u);
        const QString shell = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
        // What the process was when it was marked
        const QString marked = QStringLiteral("[{\"pid\": %1, \"start\": \"%2\", \"exe\": \"%3\", \"argv\": [\"sh\", \"-c\", \"...\"]}]")
                                   .arg(pid).arg(start).arg(shell);
        test::writeFile(go, "");
        ASSERT_TRUE(eventually([&] { return cmdline(pid) == QByteArray("sleep\0" "30\0", 9); }));
        const QString sleeper = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));

        QList<app::ProcessFacts> seen;
        const app::MarkCheck accept = [&seen](const app::ProcessFacts& p) {
            seen << p;
            return p.environment.contains(QStringLiteral("ZV_MARK=kept"));
        };
        const app::MarkCheck refuse = [](const app::ProcessFacts&) { return false; };
        const struct { const char* what; QString text; const app::MarkCheck& check; int found; } cases[] = {
            {"another start time", QString(marked).replace(QString::number(start), QString::number(start + 1)), accept, 0},
            {"a process the check refuses", marked, refuse, 0},
            {"the process, its program replaced since", marked, accept, 1},
        };
        for (const auto& c : cases) {
            test::writeFile(file, c.text.toUtf8());
            EXPECT_EQ(app::adoptMarked("M.kept", file, c.check), c.found) << c.what;
            EXPECT_EQ(QFileInfo::exists(file), c.found > 0) << c.what;
            EXPECT_EQ(app::closeLaunched("M.kept"), c.found > 0) << c.what;
            if (c.found == 0) {
                eventually([] { return false; }, 100);
                const char state = test::processState(pid);
                EXPECT_TRUE(state == 'S' || state == 'R') << c.what << " " << state;
            }
        }
        // The check saw the process as it runs now, and the mark names that.
        ASSERT_FALSE(seen.isEmpty());
        EXPECT_EQ(seen.last().pid, pid);
        EXPECT_EQ(seen.last().exe, sleeper);
        EXPECT_EQ(seen.last().argv, (QStringList{"sleep", "30"}));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray now = f.readAll();
        EXPECT_TRUE(now.contains(sleeper.toUtf8())) << now.constData();
        EXPECT_FALSE(now.contains(shell.toUtf8())) << now.constData();
        f.close();
        // The close request ends it, and it no longer counts as running.
        EXPECT_TRUE(eventually([pid] { return test::processState(pid) == 0 || test::processState(pid) == 'Z'; }));
        EXPECT_TRUE(eventually([] { return app::launchedRunning("M.kept") == 0; }));
        app::useProcessDescriptors(was);
    }
#endif
}

// A program of ours is found under its own title only: a mark under another title that names it is
// dropped, and the close request of that title never reaches it. The program marks itself beside what
// the marks already hold; closeStarted reaches only what was started here.
TEST(Launcher, OurProgramsStayUnderTheirOwnTitle)
{
#ifdef Q_OS_LINUX
    test::ScopedGlobals g;
    const QString file = g.path("T.pid");
    ASSERT_TRUE(app::launch("/bin/sh", {"-c", "trap 'echo TERM >> \"$ZV_SEEN\"' TERM; while :; do sleep 0.05; done"}, "T.own",
                            {"ZV_SEEN=" + g.path("seen")}));
    const auto cleanup = qScopeGuard([] { app::killLaunched("T.own"); });
    ASSERT_TRUE(app::markLaunched("T.own", file));
    ASSERT_TRUE(app::markThisProcess(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray marks = f.readAll();
    f.close();
    EXPECT_TRUE(marks.contains(QByteArray("\"pid\": ") + QByteArray::number(qint64(::getpid())))) << marks.constData();
    EXPECT_EQ(marks.count("\"pid\""), 2) << marks.constData();

    // Under another title: this test program (the check refuses it) and the program of ours are both passed over.
    int asked = 0;
    EXPECT_EQ(app::adoptMarked("T.other", file, [&asked](const app::ProcessFacts&) { return ++asked, false; }), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(app::closeLaunched("T.other"));
    EXPECT_FALSE(app::closeStarted("T.other"));
    eventually([] { return false; }, 200);
    EXPECT_FALSE(QFileInfo::exists(g.path("seen")));
    EXPECT_EQ(app::launchedRunning("T.own"), 1);
    EXPECT_TRUE(app::closeStarted("T.own"));
    EXPECT_TRUE(eventually([&g] { return QFileInfo::exists(g.path("seen")); }));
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
