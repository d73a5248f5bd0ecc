// The receiving side of sync framing: turns the chunks a connection hands over
// into whole frame payloads, keeping at most one unfinished frame between calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace cadenzio {

class SyncFrameDecoder {
public:
    using Frame = std::vector<std::uint8_t>;

    /// Adds one received chunk and returns the payloads it completes, in stream
    /// order (empty while none is complete). Returns no list when the stream
    /// declares a frame longer than SyncFraming::maxFrameLength: the decoder is
    /// then empty, frames completed earlier in the same chunk are dropped too,
    /// and the connection is to be closed.
    std::optional<std::vector<Frame>> append(std::span<const std::uint8_t> chunk);

    /// The received bytes not yet returned: part of one frame, header included.
    std::span<const std::uint8_t> buffered() const { return buffer_; }

private:
    std::vector<std::uint8_t> buffer_;
};

} // namespace cadenzio
