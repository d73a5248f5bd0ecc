// A pool of worker threads that run tasks in the order they were queued, at a
// scheduling priority of their own: song decodes for commands run on a queue at
// normal priority, next-song preloads on one below it, so that a preload never
// slows down what the operator asked for. Destroying the queue lets the running
// tasks finish and drops the ones that have not started. A task that throws is
// logged as a "TASK_FAILED" line of the playback diagnostics log; the queue runs on.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace cadenzio {

class BackgroundQueue final {
public:
    enum class Priority { userInitiated, utility };

    BackgroundQueue(Priority priority, std::size_t threadCount);
    ~BackgroundQueue();
    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;

    void post(std::function<void()> task);

private:
    void run();
    static void runGuarded(const std::function<void()>& task);

    const Priority priority_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace cadenzio
