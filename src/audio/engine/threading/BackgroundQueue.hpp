// A pool of worker threads that run tasks in the order they were queued, at a
// scheduling priority of their own: the decodes of songs the music will wait for
// run at normal priority, as the transport does, so that other work on the
// machine does not starve them. Background work (importing and measuring songs)
// runs at the lowest priority the system has and starts a task only while no
// queue above it has a task waiting or running, so that a song chosen for
// playback is decoded ahead of it. Destroying the queue drops the tasks that
// have not started and lets the running ones finish: it waits for them, or, for
// a queue made with a patience, that long at most, and leaves a task still
// running then to end on its own thread (a library call with no time limit
// never holds the end of the process). A task that throws is logged as a
// "TASK_FAILED" line of the playback diagnostics log; the queue runs on.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace cadenzio {

class BackgroundQueue final {
public:
    /// Normal priority; nice 10; the idle scheduling class (nice 19 where the
    /// system refuses it) and behind every task of the other two.
    enum class Priority { userInitiated, utility, background };

    /// With a `patience`, the queue's tasks must touch nothing that may go once
    /// the queue is gone: one that runs longer is left running past it.
    BackgroundQueue(Priority priority, std::size_t threadCount,
                    std::optional<std::chrono::milliseconds> patience = std::nullopt);
    ~BackgroundQueue();
    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;

    void post(std::function<void()> task);

private:
    /// What the workers share with the queue; a worker left running holds it on.
    struct State;

    std::shared_ptr<State> state_;
    std::optional<std::chrono::milliseconds> patience_;
    std::vector<std::thread> threads_;
};

} // namespace cadenzio
