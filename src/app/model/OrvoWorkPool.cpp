#include "app/model/OrvoWorkPool.hpp"

#include <algorithm>
#include <mutex>
#include <thread>
#include <utility>

namespace cadenzio {

struct OrvoWorkPool::Results {
    explicit Results(MainQueue& queue) : mainQueue(&queue) {}
    std::mutex lock;
    /// None once the pool stopped.
    MainQueue* mainQueue;
};

OrvoWorkPool::OrvoWorkPool(MainQueue& mainQueue, BackgroundQueue::Priority priority, std::size_t threadCount)
    : priority_(priority),
      threadCount_(threadCount > 0 ? threadCount : std::max(1u, std::thread::hardware_concurrency())),
      results_(std::make_shared<Results>(mainQueue)) {}

OrvoWorkPool::~OrvoWorkPool() {
    stop();
    queue_.reset();
}

void OrvoWorkPool::post(Job job) {
    if (stop_.stop_requested()) return;
    if (!queue_) queue_ = std::make_unique<BackgroundQueue>(priority_, threadCount_, patience);
    // A job left running past the pool reaches nothing of it: only the shared way
    // to the main queue, closed by then.
    queue_->post([results = results_, stop = stop_.get_token(), job = std::move(job)] {
        if (stop.stop_requested()) return;
        std::function<void()> apply = job();
        std::lock_guard guard(results->lock);
        if (apply && results->mainQueue) results->mainQueue->post(std::move(apply));
    });
}

void OrvoWorkPool::stop() {
    {
        std::lock_guard guard(results_->lock);
        results_->mainQueue = nullptr;
    }
    stop_.request_stop();
}

} // namespace cadenzio
