// The commands on their way from the main thread to the thread that runs the
// render cycle, oldest first. Any thread may enqueue; the render cycle drains
// the whole queue at once. One short lock guards the list.
#pragma once

#include "core/transport/TransportCommand.hpp"

#include <mutex>
#include <vector>

namespace cadenzio {

class TransportCommandQueue final {
public:
    TransportCommandQueue() = default;
    TransportCommandQueue(const TransportCommandQueue&) = delete;
    TransportCommandQueue& operator=(const TransportCommandQueue&) = delete;

    void enqueue(TransportCommand command);

    /// Replaces the contents of `commands` with every pending command, oldest
    /// first, and leaves the queue empty. The two lists trade their storage, so
    /// a caller that keeps its list from cycle to cycle allocates nothing.
    void drain(std::vector<TransportCommand>& commands);

private:
    std::mutex lock_;
    std::vector<TransportCommand> pending_;
};

} // namespace cadenzio
