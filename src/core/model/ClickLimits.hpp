// The ranges a click's tempo and metre are kept in, shared by the click settings
// of a track and the click changes of song markers.
#pragma once

#include <algorithm>
#include <cstdint>

namespace cadenzio::ClickLimits {

/// Tempo range in quarter notes per minute.
inline constexpr double minBPM = 30;
inline constexpr double maxBPM = 300;
inline constexpr std::int64_t maxBeatsPerBar = 16;

/// The tempo within minBPM ... maxBPM; a value that is not a number gives minBPM.
constexpr double bpm(double value) { return value >= minBPM ? std::min(value, maxBPM) : minBPM; }

/// The beats of a bar within 1 ... maxBeatsPerBar.
constexpr std::int64_t beatsPerBar(std::int64_t value) { return std::clamp<std::int64_t>(value, 1, maxBeatsPerBar); }

/// 8 stays 8; every other beat unit becomes 4.
constexpr int beatUnit(std::int64_t value) { return value == 8 ? 8 : 4; }

} // namespace cadenzio::ClickLimits
