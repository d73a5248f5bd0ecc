#include "app/model/OrvoWorkPool.hpp"

#include <algorithm>
#include <thread>

namespace cadenzio {

OrvoWorkPool::OrvoWorkPool(MainQueue& mainQueue, BackgroundQueue::Priority priority, std::size_t threadCount)
    : mainQueue_(mainQueue), priority_(priority),
      threadCount_(threadCount > 0 ? threadCount : std::max(1u, std::thread::hardware_concurrency())) {}

OrvoWorkPool::~OrvoWorkPool() = default;

void OrvoWorkPool::post(Job job) {
    if (!queue_) queue_ = std::make_unique<BackgroundQueue>(priority_, threadCount_);
    queue_->post([this, job = std::move(job)] {
        if (std::function<void()> apply = job()) mainQueue_.post(std::move(apply));
    });
}

} // namespace cadenzio
