/*
 * Runs the calls in order on a detached thread that ends when none are left; a caller's ticket is
 * reached once `finished_` has counted its call.
 */
#include "audio/device/jack/JackReleaseQueue.hpp"

#include <thread>

namespace cadenzio {

bool JackReleaseQueue::run(std::function<void()> call, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    waiting_.push_back(std::move(call));
    const std::uint64_t ticket = ++handed_;
    if (!draining_) {
        draining_ = true;
        std::thread([self = shared_from_this()] { self->drain(); }).detach();
    }
    if (late_) return false;
    if (done_.wait_for(lock, limit, [&] { return finished_ >= ticket; })) return true;
    late_ = true;
    return false;
}

void JackReleaseQueue::drain() {
    std::unique_lock lock(mutex_);
    while (!waiting_.empty()) {
        std::function<void()> call = std::move(waiting_.front());
        waiting_.pop_front();
        lock.unlock();
        call();
        // Destroys what the call owns outside the lock, and before a waiting caller is told that
        // it is done.
        call = nullptr;
        lock.lock();
        ++finished_;
        done_.notify_all();
    }
    late_ = false;
    draining_ = false;
}

} // namespace cadenzio
