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

void Watchdog::begin(const db::ConnectionPtr& cn, qint64 limitMs)
{
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(m_);
        cn_ = cn;
        timedOut_ = false;
        limited_ = limitMs > 0;
        if (limited_) deadline_ = Clock::now() + std::chrono::milliseconds(limitMs);
        wake = stopping_ || (limited_ && deadline_ < waitingUntil_);
    }
    if (wake) cv_.notify_one();
}

bool Watchdog::end()
{
    std::lock_guard<std::mutex> lock(m_);
    cn_.reset();
    limited_ = false;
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

void Watchdog::loop()
{
    std::unique_lock<std::mutex> lock(m_);
    while (!quit_) {
        const Clock::time_point now = Clock::now();
        if (cn_ && (stopping_ || (limited_ && now >= deadline_))) {
            if (!stopping_) timedOut_ = true;
            // Under the lock: end() waits for it, so no cancel reaches the connection's next statement.
            cn_->cancel();
            waitingUntil_ = now + std::chrono::milliseconds(kAgainMs);
            cv_.wait_until(lock, waitingUntil_);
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
