/*
 * Maps stored automation values to curve heights and back, with one switch per parameter. Input is
 * limited to its range before it is mapped; on the way back, volume and pan are limited again, so
 * rounding cannot carry a result outside the range.
 */
#include "core/automation/AutomationParameterScale.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/levels/FaderLaw.hpp"

namespace cadenzio::AutomationParameterScale {

double clampStoredValue(double value, AutomatableParameter parameter) noexcept {
    switch (parameter) {
    case AutomatableParameter::volume: return clampedTo(value, 0, FaderLaw::maximumLinearGain);
    case AutomatableParameter::pan: return clampedTo(value, -1, 1);
    case AutomatableParameter::mute: return clampedTo(value, 0, 1);
    }
    // Reached only by an enum value outside the three cases, which passes through unchanged.
    return value;
}

double defaultMixValue(AutomatableParameter parameter) noexcept {
    return parameter == AutomatableParameter::pan ? 0 : 1;
}

double verticalFraction(double storedValue, AutomatableParameter parameter) noexcept {
    const double value = clampStoredValue(storedValue, parameter);
    switch (parameter) {
    case AutomatableParameter::volume: return FaderLaw::normalizedPositionFromLinearGain(value);
    // Right is at the bottom: −1 gives 1, 0 gives 0.5 and +1 gives 0.
    case AutomatableParameter::pan: return 0.5 - value / 2;
    case AutomatableParameter::mute: return value;
    }
    return value;
}

double storedValue(double verticalFraction, AutomatableParameter parameter) noexcept {
    const double fraction = clampedTo(verticalFraction, 0, 1);
    switch (parameter) {
    case AutomatableParameter::volume:
        return clampStoredValue(FaderLaw::linearGainFromNormalizedPosition(fraction), parameter);
    // The inverse of the pan mapping: height 0.25 gives 0.5.
    case AutomatableParameter::pan: return clampedTo(1 - 2 * fraction, -1, 1);
    case AutomatableParameter::mute: return fraction;
    }
    return fraction;
}

} // namespace cadenzio::AutomationParameterScale
