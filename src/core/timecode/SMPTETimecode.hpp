// The arithmetic of SMPTE timecode shared by the LTC and MTC writers and the
// timeline's timecode lane: a time in seconds as a frame count and as hours,
// minutes, seconds and frames (with the drop-frame numbering of 29.97 fps), and
// the label text of a timecode.
#pragma once

#include "core/model/TimecodeFrameRate.hpp"

#include <cstdint>
#include <string>

namespace cadenzio::SMPTETimecode {

struct Components {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int frames = 0;

    bool operator==(const Components&) const = default;
};

/// 24, 25, 30 and 30 (29.97 drop frame counts 30 frame numbers per second).
int nominalFramesPerSecond(TimecodeFrameRate rate);
/// True for 29.97 fps drop frame alone.
bool isDropFrame(TimecodeFrameRate rate);
/// The real frame rate the LTC writer clocks its bits at: 30000/1001 for drop
/// frame, else the nominal rate.
double framesPerSecondForLTCBitClock(TimecodeFrameRate rate);

/// ⌊max(seconds, 0) × frames per second⌋; a time that is not a number counts as
/// 0, and a count beyond 64 bits is held at the largest one.
std::int64_t frameNumber(double seconds, TimecodeFrameRate rate);
/// ⌊max(seconds, 0) × 30000 / 1001⌋, the 29.97 fps count without drop-frame numbering.
std::int64_t linearFrames2997(double seconds);

/// Negative counts count as 0; hours wrap after 23.
Components componentsFromFrameNumber(std::int64_t frameNumber, TimecodeFrameRate rate);
/// Drop-frame numbering: frame numbers 0 and 1 are skipped at the start of every
/// minute except minutes 0, 10, 20, 30, 40 and 50 (1800 is 00:01:00;02).
Components dropFrameComponents(std::int64_t linearFrameNumber);
Components componentsFromSeconds(double seconds, TimecodeFrameRate rate);

/// "01:02:05:12"; drop frame separates the frames with a semicolon: "00:01:00;03".
std::string label(double seconds, TimecodeFrameRate rate);

} // namespace cadenzio::SMPTETimecode
