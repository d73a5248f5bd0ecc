#include "ui/setlist/BlinkingBadgePhase.hpp"

#include "ui/setlist/EaseInOut.hpp"

#include <cmath>

namespace cadenzio::BlinkingBadgePhase {

double brightness(double elapsedSeconds) {
    if (!(elapsedSeconds > 0)) return 1;
    const double cycles = std::fmod(elapsedSeconds / halfCycleSeconds, 2.0);
    // Towards dim in the first half cycle, back to bright in the second.
    const double towardsDim = cycles <= 1 ? cycles : 2 - cycles;
    return 1 - easeInOut(towardsDim);
}

double glyphOpacity(double elapsedSeconds) { return 0.28 + (1 - 0.28) * brightness(elapsedSeconds); }

double ringOpacity(double elapsedSeconds) { return 0.2 + (0.5 - 0.2) * brightness(elapsedSeconds); }

} // namespace cadenzio::BlinkingBadgePhase
