// The range of each automatable parameter, its value when a lane is absent, and
// the mapping between stored values and a curve's height in a timeline lane
// (volume along the fader law, pan with right at the bottom, mute straight).
#pragma once

#include "core/automation/AutomatableParameter.hpp"

namespace cadenzio::AutomationParameterScale {

/// The value kept within the parameter's range: volume 0 ... +10 dB (as a gain),
/// pan −1 ... +1, mute 0 ... 1; a value that is not a number gives the lower end.
double clampStoredValue(double value, AutomatableParameter parameter) noexcept;

/// 1 for volume and for mute, 0 for pan.
double defaultMixValue(AutomatableParameter parameter) noexcept;

/// The curve's height as a fraction 0 ... 1 of the lane, from its bottom.
double verticalFraction(double storedValue, AutomatableParameter parameter) noexcept;

/// The stored value at a height fraction (kept within 0 ... 1, not a number as 0).
double storedValue(double verticalFraction, AutomatableParameter parameter) noexcept;

} // namespace cadenzio::AutomationParameterScale
