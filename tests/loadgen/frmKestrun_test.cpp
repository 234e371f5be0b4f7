// The kestrun window after its engine stopped on an error: the error shows whole, and Stop (or Alt+S)
// ends the process.
#include "loadgen/Engine.h"
#include "loadgen/RunState.h"
#include "loadgen/frmKestrun.h"
#include "QtPrint.h"
#include "ScriptedConnection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>

using namespace loadgen;

namespace {

const QString kError = QStringLiteral("ORA-00942: table or view does not exist (the workload query names QXM.QXM$SQL, "
                                      "which this repository does not hold)");

std::unique_ptr<Engine> failingEngine(const QString& tempDir, std::shared_ptr<test::ScriptedConnection>& rep)
{
    EngineConfig cfg;
    cfg.n = 2;
    cfg.tempDir = tempDir;
    cfg.params.prjInfo = QStringList{"P1", "T1", "E1", "TT", "TE"};
    cfg.params.option = {{"START_ID", "240101-100000"}, {"PART_CNT", "1"}};
    cfg.params.cnR = {"qxm", "pw", "REPDB", "", "ORACLE", {}, {}, {}};
    cfg.params.cnT = {"app", "pw", "ORCL", "0", "ORACLE", {}, {}, {}};
    cfg.job.query = "SELECT [COLUMN_LIST] FROM [USER].QXM$SQL WHERE ROWCHK = @PARTNO@";
    cfg.job.colList = "*";
    rep = std::make_shared<test::ScriptedConnection>();
    rep->onPattern("QXM\\$SQL WHERE ROWCHK").error(942, kError);
    auto target = std::make_shared<test::ScriptedConnection>();
    auto made = std::make_shared<int>(0);
    return std::make_unique<Engine>(cfg, [rep, target, made]() -> db::ConnectionPtr {
        return ++*made == 1 ? db::ConnectionPtr(rep) : db::ConnectionPtr(target);
    });
}

} // namespace

TEST(frmKestrun, StopAfterAnEngineErrorEndsTheProcess)
{
    for (const bool byKey : {false, true}) {
        QTemporaryDir dir;
        std::shared_ptr<test::ScriptedConnection> rep;
        frmKestrun w(2, 2, dir.path(), failingEngine(dir.path(), rep));
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        const QSize first = w.size();

        // Once the window shows the error, the user reads it and presses Stop.
        bool pressed = false, timedOut = false;
        QString note;
        QRect noteRect, stopRect, inside;
        int noteNeeds = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &w, [&] {
            if (pressed || w.lblStatus->text() != QLatin1String("UNLOAD")) return;
            pressed = true;
            note = w.lblNote->text();
            noteRect = w.lblNote->geometry();
            noteNeeds = w.lblNote->heightForWidth(w.lblNote->width());
            stopRect = w.cmdStop->geometry();
            inside = w.rect();
            EXPECT_TRUE(w.cmdStop->isEnabled());
            if (byKey) {
                w.activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
                QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier);
            } else {
                QTest::mouseClick(w.cmdStop, Qt::LeftButton, {}, w.cmdStop->rect().center());
            }
        });
        watch.start(50);
        QTimer::singleShot(15000, &w, [&] {
            timedOut = true;
            w.close();
        });
        const int code = w.runToEnd();

        EXPECT_TRUE(pressed) << byKey;
        EXPECT_FALSE(timedOut) << "Stop did not end the process" << (byKey ? " (Alt+S)" : " (click)");
        EXPECT_EQ(code, ExitRepository) << byKey;
        EXPECT_FALSE(w.isVisible()) << byKey;

        // The error line shows whole at the window's first size: its full height, inside the window,
        // above the buttons.
        EXPECT_EQ(note, "UNLOAD : ERROR : workload query failed : " + kError);
        EXPECT_GE(noteRect.height(), noteNeeds) << first.width() << "x" << first.height();
        EXPECT_TRUE(inside.contains(noteRect)) << noteRect.y() << "+" << noteRect.height() << " in " << inside.height();
        EXPECT_LT(noteRect.bottom(), stopRect.top());
        EXPECT_EQ(w.width(), first.width());   // it grows downwards only
    }
}

namespace {

// Clicks at the control's centre as a user does: whatever lies there in its window takes the click.
void clickAtCentre(QWidget* w)
{
    QWidget* top = w->window();
    const QPoint at = w->mapTo(top, w->rect().center());
    QWidget* hit = top->childAt(at);
    ASSERT_EQ(hit, w) << "covered by " << (hit ? qPrintable(hit->objectName()) : "nothing");
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(top, at));
}

} // namespace

