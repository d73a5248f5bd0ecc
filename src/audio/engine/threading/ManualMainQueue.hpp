// A main queue whose tasks run when the owner asks: the application model pumps
// it from its main loop, tests pump it by hand. Any thread may post.
#pragma once

#include "audio/engine/threading/MainQueue.hpp"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace cadenzio {

class ManualMainQueue final : public MainQueue {
public:
    void post(std::function<void()> task) override;

    /// Runs the tasks posted so far, oldest first, on the calling thread; tasks
    /// they post wait for the next call. Returns how many ran.
    std::size_t runPending();
    /// Runs pending tasks, waiting up to `timeout` for one to arrive, until
    /// `done()` holds; returns whether it held in time.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

private:
    std::mutex lock_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> tasks_;
};

} // namespace cadenzio
