#include "app/Launcher.h"
#include "app/mdRegistry.h"
#include "MessageTrap.h"
#include "TestEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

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
