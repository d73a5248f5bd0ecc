/*
 * Builds an outgoing frame in one buffer, the length first and then a copy of the payload, after
 * refusing payloads over the limit.
 */
#include "core/sync/SyncFraming.hpp"

#include "core/text/Format.hpp"

namespace cadenzio {

SyncFrameTooLargeError::SyncFrameTooLargeError(std::size_t payloadSize)
    : std::length_error(format("Message of %@ bytes not sent: longer than the frame limit of %@ bytes",
                               {payloadSize, SyncFraming::maxFrameLength})),
      payloadSize_(payloadSize) {}

std::vector<std::uint8_t> SyncFraming::frame(std::span<const std::uint8_t> payload) {
    // This has to precede the cast to 32 bits, which would cut a larger size short. A payload of
    // exactly the limit passes.
    if (payload.size() > maxFrameLength) throw SyncFrameTooLargeError(payload.size());
    const auto length = static_cast<std::uint32_t>(payload.size());
    std::vector<std::uint8_t> bytes;
    bytes.reserve(headerSize + payload.size());
    // The most significant byte goes first: a length of 300 (0x12C) is written as 0, 0, 1, 44.
    bytes.push_back(static_cast<std::uint8_t>(length >> 24));
    bytes.push_back(static_cast<std::uint8_t>(length >> 16));
    bytes.push_back(static_cast<std::uint8_t>(length >> 8));
    bytes.push_back(static_cast<std::uint8_t>(length));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

} // namespace cadenzio
