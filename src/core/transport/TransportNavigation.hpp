// The rule of the previous-song control: go to the previous song within the first
// two seconds of a song, otherwise start the current one again.
#pragma once

#include <cstdint>

namespace cadenzio::TransportNavigation {

inline constexpr double restartThresholdSeconds = 2.0;

enum class PreviousAction : std::uint8_t { restartSong, previousSong };

/// `previousSong` when a playable item precedes the current one and no more than
/// restartThresholdSeconds have played (exactly 2 s, and a NaN, count as within);
/// otherwise `restartSong`.
PreviousAction previousAction(double elapsedSeconds, bool canGoPrevious);

} // namespace cadenzio::TransportNavigation
