// Writes SMPTE linear timecode into one channel of an interleaved output buffer:
// 80 bits per frame in biphase-mark coding, at the level ±0.45 × gain. The signal
// at a sample is a function of its timecode time alone, so the generator keeps no
// state: seeks, loops and restarts need no resynchronisation.
#pragma once

#include "core/model/TimecodeFrameRate.hpp"

#include <cstdint>

namespace cadenzio {

class LTCGenerator {
public:
    /// Adds LTC to channel `outputChannel` of `frameCount` interleaved frames; the
    /// timecode time of frame i is `startOffsetSeconds` + (`startSamplePosition` + i)
    /// ÷ `sampleRate`. Writes nothing for a rate that is not above 0, a channel
    /// outside the buffer, or times that are not finite; a gain that is not a
    /// positive finite number adds silence. Allocates nothing.
    void render(float* samples, std::int64_t frameCount, std::int64_t startSamplePosition, TimecodeFrameRate frameRate,
                double startOffsetSeconds, int outputChannel, int outputChannelCount, double sampleRate,
                float gain) const noexcept;

    /// Every parameter comes with each render call: nothing to configure.
    void configure(TimecodeFrameRate /*frameRate*/, double /*startOffsetSeconds*/) const noexcept {}
};

} // namespace cadenzio
