#include "core/stage/SetCountdownFormat.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/localization/Localization.hpp"
#include "core/text/Format.hpp"
#include "core/text/TimeOfDayText.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace cadenzio::SetCountdownFormat {
namespace {

/// Blink phases per second: the phase turns every 0.4 s.
constexpr double kBlinkPhasesPerSecond = 2.5;
/// Count-in left below this shows no banner.
constexpr double kCountInVisibleAbove = 0.001;

} // namespace

std::string durationClock(double seconds) {
    const std::int64_t whole = std::max<std::int64_t>(checkedInt64(std::floor(seconds)).value_or(0), 0);
    if (whole < 3600) return format("%d:%02d", {whole / 60, whole % 60});
    return format("%d:%02d:%02d", {whole / 3600, whole % 3600 / 60, whole % 60});
}

bool isWarning(double remaining, double threshold) { return remaining <= threshold && remaining > 0; }

std::string wallClock(Date now) { return TimeOfDayText::clockWithSeconds(now).value_or("\u2014"); }

bool isBlinkPhaseOn(Date now) {
    const double phase = std::trunc(now.secondsSinceReferenceDate * kBlinkPhasesPerSecond);
    if (!std::isfinite(phase)) return true;
    // Parity without converting to an integer, so any finite time is fine.
    return std::fmod(phase, 2.0) == 0;
}

std::optional<std::string> countInBanner(double remainingSeconds) {
    if (!std::isfinite(remainingSeconds) || !(remainingSeconds > kCountInVisibleAbove)) return std::nullopt;
    return L("COUNT-IN %@", formatFixed(std::ceil(remainingSeconds), 0));
}

} // namespace cadenzio::SetCountdownFormat
