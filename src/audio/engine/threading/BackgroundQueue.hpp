// A pool of worker threads that run tasks in the order they were queued, at a
// scheduling priority of their own: the decodes of songs the music will wait for
// run at normal priority, as the transport does, so that other work on the
// machine does not starve them. Background work (importing and measuring songs)
// runs at the lowest priority the system has and starts a task only while no
// queue above it has a task waiting or running, so that a song chosen for
// playback is decoded ahead of it. Destroying the queue lets the
// running tasks finish and drops the ones that have not started. A task that
// throws is logged as a "TASK_FAILED" line of the playback diagnostics log; the
// queue runs on.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace cadenzio {

class BackgroundQueue final {
public:
    /// Normal priority; nice 10; the idle scheduling class (nice 19 where the
    /// system refuses it) and behind every task of the other two.
    enum class Priority { userInitiated, utility, background };

    BackgroundQueue(Priority priority, std::size_t threadCount);
    ~BackgroundQueue();
    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;

    void post(std::function<void()> task);

private:
    void run();
    /// Takes the next task, or none once the queue stops.
    std::optional<std::function<void()>> next();
    static void runGuarded(const std::function<void()>& task);

    const Priority priority_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> tasks_;
    std::atomic<bool> stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace cadenzio
