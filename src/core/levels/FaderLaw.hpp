// The volume fader's travel: a position from 0 (bottom) to 1 (top) maps to −60 dB
// (silence) through 0 dB at three quarters of the travel to +10 dB, and to a
// linear gain. Faders, volume automation and lane drawing all use this law.
#pragma once

#include <array>
#include <string>

namespace cadenzio::FaderLaw {

/// The fader's bottom; this level and below is silence.
inline constexpr double minimumDecibels = -60;
/// The fader's top.
inline constexpr double maximumBoostDecibels = 10;
/// The position of 0 dB.
inline constexpr double unityNormalizedPosition = 0.75;
inline constexpr double unityLinearGain = 1;
/// 10^(10/20), the gain at the top.
inline constexpr double maximumLinearGain = 3.1622776601683795;
/// The marks beside a fader's own meter, top first.
inline constexpr std::array<double, 5> meterScaleDecibels = {10, 0, -12, -24, -48};

/// A position that is not finite counts as the bottom (silence), never as the top.
double decibelsFromNormalizedPosition(double position);
/// 0 at −60 dB and below and for a level that is not finite.
double linearGainFromDecibels(double decibels);
double linearGainFromNormalizedPosition(double position);
/// Within −60 ... +10; −60 for a gain that is not positive finite.
double decibelsFromLinearGain(double gain);
double normalizedPositionFromDecibels(double decibels);
double normalizedPositionFromLinearGain(double gain);
/// The position of a peak on a meter scaled like the fader.
double meterNormalizedPosition(double linearPeak);

/// The fader's readout: "−∞", "0", "+6.0", "-6.0", "+10.0".
std::string formattedDecibels(double gain);
/// The label of one fader-meter mark: "+10", "0", "-12".
std::string meterScaleLabel(double decibels);

/// The gain after a step in decibels, landing on a whole tenth of a decibel.
double linearGainNudgedByDecibels(double gain, double stepDecibels);
/// A drag by a fraction of the travel; fine dragging moves ten times slower.
double normalizedPositionDraggedFrom(double start, double delta, bool fine);

} // namespace cadenzio::FaderLaw
