#include "audio/engine/threading/BackgroundQueue.hpp"

#include "audio/diagnostics/AudioPlaybackDiagnostics.hpp"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <exception>
#include <optional>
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
        static ForegroundWork work;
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

BackgroundQueue::BackgroundQueue(Priority priority, std::size_t threadCount) : priority_(priority) {
    for (std::size_t i = 0; i < (threadCount == 0 ? 1 : threadCount); ++i) threads_.emplace_back([this] { run(); });
}

BackgroundQueue::~BackgroundQueue() {
    std::size_t dropped = 0;
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
        dropped = tasks_.size();
        tasks_.clear();
    }
    changed_.notify_all();
    if (priority_ == Priority::background)
        ForegroundWork::shared().wake();
    else if (dropped > 0)
        ForegroundWork::shared().add(-static_cast<std::int64_t>(dropped));
    for (auto& thread : threads_) thread.join();
}

void BackgroundQueue::post(std::function<void()> task) {
    {
        std::lock_guard guard(lock_);
        if (stopping_) return;
        if (priority_ != Priority::background) ForegroundWork::shared().add(1);
        tasks_.push_back(std::move(task));
    }
    changed_.notify_one();
}

std::optional<std::function<void()>> BackgroundQueue::next() {
    while (true) {
        {
            std::unique_lock guard(lock_);
            changed_.wait(guard, [this] { return stopping_ || !tasks_.empty(); });
            if (stopping_) return std::nullopt;
            if (priority_ != Priority::background) {
                std::function<void()> task = std::move(tasks_.front());
                tasks_.pop_front();
                return task;
            }
        }
        // A background task starts only once the other queues are idle, and is
        // taken afterwards: another worker may have taken it meanwhile.
        if (!ForegroundWork::shared().awaitIdle(stopping_)) return std::nullopt;
        std::lock_guard guard(lock_);
        if (stopping_) return std::nullopt;
        if (tasks_.empty()) continue;
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        return task;
    }
}

void BackgroundQueue::run() {
    applyPriority(priority_);
    while (const std::optional<std::function<void()>> task = next()) {
        runGuarded(*task);
        if (priority_ != Priority::background) ForegroundWork::shared().add(-1);
    }
}

void BackgroundQueue::runGuarded(const std::function<void()>& task) {
    // An exception leaving a worker thread would end the process; the task's
    // failure is logged and the queue goes on with the next one.
    try {
        task();
    } catch (const std::exception& error) {
        AudioPlaybackDiagnostics::shared().logPlaybackSession(std::string("TASK_FAILED ") + error.what());
    } catch (...) {
        AudioPlaybackDiagnostics::shared().logPlaybackSession("TASK_FAILED");
    }
}

} // namespace cadenzio
