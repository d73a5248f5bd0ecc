#include "audio/engine/threading/BackgroundQueue.hpp"

#include "audio/diagnostics/AudioPlaybackDiagnostics.hpp"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <utility>

namespace cadenzio {
namespace {

/// Linux keeps the nice value per thread, so these lower only the calling thread.
void setCurrentThreadNice(int nice, bool relative) {
    const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, thread);
    if (errno == 0) ::setpriority(PRIO_PROCESS, thread, relative ? current + nice : nice);
}

void applyPriority(BackgroundQueue::Priority priority) {
    switch (priority) {
    case BackgroundQueue::Priority::userInitiated: return;
    case BackgroundQueue::Priority::utility: setCurrentThreadNice(10, true); return;
    case BackgroundQueue::Priority::background: {
        const sched_param idle{};
        if (::pthread_setschedparam(::pthread_self(), SCHED_IDLE, &idle) != 0) setCurrentThreadNice(19, false);
        return;
    }
    }
}

/// The tasks waiting or running on queues above background, in the whole process.
class ForegroundWork {
public:
    static ForegroundWork& shared() {
        // Never destroyed: a worker left running may still count off while the process ends.
        static ForegroundWork& work = *new ForegroundWork;
        return work;
    }
    void add(std::int64_t count) {
        {
            std::lock_guard guard(lock_);
            count_ += count;
        }
        if (count < 0) idle_.notify_all();
    }
    /// Waits until no such task is left; false when `stopping` was set meanwhile.
    bool awaitIdle(const std::atomic<bool>& stopping) {
        std::unique_lock guard(lock_);
        idle_.wait(guard, [&] { return count_ == 0 || stopping; });
        return !stopping;
    }
    /// Wakes the waiters, so that a queue that stops sees it.
    void wake() {
        { std::lock_guard guard(lock_); }
        idle_.notify_all();
    }

private:
    std::mutex lock_;
    std::condition_variable idle_;
    std::int64_t count_ = 0;
};

} // namespace

struct BackgroundQueue::State {
    explicit State(Priority priority, std::size_t threadCount) : priority(priority), ended(threadCount, false) {}

    /// Takes the next task, or none once the queue stops.
    std::optional<std::function<void()>> next();
    void run(std::size_t worker);
    void runGuarded(const std::function<void()>& task) const;

    const Priority priority;
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::function<void()>> tasks;
    std::atomic<bool> stopping = false;
    /// The queue is gone and left its running tasks behind.
    std::atomic<bool> leftBehind = false;
    /// Which workers have ended; the queue waits on `changed` for them.
    std::vector<bool> ended;
};

BackgroundQueue::BackgroundQueue(Priority priority, std::size_t threadCount,
                                 std::optional<std::chrono::milliseconds> patience)
    : state_(std::make_shared<State>(priority, threadCount == 0 ? 1 : threadCount)), patience_(patience) {
    for (std::size_t i = 0; i < state_->ended.size(); ++i)
        threads_.emplace_back([state = state_, i] { state->run(i); });
}

BackgroundQueue::~BackgroundQueue() {
    State& state = *state_;
    std::size_t dropped = 0;
    {
        std::lock_guard guard(state.lock);
        state.stopping = true;
        dropped = state.tasks.size();
        state.tasks.clear();
    }
    state.changed.notify_all();
    if (state.priority == Priority::background)
        ForegroundWork::shared().wake();
    else if (dropped > 0)
        ForegroundWork::shared().add(-static_cast<std::int64_t>(dropped));
    if (!patience_) {
        for (auto& thread : threads_) thread.join();
        return;
    }
    std::vector<bool> ended;
    {
        std::unique_lock guard(state.lock);
        state.changed.wait_for(guard, *patience_, [&] {
            return std::all_of(state.ended.begin(), state.ended.end(), [](bool done) { return done; });
        });
        ended = state.ended;
        state.leftBehind = true;
    }
    for (std::size_t i = 0; i < threads_.size(); ++i) {
        if (ended[i])
            threads_[i].join();
        else
            threads_[i].detach();
    }
}

void BackgroundQueue::post(std::function<void()> task) {
    {
        std::lock_guard guard(state_->lock);
        if (state_->stopping) return;
        if (state_->priority != Priority::background) ForegroundWork::shared().add(1);
        state_->tasks.push_back(std::move(task));
    }
    state_->changed.notify_one();
}

std::optional<std::function<void()>> BackgroundQueue::State::next() {
    while (true) {
        {
            std::unique_lock guard(lock);
            changed.wait(guard, [this] { return stopping || !tasks.empty(); });
            if (stopping) return std::nullopt;
            if (priority != Priority::background) {
                std::function<void()> task = std::move(tasks.front());
                tasks.pop_front();
                return task;
            }
        }
        // A background task starts only once the other queues are idle, and is
        // taken afterwards: another worker may have taken it meanwhile.
        if (!ForegroundWork::shared().awaitIdle(stopping)) return std::nullopt;
        std::lock_guard guard(lock);
        if (stopping) return std::nullopt;
        if (tasks.empty()) continue;
        std::function<void()> task = std::move(tasks.front());
        tasks.pop_front();
        return task;
    }
}

void BackgroundQueue::State::run(std::size_t worker) {
    applyPriority(priority);
    while (const std::optional<std::function<void()>> task = next()) {
        runGuarded(*task);
        if (priority != Priority::background) ForegroundWork::shared().add(-1);
    }
    {
        std::lock_guard guard(lock);
        ended[worker] = true;
    }
    changed.notify_all();
}

void BackgroundQueue::State::runGuarded(const std::function<void()>& task) const {
    // An exception leaving a worker thread would end the process; the task's
    // failure is logged and the queue goes on with the next one. A task left
    // behind by its queue ends while the process does: it logs nothing.
    try {
        task();
    } catch (const std::exception& error) {
        if (!leftBehind)
            AudioPlaybackDiagnostics::shared().logPlaybackSession(std::string("TASK_FAILED ") + error.what());
    } catch (...) {
        if (!leftBehind) AudioPlaybackDiagnostics::shared().logPlaybackSession("TASK_FAILED");
    }
}

} // namespace cadenzio
