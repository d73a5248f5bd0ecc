// Turning a length in samples, computed in floating point, into a count that is
// safe to allocate and index: truncated toward zero or rounded, 0 for anything not
// positive or not a number, and never beyond what a buffer can hold.
#pragma once

#include <cmath>
#include <cstdint>

namespace cadenzio {

/// Upper bound of a synthesized buffer's length in samples (about 6 hours of 96 kHz
/// stereo); longer requests are cut there instead of overflowing.
inline constexpr std::int64_t maxSynthesizedSamples = std::int64_t{1} << 32;

/// The longest sound made from what a document says alone (a count-in, a
/// placeholder tone, the clicks of a song without media): an hour, the longest
/// click-only song or pause the editors make. Clicks that follow decoded media are
/// bounded by that media instead.
inline constexpr double maxSynthesizedSeconds = 3600;

inline std::int64_t truncatedSampleCount(double samples) {
    if (!(samples >= 1)) return 0;
    if (samples >= static_cast<double>(maxSynthesizedSamples)) return maxSynthesizedSamples;
    return static_cast<std::int64_t>(samples);
}

/// The nearest count, halves away from zero.
inline std::int64_t roundedSampleCount(double samples) { return truncatedSampleCount(std::round(samples)); }

} // namespace cadenzio
