/*
 * Moves a pause length by one step inside a fixed range.
 */
#include "ui/setlist/PauseLengthSteps.hpp"

#include "core/foundation/Clamping.hpp"

namespace cadenzio::PauseLengthSteps {

std::optional<double> stepped(double seconds, bool up) {
    const double current = clampedTo(seconds, minimumSeconds, maximumSeconds);
    const double next = clampedTo(current + (up ? stepSeconds : -stepSeconds), minimumSeconds, maximumSeconds);
    // Compares with the raw input: 0 stepped down gives 1, not none.
    if (next == seconds) return std::nullopt;
    return next;
}

} // namespace cadenzio::PauseLengthSteps
