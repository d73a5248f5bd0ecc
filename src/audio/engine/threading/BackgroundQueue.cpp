#include "audio/engine/threading/BackgroundQueue.hpp"

#include "audio/diagnostics/AudioPlaybackDiagnostics.hpp"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <exception>
#include <string>
#include <utility>

namespace cadenzio {
namespace {

/// Utility work runs at a nice level of 10 relative to the process. Linux keeps
/// the nice value per thread, so this lowers only the calling thread.
void lowerCurrentThreadPriority() {
    const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, thread);
    if (errno == 0) ::setpriority(PRIO_PROCESS, thread, current + 10);
}

} // namespace

BackgroundQueue::BackgroundQueue(Priority priority, std::size_t threadCount) : priority_(priority) {
    for (std::size_t i = 0; i < (threadCount == 0 ? 1 : threadCount); ++i) threads_.emplace_back([this] { run(); });
}

BackgroundQueue::~BackgroundQueue() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
        tasks_.clear();
    }
    changed_.notify_all();
    for (auto& thread : threads_) thread.join();
}

void BackgroundQueue::post(std::function<void()> task) {
    {
        std::lock_guard guard(lock_);
        if (stopping_) return;
        tasks_.push_back(std::move(task));
    }
    changed_.notify_one();
}

void BackgroundQueue::run() {
    if (priority_ == Priority::utility) lowerCurrentThreadPriority();
    while (true) {
        std::function<void()> task;
        {
            std::unique_lock guard(lock_);
            changed_.wait(guard, [this] { return stopping_ || !tasks_.empty(); });
            if (stopping_) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        runGuarded(task);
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
