/*
 * Steps a brightness level linearly toward a target and picks the target a toggle should aim for.
 */
#include "core/transport/VideoLevelFade.hpp"

#include <algorithm>

namespace cadenzio::VideoLevelFade {
namespace {

constexpr double kShortestFadeSeconds = 0.05;

} // namespace

double toggledTarget(double level, std::optional<double> runningTarget) {
    // A running fade's target outranks the level: at 0.2 on the way to 1, a toggle goes back to 0.
    const double from = runningTarget.value_or(level);
    return from < 0.5 ? 1.0 : 0.0;
}

double next(double level, double target, double elapsed, double fullFadeSeconds) {
    // Keeps the divisor above zero; a NaN duration also ends up at the shortest fade.
    const double fadeSeconds = fullFadeSeconds >= kShortestFadeSeconds ? fullFadeSeconds : kShortestFadeSeconds;
    const double step = elapsed / fadeSeconds;
    if (level < target) return std::min(level + step, target);
    if (level > target) return std::max(level - step, target);
    return level;
}

} // namespace cadenzio::VideoLevelFade
