/*
 * Posting threads append under the lock and wake a waiter; the pumping thread swaps the whole
 * queue out and runs it unlocked, so a task may post again without deadlock.
 */
#include "audio/engine/threading/ManualMainQueue.hpp"

#include <utility>

namespace cadenzio {

void ManualMainQueue::post(std::function<void()> task) {
    {
        std::lock_guard guard(lock_);
        tasks_.push_back(std::move(task));
    }
    posted_.notify_all();
}

std::size_t ManualMainQueue::runPending() {
    std::deque<std::function<void()>> due;
    {
        std::lock_guard guard(lock_);
        due.swap(tasks_);
    }
    for (auto& task : due) task();
    return due.size();
}

bool ManualMainQueue::runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        runPending();
        if (done()) return true;
        std::unique_lock guard(lock_);
        // The empty check under the lock catches a post made since runPending(). Any wake-up loops
        // round to test done() again; only a timeout with nothing queued ends the wait.
        if (tasks_.empty() && posted_.wait_until(guard, deadline) == std::cv_status::timeout && tasks_.empty()) {
            guard.unlock();
            runPending();
            return done();
        }
    }
}

} // namespace cadenzio
