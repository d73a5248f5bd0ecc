#include "audio/engine/TransportCommandQueue.hpp"

#include <utility>

namespace cadenzio {

void TransportCommandQueue::enqueue(TransportCommand command) {
    std::lock_guard guard(lock_);
    pending_.push_back(std::move(command));
}

void TransportCommandQueue::drain(std::vector<TransportCommand>& commands) {
    commands.clear();
    std::lock_guard guard(lock_);
    if (!pending_.empty()) std::swap(commands, pending_);
}

} // namespace cadenzio
