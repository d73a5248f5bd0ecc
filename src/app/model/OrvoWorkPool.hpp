// Background work of the application model spread over the machine's cores: a
// job runs on one of the pool's threads and returns the step that applies its
// result, which the pool hands to the main queue. The threads are made on the
// first job. Destroying the pool drops the jobs that have not started and waits
// for the running ones, whose steps still go to the main queue.
#pragma once

#include "audio/engine/threading/BackgroundQueue.hpp"
#include "audio/engine/threading/MainQueue.hpp"

#include <cstddef>
#include <functional>
#include <memory>

namespace cadenzio {

class OrvoWorkPool final {
public:
    /// A job: runs off the main thread, returns what to do on it (may be empty).
    using Job = std::function<std::function<void()>()>;

    /// One thread per core (at least one) unless a count is given.
    OrvoWorkPool(MainQueue& mainQueue, BackgroundQueue::Priority priority, std::size_t threadCount = 0);
    ~OrvoWorkPool();
    OrvoWorkPool(const OrvoWorkPool&) = delete;
    OrvoWorkPool& operator=(const OrvoWorkPool&) = delete;

    std::size_t threadCount() const { return threadCount_; }
    void post(Job job);

private:
    MainQueue& mainQueue_;
    BackgroundQueue::Priority priority_;
    std::size_t threadCount_;
    std::unique_ptr<BackgroundQueue> queue_;
};

} // namespace cadenzio
