// Background work of the application model spread over the machine's cores: a
// job runs on one of the pool's threads and returns the step that applies its
// result, which the pool hands to the main queue. The threads are made on the
// first job. Stopping the pool (destroying it does) asks the running jobs to stop
// through the pool's stop token, drops the jobs that have not started and
// anything the running ones return. Destroying it then waits two seconds at most
// for the running jobs: one held longer in a library call that cannot be stopped
// is left to end on its own, and must touch nothing of its owner's but through
// the step it returns.
#pragma once

#include "audio/engine/threading/BackgroundQueue.hpp"
#include "audio/engine/threading/MainQueue.hpp"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <stop_token>

namespace cadenzio {

class OrvoWorkPool final {
public:
    /// A job: runs off the main thread, returns what to do on it (may be empty).
    using Job = std::function<std::function<void()>()>;

    /// How long destroying the pool waits for its running jobs.
    static constexpr std::chrono::milliseconds patience{2000};

    /// One thread per core (at least one) unless a count is given.
    OrvoWorkPool(MainQueue& mainQueue, BackgroundQueue::Priority priority, std::size_t threadCount = 0);
    ~OrvoWorkPool();
    OrvoWorkPool(const OrvoWorkPool&) = delete;
    OrvoWorkPool& operator=(const OrvoWorkPool&) = delete;

    std::size_t threadCount() const { return threadCount_; }
    void post(Job job);

    /// Stopped when the pool is: jobs that can give up early watch it.
    std::stop_token stopToken() const { return stop_.get_token(); }
    /// From now on nothing reaches the main queue and no job starts.
    void stop();

private:
    /// The way to the main queue, shared with the jobs; closed by `stop`.
    struct Results;

    BackgroundQueue::Priority priority_;
    std::size_t threadCount_;
    std::shared_ptr<Results> results_;
    std::stop_source stop_;
    std::unique_ptr<BackgroundQueue> queue_;
};

} // namespace cadenzio
