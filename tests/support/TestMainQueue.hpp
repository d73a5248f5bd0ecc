// A main queue the test runs by hand: any thread posts tasks, and the test's own
// thread runs them when it drains the queue, as the window's event loop would.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace cadenzio::testing {

class TestMainQueue {
public:
    /// The function to hand to code that posts to the main queue.
    std::function<void(std::function<void()>)> poster() {
        return [this](std::function<void()> task) {
            {
                const std::lock_guard lock(mutex_);
                tasks_.push_back(std::move(task));
            }
            posted_.notify_all();
        };
    }

    std::size_t pending() const {
        const std::lock_guard lock(mutex_);
        return tasks_.size();
    }

    /// Runs the tasks posted so far, and those they post; the number run.
    std::size_t drain() {
        std::size_t ran = 0;
        for (;;) {
            std::function<void()> task;
            {
                const std::lock_guard lock(mutex_);
                if (tasks_.empty()) return ran;
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            task();
            ++ran;
        }
    }

    /// Waits until something is posted; false when nothing came within the limit.
    bool waitForTask(std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
        std::unique_lock lock(mutex_);
        return posted_.wait_for(lock, limit, [&] { return !tasks_.empty(); });
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable posted_;
    std::deque<std::function<void()>> tasks_;
};

} // namespace cadenzio::testing
