// The level meters' scale from −60 dB to 0 dB: a piecewise-linear map between
// decibels and meter travel, the colour zones, the clip test and the scale labels.
#pragma once

#include <array>
#include <string>

namespace cadenzio::MeterScale {

/// Bottom of every meter.
inline constexpr double minimumDecibels = -60;
/// Top of every meter.
inline constexpr double maximumDecibels = 0;
inline constexpr double yellowFromDecibels = -12;
inline constexpr double redFromDecibels = -3;
inline constexpr double clipDecibels = -0.1;
/// The marks beside a meter.
inline constexpr std::array<double, 5> scaleDecibels = {0, -6, -12, -18, -36};

enum class Zone { green, yellow, red };

/// 20 × log10(peak), with no lower limit; −60 for a peak that is not positive finite.
double decibelsFromLinearPeak(double peak);
/// 0 ... 1; a level that is not a number is at the bottom.
double positionFromDecibels(double decibels);
/// −60 ... 0; a position that is not a number is at the bottom.
double decibelsFromPosition(double position);
double positionFromLinearPeak(double peak);
/// The post-fader meter position of a pre-fader position and a linear fader gain.
double positionFromPreFaderPosition(double preFaderPosition, double gain);
/// True from −0.1 dBFS up (a peak of about 0.98855 or more).
bool isClipping(double linearPeak);
Zone zone(double decibels);
/// The label of one meter mark: "0", "-6", "-36".
std::string label(double decibels);

} // namespace cadenzio::MeterScale
