// The texts and tests every stage display shares: the clock text of a duration,
// whether a remaining time is in its warning zone, the wall clock, the phase of the
// warning blink and the count-in banner. Times of day are passed in as `now`.
#pragma once

#include "core/foundation/Date.hpp"

#include <optional>
#include <string>

namespace cadenzio::SetCountdownFormat {

/// Whole seconds (rounded down) as "m:ss" below an hour and "h:mm:ss" from an
/// hour on, hours not limited to 24; negative times give "0:00". A value that is
/// not finite, or whose whole seconds do not fit in 64 bits, also gives "0:00".
/// Not translated.
std::string durationClock(double seconds);

/// True exactly when 0 < remaining ≤ threshold: a clock that has run out no longer
/// warns, and a threshold of 0 or less never does.
bool isWarning(double remaining, double threshold);

/// The time of day shown on the stage: two-digit hour (no AM/PM marker), minute
/// and second in the system's locale and time zone. "—" when `now` cannot be shown.
std::string wallClock(Date now);

/// Whether a warning clock shows its full colour at `now`: the phase turns every
/// 0.4 s, counted from 2001-01-01 00:00:00 UTC, so every blinking clock agrees. A
/// `now` that is not finite keeps the full colour.
bool isBlinkPhaseOn(Date now);

/// The count-in banner, "COUNT-IN 4" with the seconds rounded up, while more than
/// a millisecond of count-in is left; none otherwise, and none for a value that is
/// not finite.
std::optional<std::string> countInBanner(double remainingSeconds);

} // namespace cadenzio::SetCountdownFormat
