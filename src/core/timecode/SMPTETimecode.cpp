/*
 * Converts seconds to a whole frame count and that count to clock fields, from which label() makes
 * its text. Counting uses the real frame rate, while numbering uses the nominal one. They differ
 * only for drop frame, which therefore has its own path in both steps. Negative input is held at
 * 0.
 */
#include "core/timecode/SMPTETimecode.hpp"

#include "core/text/Format.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cadenzio::SMPTETimecode {
namespace {

constexpr double dropFrameRate = 30000.0 / 1001.0;

/// Frames in ten drop-frame minutes, and in one drop-frame day.
constexpr std::int64_t framesPerTenMinutes = 17982;
// 17982 is 10 × 1800 less the 2 numbers skipped in nine of the ten minutes; a day has 144 such
// blocks, 2589408 frames.
constexpr std::int64_t framesPerDay = framesPerTenMinutes * 6 * 24;

std::int64_t wholeFrames(double frames) {
    // The negated test also catches NaN.
    if (!(frames > 0)) return 0;
    constexpr double limit = 9223372036854775808.0; // 2^63
    // Checked before the cast, because converting a double outside the 64-bit range is undefined.
    if (frames >= limit) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(std::floor(frames));
}

} // namespace

int nominalFramesPerSecond(TimecodeFrameRate rate) {
    switch (rate) {
    case TimecodeFrameRate::fps24: return 24;
    case TimecodeFrameRate::fps25: return 25;
    case TimecodeFrameRate::fps2997DF:
    case TimecodeFrameRate::fps30: return 30;
    }
    return 30;
}

bool isDropFrame(TimecodeFrameRate rate) { return rate == TimecodeFrameRate::fps2997DF; }

double framesPerSecondForLTCBitClock(TimecodeFrameRate rate) {
    return isDropFrame(rate) ? dropFrameRate : nominalFramesPerSecond(rate);
}

std::int64_t frameNumber(double seconds, TimecodeFrameRate rate) {
    if (isDropFrame(rate)) return linearFrames2997(seconds);
    return wholeFrames(std::fmax(seconds, 0) * nominalFramesPerSecond(rate));
}

// Multiplying first keeps the rounded ratio out of the count: 61 s gives 1830000 / 1001, so 1828
// frames.
std::int64_t linearFrames2997(double seconds) { return wholeFrames(std::fmax(seconds, 0) * 30000 / 1001); }

Components componentsFromFrameNumber(std::int64_t frameNumber, TimecodeFrameRate rate) {
    if (isDropFrame(rate)) return dropFrameComponents(frameNumber);
    const std::int64_t n = std::max<std::int64_t>(frameNumber, 0);
    const std::int64_t f = nominalFramesPerSecond(rate);
    // The frames left within the hour. At 25 fps, n = 93137 gives r = 3137 and g = 137, which
    // reads 01:02:05:12.
    const std::int64_t r = n - n / (3600 * f) * 3600 * f;
    const std::int64_t g = r % (60 * f);
    const std::int64_t seconds = g / f;
    return {
        .hours = static_cast<int>(n / (3600 * f) % 24),
        .minutes = static_cast<int>(r / (60 * f)),
        .seconds = static_cast<int>(seconds),
        .frames = static_cast<int>(g - f * seconds),
    };
}

Components dropFrameComponents(std::int64_t linearFrameNumber) {
    // Whole drop-frame days change nothing after the hours wrap; taking them off
    // first keeps the sums below within 64 bits for any count.
    const std::int64_t n = std::max<std::int64_t>(linearFrameNumber, 0) % framesPerDay;
    const std::int64_t d = n / framesPerTenMinutes;
    const std::int64_t m = n % framesPerTenMinutes;
    // Adds back the skipped numbers: 18 per full block and 2 per later minute begun in this one.
    // The block's first minute has 1800 frames and the others 1798, hence m - 2: 1799 stays 1799,
    // while 1800 becomes 1802, or 00:01:00;02. For m below 2 the division truncates to 0.
    const std::int64_t numbered = n + 18 * d + 2 * ((m - 2) / 1798);
    return {
        .hours = static_cast<int>(numbered / 108000 % 24),
        .minutes = static_cast<int>(numbered / 1800 % 60),
        .seconds = static_cast<int>(numbered / 30 % 60),
        .frames = static_cast<int>(numbered % 30),
    };
}

Components componentsFromSeconds(double seconds, TimecodeFrameRate rate) {
    return componentsFromFrameNumber(frameNumber(seconds, rate), rate);
}

std::string label(double seconds, TimecodeFrameRate rate) {
    const Components c = componentsFromSeconds(seconds, rate);
    return format("%02d:%02d:%02d%@%02d", {c.hours, c.minutes, c.seconds, isDropFrame(rate) ? ";" : ":", c.frames});
}

} // namespace cadenzio::SMPTETimecode
