// The commands on their way from the main thread to the thread that runs the
// render cycle, oldest first. Any thread may enqueue; the render cycle drains
// the whole queue at once. One short lock guards the list.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/transport/TransportCommand.hpp"

#include <mutex>
#include <optional>
#include <vector>

namespace cadenzio {

class TransportCommandQueue final {
public:
    struct Entry {
        TransportCommand command;
        /// The song the command was made on, for a command that acts only on it
        /// (a seek); none for a command that acts on whatever is current then.
        std::optional<Uuid> madeOnSong;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    TransportCommandQueue() = default;
    TransportCommandQueue(const TransportCommandQueue&) = delete;
    TransportCommandQueue& operator=(const TransportCommandQueue&) = delete;

    void enqueue(TransportCommand command, std::optional<Uuid> madeOnSong = std::nullopt);

    /// Replaces the contents of `entries` with every pending command, oldest
    /// first, and leaves the queue empty. The two lists trade their storage, so
    /// a caller that keeps its list from cycle to cycle allocates nothing.
    void drain(std::vector<Entry>& entries);
    /// Whether no command waits for the render cycle.
    bool isEmpty() const;

private:
    mutable std::mutex lock_;
    std::vector<Entry> pending_;
};

} // namespace cadenzio
