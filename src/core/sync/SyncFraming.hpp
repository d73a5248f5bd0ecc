// Length-prefix framing of the sync connection: each message travels as a 4-byte
// big-endian byte count followed by that many bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace cadenzio {

/// A message too long for any reader: the sender skips it (and logs the message).
class SyncFrameTooLargeError : public std::length_error {
public:
    explicit SyncFrameTooLargeError(std::size_t payloadSize);

    std::size_t payloadSize() const { return payloadSize_; }

private:
    std::size_t payloadSize_;
};

struct SyncFraming {
    /// Size of the length field in front of every payload.
    static constexpr std::size_t headerSize = 4;
    /// Longest payload a reader accepts (64 MiB); a longer declared length ends the connection.
    static constexpr std::uint32_t maxFrameLength = 0x4000000;

    /// The 4-byte big-endian length followed by the payload. Throws
    /// SyncFrameTooLargeError for a payload longer than `maxFrameLength`, which
    /// no peer would accept.
    static std::vector<std::uint8_t> frame(std::span<const std::uint8_t> payload);
};

} // namespace cadenzio
