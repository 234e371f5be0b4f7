// The watch that cancels a running target statement: at its time limit, at a stop from another thread,
// and never a statement that ended before its time.
#include "loadgen/Watchdog.h"
#include "ScriptedConnection.h"
#include "QtPrint.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <thread>

using loadgen::Watchdog;
using test::ScriptedConnection;

namespace {

struct Outcome {
    bool cut = false;        // end(): cut by its limit
    bool failed = false;     // the statement came back cancelled
    qint64 ms = 0;
};

// Runs the lasting statement "LONG" (lastsMs) under the watch with the limit, as the engine does.
Outcome runUnder(Watchdog& w, const std::shared_ptr<ScriptedConnection>& cn, qint64 limitMs)
{
    QElapsedTimer t;
    t.start();
    w.begin(cn, limitMs);
    const bool good = bool(cn->execute("LONG"));
    const bool cut = w.end();
    return {cut, !good, t.elapsed()};
}

} // namespace

TEST(Watchdog, CutsAStatementAtItsLimitOrAtAStopAndNeverOneThatEnded)
{
    const struct {
        const char* name;
        int lastsMs;
        qint64 limitMs;
        int stopAfterMs;     // -1: no stop; 0: stopped before the statement begins
        bool cut, failed;
        qint64 atLeastMs, atMostMs;
    } cases[] = {
        {"no limit: runs whole", 300, 0, -1, false, false, 300, 2000},
        {"ends before its limit", 20, 1000, -1, false, false, 20, 900},
        {"cut at its limit", 10000, 200, -1, true, true, 200, 1500},
        {"stopped while it runs", 10000, 0, 300, false, true, 300, 1300},
        {"stopped while it runs under a limit", 10000, 5000, 300, false, true, 300, 1300},
        // The connection forgets a cancel that comes before its statement starts: the watch sends it again.
        {"stopped before it begins", 10000, 0, 0, false, true, 0, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Watchdog w;
        auto cn = std::make_shared<ScriptedConnection>();
        cn->on("LONG").lasts(c.lastsMs);
        if (c.stopAfterMs == 0) w.stop();
        std::thread stopper;
        if (c.stopAfterMs > 0)
            stopper = std::thread([&w, ms = c.stopAfterMs] {
                QThread::msleep(ms);
                w.stop();
            });
        const Outcome r = runUnder(w, cn, c.limitMs);
        if (stopper.joinable()) stopper.join();
        EXPECT_EQ(r.cut, c.cut);
        EXPECT_EQ(r.failed, c.failed) << qPrintable(cn->errDescription());
        if (c.failed) {
            EXPECT_EQ(cn->errDescription(), "Operation cancelled.");
        }
        EXPECT_GE(r.ms, c.atLeastMs);
        EXPECT_LE(r.ms, c.atMostMs);
        if (!c.failed) {
            // Nothing reaches the connection once the statement has ended, not even past its limit.
            const int seen = cn->cancels();
            QThread::msleep(c.limitMs > 0 ? c.limitMs + 100 : 50);
            EXPECT_EQ(cn->cancels(), seen);
        }
    }
}

// Statements of one limit one after another: each that ends in time is left alone, the one that runs
// too long is cut at its own limit, not at one of an earlier statement.
TEST(Watchdog, EachStatementHasItsOwnLimit)
{
    Watchdog w;
    auto quick = std::make_shared<ScriptedConnection>();
    quick->on("LONG").lasts(10);
    for (int i = 0; i < 10; ++i) {
        const Outcome r = runUnder(w, quick, 1000);
        EXPECT_FALSE(r.cut) << i;
        EXPECT_FALSE(r.failed) << i;
    }
    EXPECT_EQ(quick->cancels(), 0);
    auto slow = std::make_shared<ScriptedConnection>();
    slow->on("LONG").lasts(10000);
    const Outcome r = runUnder(w, slow, 1000);
    EXPECT_TRUE(r.cut);
    EXPECT_GE(r.ms, 1000);
    EXPECT_LE(r.ms, 3000);
    EXPECT_EQ(quick->cancels(), 0);
}

// A cancel the server is slow to answer (1.5 s) runs without the watch's lock: stop() from another thread
// (the window's) returns at once meanwhile. The statement's end waits for it, so that nothing of it
// reaches the connection's next statement.
TEST(Watchdog, ASlowCancelHoldsNoOtherThreadAndNeverReachesTheNextStatement)
{
    Watchdog w;
    auto cn = std::make_shared<ScriptedConnection>();
    cn->on("LONG").lasts(10000);
    cn->cancelTakesMs = 1500;
    Outcome r;
    std::thread runner([&] { r = runUnder(w, cn, 200); });
    QThread::msleep(600);   // the cancel of its limit is under way
    QElapsedTimer t;
    t.start();
    w.stop();
    const qint64 stopMs = t.elapsed();
    runner.join();
    EXPECT_LT(stopMs, 250) << "stop() waited for the driver's cancel";
    EXPECT_TRUE(r.cut);
    EXPECT_TRUE(r.failed);
    EXPECT_GE(r.ms, 1700);
    EXPECT_LE(r.ms, 4000);
    // Nothing reaches the connection once the statement has ended.
    cn->cancelTakesMs = 0;
    const int seen = cn->cancels();
    QThread::msleep(100);
    EXPECT_EQ(cn->cancels(), seen);
}

// A stop cuts a repository write under way (one that waits for a lock) once, but not a write begun after it
// (the stop's own row); a target statement begun after the stop is cut at once.
TEST(Watchdog, AStopCutsAWriteUnderWayButNotOneBegunAfterIt)
{
    Watchdog w;
    auto cn = std::make_shared<ScriptedConnection>();
    cn->on("WRITE").lasts(2000);
    std::thread stopper([&w] {
        QThread::msleep(100);
        w.stop();
    });
    QElapsedTimer t;
    t.start();
    w.begin(cn, 0, Watchdog::AtStop::CutIfRunning);
    const bool first = bool(cn->execute("WRITE"));
    EXPECT_FALSE(w.end());
    stopper.join();
    EXPECT_FALSE(first) << "the write under way was not cut";
    EXPECT_LT(t.elapsed(), 1500);

    t.restart();
    w.begin(cn, 0, Watchdog::AtStop::CutIfRunning);
    const bool after = bool(cn->execute("WRITE"));
    EXPECT_FALSE(w.end());
    EXPECT_TRUE(after) << qPrintable(cn->errDescription());
    EXPECT_GE(t.elapsed(), 2000);

    t.restart();
    w.begin(cn, 0);
    const bool target = bool(cn->execute("WRITE"));
    w.end();
    EXPECT_FALSE(target);
    EXPECT_LT(t.elapsed(), 1500);
}
