// The gain that brings a song to a playlist's loudness target without lifting
// its sample peak above −1 dBFS and without boosting by more than 12 dB.
#pragma once

#include <array>

namespace cadenzio::LoudnessNormalization {

/// The loudness targets offered to the user, in LUFS.
inline constexpr std::array<double, 5> targets = {-14, -16, -18, -20, -23};
/// The target of a playlist that sets none.
inline constexpr double defaultTarget = -16;
/// The sample peak that a boost may not exceed.
inline constexpr double peakCeilingDBFS = -1;
/// The largest gain ever given.
inline constexpr double maximumBoostDecibels = 12;
/// Added by the measuring caller to the loudness of a song it measured as mono.
inline constexpr double dualMonoCorrection = 3.0103;

struct Gain {
    /// The gain in dB, a multiple of 0.1.
    double decibels = 0;
    /// True when the peak ceiling or the boost cap, not the target, decided the gain.
    bool isLimited = false;

    bool operator==(const Gain&) const = default;
};

/// A peak of minus infinity (unknown) leaves only the boost cap.
Gain gain(double measuredLUFS, double samplePeakDBFS, double target);

} // namespace cadenzio::LoudnessNormalization
