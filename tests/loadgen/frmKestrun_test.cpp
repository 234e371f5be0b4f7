// The kestrun window after its engine stopped on an error: the error shows whole, and Stop (or Alt+S)
// ends the process.
#include "loadgen/Engine.h"
#include "loadgen/frmKestrun.h"
#include "QtPrint.h"
#include "ScriptedConnection.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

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
