// What one step of a server session produced: the envelopes to send back, the
// commands and edits to pass on, and what the server must do with the connection.
#pragma once

#include "core/editing/ShowEdit.hpp"
#include "core/sync/SyncEnvelope.hpp"
#include "core/transport/TransportCommand.hpp"

#include <vector>

namespace cadenzio {

struct SyncSessionOutput {
    /// In the order in which they are to be sent.
    std::vector<SyncEnvelope> replies{};
    std::vector<TransportCommand> commands{};
    std::vector<ShowEdit> edits{};
    /// The connection is to be closed once the replies are out.
    bool shouldClose = false;
    /// This step authenticated the device.
    bool didAuthenticate = false;
    /// The device asked for the whole show again.
    bool needsResync = false;
    /// This step's wrong PIN was the last one that PIN takes: it pairs no device any more.
    bool stoppedPairing = false;

    friend bool operator==(const SyncSessionOutput&, const SyncSessionOutput&) = default;
};

} // namespace cadenzio