// A stop whose cancel the target's server answers only after 5 s (one that does not answer at all is the
// same to the window) ends the run within the stop's bound, by Stop clicked or by the close request the
// replay window sends: exit code 2, the window answering throughout, the stop's row written on a
// repository session of its own, and the statement it cut left to the restart. When the engine's thread
// comes back from its call later, it writes nothing more.
TEST(frmKestrun, AStopEndsWithinItsBoundWhenTheTargetIsSlowToCancel)
{
    const QStringList cols{"CAPTURE_ID", "SQL_ID", "PLAN_HASH_VALUE", "CNO", "DBUSER", "AF_DBUSER", "CMD", "SQL_FULLTEXT",
                           "BDATA1", "BDATA2", "EXEC_TYPE", "ETM", "SRC_GB", "TUNE_BIND", "REVISE_BIND"};
    for (const bool byClick : {true, false}) {
        SCOPED_TRACE(byClick ? "Stop clicked" : "the close request");
        QTemporaryDir dir;
        EngineConfig cfg;
        cfg.n = 2;
        cfg.tempDir = dir.path();
        cfg.params.prjInfo = QStringList{"P1", "T1", "E1", "TT", "TE"};
        cfg.params.option = {{"START_ID", "240101-100000"}, {"PART_CNT", "1"}, {"RUN_CNT", "1"}};
        cfg.params.cnR = {"qxm", "pw", "REPDB", "", "ORACLE", {}, {}, {}};
        cfg.params.cnT = {"app", "pw", "Driver=SQLite3;Database=/x.db", "0", "ORACLE", {}, {}, {}};
        cfg.job.query = "SELECT [COLUMN_LIST] FROM [USER].QXM$SQL WHERE ROWCHK = @PARTNO@";
        cfg.job.colList = "*";
        cfg.clock = [] { return QDateTime(QDate(2024, 1, 1), QTime(10, 0, 0)); };
        auto rep = std::make_shared<test::ScriptedConnection>(), own = std::make_shared<test::ScriptedConnection>();
        rep->onPattern("QXM\\$SQL WHERE ROWCHK").rows(cols, {{"C1", "s1", "11", "0", "APP", "APP", "select", "SELECT 1 FROM T", "", "0", "", "5", "", "", ""},
                                                          {"C2", "s2", "22", "0", "APP", "APP", "select", "SELECT 2 FROM T", "", "0", "", "5", "", "", ""}});
        auto target = std::make_shared<test::ScriptedConnection>();
        target->on("SELECT 1 FROM T").lasts(120000);
        target->cancelTakesMs = 5000;
        int made = 0;
        std::vector<db::ConnectionPtr> sessions{rep, target};
        qint64 stopMs = -1, longestStall = 0;
        int code = -1;
        bool left = false;
        QString status, note;
        {
            frmKestrun w(2, 2, dir.path(), std::make_unique<Engine>(cfg, [&]() -> db::ConnectionPtr {
                             return made < 2 ? sessions[size_t(made++)] : db::ConnectionPtr(own);
                         }));
            w.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
            // Every turn of the window's event loop is watched from the first statement on.
            QElapsedTimer turn, sinceStop;
            turn.start();
            bool running = false, sent = false;
            QTimer tick;
            QObject::connect(&tick, &QTimer::timeout, &w, [&] {
                if (running) longestStall = qMax(longestStall, turn.elapsed());
                turn.restart();
                if (running || w.engine().view().status != QLatin1String("RUNNED")) return;
                running = true;
                QTimer::singleShot(300, &w, [&] {
                    sent = true;
                    sinceStop.start();
                    if (byClick) {
                        clickAtCentre(w.cmdStop);
                    } else {   // as kestrun does on the close request (SIGTERM)
                        w.requestClose();
                        w.close();
                    }
                });
            });
            tick.start(10);
            code = w.runToEnd();
            stopMs = sent ? sinceStop.elapsed() : -1;
            left = w.leftBehind();
            status = w.lblStatus->text();
            note = w.lblNote->text();
            EXPECT_TRUE(running);
        }
        std::printf("[ figures ] %s: ended %lld ms after the stop, longest wait of the window %lld ms\n",
                    byClick ? "Stop" : "close request", stopMs, longestStall);
        EXPECT_EQ(code, ExitStopped);
        EXPECT_GE(stopMs, 0);
        EXPECT_LT(stopMs, kStopBoundMs) << "the stop waited for the cancel";
        EXPECT_LT(longestStall, 250) << "the window's thread waited";
        EXPECT_TRUE(left) << "the engine's thread was still in its statement";
        EXPECT_EQ(status, "UNLOAD");
        EXPECT_EQ(note, "UNLOAD : Stopped by request after 0 of 2 statements");
        // The stop's row went on a session of its own; the engine's session wrote no result and, once its
        // statement came back, nothing more.
        // Status and message of each progress row written (inserted, or the newest row of its second updated)
        auto rows = [](const test::ScriptedConnection& cn) {
            QStringList out;
            for (const test::Sent& s : cn.statements()) {
                if (s.sql.startsWith("INSERT INTO QXM.QXM$RP_LOG")) out << s.params[5].value.toString() + " : " + s.params[10].value.toString();
                if (s.sql.startsWith("UPDATE QXM.QXM$RP_LOG")) out << s.params[1].value.toString() + " : " + s.params[5].value.toString();
            }
            return out;
        };
        EXPECT_EQ(rows(*own), QStringList{"UNLOAD : Stopped by request after 0 of 2 statements"});
        EXPECT_FALSE(own->isOpen());
        EXPECT_EQ(rows(*rep).filter("UNLOAD"), QStringList{});
        for (const test::Sent& s : rep->statements()) EXPECT_FALSE(s.sql.startsWith("INSERT INTO QXM.QXM$SQL_RUN")) << qPrintable(s.sql);
        EXPECT_EQ(readRunState(dir.path(), 2).reason, "Stopped by request after 0 of 2 statements");
        EXPECT_EQ(readRunState(dir.path(), 2).exitCode, ExitStopped);
    }
}
