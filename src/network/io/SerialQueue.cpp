/*
 * Starts the thread that runs the I/O context and joins it once, even when shutdown() comes before
 * the destructor.
 */
#include "network/io/SerialQueue.hpp"

#include <asio/executor_work_guard.hpp>

#include <pthread.h>

namespace cadenzio {

SerialQueue::SerialQueue(std::string label) : label_(std::move(label)) {
    thread_ = std::thread([this] {
        ::pthread_setname_np(::pthread_self(), label_.substr(0, 15).c_str());
        // Without the guard run() would return as soon as no work was pending.
        auto guard = asio::make_work_guard(context_);
        context_.run();
    });
}

SerialQueue::~SerialQueue() { shutdown(); }

void SerialQueue::shutdown() {
    if (!thread_.joinable()) return;
    context_.stop();
    thread_.join();
}

} // namespace cadenzio
