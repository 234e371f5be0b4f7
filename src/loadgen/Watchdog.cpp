#include "loadgen/Watchdog.h"

namespace loadgen {

using Clock = std::chrono::steady_clock;

Watchdog::Watchdog() : thread_([this] { loop(); }) {}

Watchdog::~Watchdog()
{
    {
        std::lock_guard<std::mutex> lock(m_);
        quit_ = true;
    }
    cv_.notify_one();
    thread_.join();
}

void Watchdog::begin(const db::ConnectionPtr& cn, qint64 limitMs, AtStop atStop)
{
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(m_);
        cn_ = cn;
        timedOut_ = false;
        spared_ = atStop == AtStop::CutIfRunning && stopping_;
        limited_ = limitMs > 0;
        if (limited_) deadline_ = Clock::now() + std::chrono::milliseconds(limitMs);
        wake = (stopping_ && !spared_) || (limited_ && deadline_ < waitingUntil_);
    }
    if (wake) cv_.notify_one();
}

bool Watchdog::end()
{
    std::unique_lock<std::mutex> lock(m_);
    // A cancel that has been sent may still reach the statement; past this point it must not meet the next.
    ended_.wait(lock, [this] { return !cancelling_; });
    cn_.reset();
    limited_ = false;
    spared_ = false;
    const bool cut = timedOut_;
    timedOut_ = false;
    return cut;
}

void Watchdog::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_);
        stopping_ = true;
    }
    cv_.notify_one();
}

bool Watchdog::stopped() const
{
    std::lock_guard<std::mutex> lock(m_);
    return stopping_;
}

bool Watchdog::due(Clock::time_point now) const
{
    return cn_ && ((stopping_ && !spared_) || (limited_ && now >= deadline_));
}

void Watchdog::loop()
{
    std::unique_lock<std::mutex> lock(m_);
    while (!quit_) {
        if (due(Clock::now())) {
            if (!stopping_ || spared_) timedOut_ = true;
            const db::ConnectionPtr cn = cn_;
            cancelling_ = true;
            lock.unlock();
            // The driver's cancel may wait for the server's answer: nobody waits for this lock meanwhile.
            cn->cancel();
            lock.lock();
            cancelling_ = false;
            ended_.notify_all();
            if (quit_) break;
            // Again after a pause counted from the cancel's return, so that a slow cancel is not repeated
            // back to back.
            if (due(Clock::now())) {
                waitingUntil_ = Clock::now() + std::chrono::milliseconds(kAgainMs);
                cv_.wait_until(lock, waitingUntil_);
            }
            continue;
        }
        if (cn_ && limited_) {
            waitingUntil_ = deadline_;
            cv_.wait_until(lock, waitingUntil_);
        } else {
            waitingUntil_ = Clock::time_point::max();
            cv_.wait(lock);
        }
    }
}

} // namespace loadgen
