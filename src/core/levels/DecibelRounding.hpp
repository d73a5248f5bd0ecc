// Decibel steps are kept on whole tenths of a decibel, rounded the same way
// wherever a level is nudged or a gain is worked out.
#pragma once

#include <cmath>

namespace cadenzio {

/// The nearest multiple of 0.1, halves away from zero (2.25 → 2.3, −2.25 → −2.3).
inline double roundedToTenthDecibel(double decibels) { return std::round(decibels * 10) / 10; }

} // namespace cadenzio
