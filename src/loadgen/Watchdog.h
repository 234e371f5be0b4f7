#pragma once

#include "db/Connection.h"

#include <condition_variable>
#include <mutex>
#include <thread>

// The target statement runs on the thread that waits for it; this watch, on a thread of its own, cancels
// it when its time limit passes, and at once when the run is stopped. A cancel that the driver may not
// have seen (one that meets the statement as it starts) goes again until the statement has ended.
//
// The driver's cancel runs on the watch's thread without the watch's lock: it may wait for a server that
// does not answer, and stop() (the window's thread) never waits for it. end() waits for a cancel under
// way instead, so that no cancel reaches the connection's next statement.
//
// A statement without a limit costs two uncontended locks and no thread wake-up. One with a limit wakes
// the watch only when its limit comes before the one the watch already waits for, so a run of
// statements of one limit wakes it about once per limit, not once per statement.
namespace loadgen {

class Watchdog {
public:
    Watchdog();
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // What a stop does to a statement
    enum class AtStop {
        Cut,           // cancelled, and so is every one begun after the stop (a target statement)
        CutIfRunning,  // cancelled when it runs as the stop comes; one begun after it runs (a repository write:
                       // a stop ends a write that waits for a lock, not the write of the stop's own row)
    };
    // Before a statement on cn; limitMs > 0 cancels it that long from now. The caller's thread only.
    void begin(const db::ConnectionPtr& cn, qint64 limitMs, AtStop atStop = AtStop::Cut);
    // After it, from the same thread: true when the limit passed while it ran and it was cancelled.
    // Once this returns, the watch touches the connection no more: a cancel under way is waited for.
    bool end();
    // From any thread, at once: cancels the statement that runs and every one begun from now on.
    void stop();
    bool stopped() const;

    // How long after a cancel returned it goes again (tests)
    static constexpr int kAgainMs = 20;

private:
    void loop();
    bool due(std::chrono::steady_clock::time_point now) const;

    mutable std::mutex m_;
    std::condition_variable cv_;       // wakes the watch
    std::condition_variable ended_;    // a cancel returned (end() waits for it)
    db::ConnectionPtr cn_;   // the statement's connection while one runs
    std::chrono::steady_clock::time_point deadline_, waitingUntil_ = std::chrono::steady_clock::time_point::max();
    bool limited_ = false, stopping_ = false, quit_ = false, timedOut_ = false;
    bool spared_ = false;      // begun after the stop as CutIfRunning: not cut by it
    bool cancelling_ = false;  // the driver's cancel runs on the watch's thread
    std::thread thread_;     // last: starts once the rest is set
};

} // namespace loadgen
