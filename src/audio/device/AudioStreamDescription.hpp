// The sample layout of a device stream: rate, sample type, bytes and channels
// per frame, and whether channels are interleaved or have a buffer each.
#pragma once

#include <cstdint>

namespace cadenzio {

struct AudioStreamDescription {
    /// The only format ID the driver writes: linear PCM ('lpcm').
    static constexpr std::uint32_t linearPCM = 0x6C70636D;

    static constexpr std::uint32_t isFloat = 1u << 0;
    static constexpr std::uint32_t isBigEndian = 1u << 1;
    static constexpr std::uint32_t isSignedInteger = 1u << 2;
    static constexpr std::uint32_t isPacked = 1u << 3;
    static constexpr std::uint32_t isNonInterleaved = 1u << 5;

    double sampleRate = 0;
    std::uint32_t formatID = 0;
    std::uint32_t formatFlags = 0;
    std::uint32_t bytesPerPacket = 0;
    std::uint32_t framesPerPacket = 0;
    /// For a non-interleaved format: the bytes of one channel's sample.
    std::uint32_t bytesPerFrame = 0;
    std::uint32_t channelsPerFrame = 0;
    std::uint32_t bitsPerChannel = 0;

    bool isLinearPCM() const { return formatID == linearPCM; }
    bool hasFlags(std::uint32_t flags) const { return (formatFlags & flags) == flags; }

    bool operator==(const AudioStreamDescription&) const = default;
};

} // namespace cadenzio
