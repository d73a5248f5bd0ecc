/*
 * Hands commands over in the order they were enqueued, holding the lock only briefly.
 */
#include "audio/engine/TransportCommandQueue.hpp"

#include <utility>

namespace cadenzio {

void TransportCommandQueue::enqueue(TransportCommand command, std::optional<Uuid> madeOnSong) {
    std::lock_guard guard(lock_);
    pending_.push_back({std::move(command), std::move(madeOnSong)});
}

void TransportCommandQueue::drain(std::vector<Entry>& entries) {
    // Old entries are destroyed before the lock is taken; the swap then leaves the queue this
    // emptied list.
    entries.clear();
    std::lock_guard guard(lock_);
    if (!pending_.empty()) std::swap(entries, pending_);
}

bool TransportCommandQueue::isEmpty() const {
    std::lock_guard guard(lock_);
    return pending_.empty();
}

} // namespace cadenzio
