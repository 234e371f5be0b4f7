#include "app/Launcher.h"
#include "app/mdRegistry.h"
#include "MessageTrap.h"
#include "TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

#ifdef Q_OS_UNIX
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
