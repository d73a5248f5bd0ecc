// While one lives, a song may hold the given bytes of decoded sound, whatever the
// machine's memory, so that a test judges lengths against a limit of its own.
#pragma once

#include "audio/decoding/DecodedSoundLimit.hpp"

#include <cstdint>

namespace cadenzio::test {

class HeldSoundLimit {
public:
    explicit HeldSoundLimit(std::uint64_t bytes) { DecodedSoundLimit::setBytesForTesting(bytes); }
    /// As many bytes as `seconds` of stereo at 48 kHz take.
    static HeldSoundLimit ofStereoSeconds(double seconds) {
        return HeldSoundLimit(static_cast<std::uint64_t>(seconds * 48000) * 2 * sizeof(float));
    }
    ~HeldSoundLimit() { DecodedSoundLimit::setBytesForTesting(std::nullopt); }
    HeldSoundLimit(const HeldSoundLimit&) = delete;
    HeldSoundLimit& operator=(const HeldSoundLimit&) = delete;
};

} // namespace cadenzio::test
