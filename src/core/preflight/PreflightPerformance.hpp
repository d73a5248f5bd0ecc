// The audio and memory figures of the running system that the pre-show check judges.
#pragma once

#include <cstdint>

namespace cadenzio {

struct PreflightPerformance {
    /// The highest audio processing load measured, as a fraction (1 is 100 %).
    double audioPeak = 0;
    /// Audio dropouts since the counter was last reset.
    std::int64_t dropouts = 0;
    /// The application's share of the computer's memory, as a fraction.
    double memoryFraction = 0;
    /// The current audio buffer size in frames.
    std::int64_t bufferFrames = 0;

    friend bool operator==(const PreflightPerformance&, const PreflightPerformance&) = default;
};

} // namespace cadenzio
