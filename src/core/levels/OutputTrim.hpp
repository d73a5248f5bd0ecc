// The output trim: a gain applied to the whole output, within −24 dB ... +12 dB.
#pragma once

namespace cadenzio::OutputTrim {

inline constexpr double minimumDecibels = -24;
inline constexpr double maximumDecibels = 12;

/// The value kept within the trim's range; 0 for a value that is not finite.
double clamped(double decibels);
/// The linear gain of a trim, clamped first (so a trim that is not finite is unity).
double linearGain(double decibels);

} // namespace cadenzio::OutputTrim
