// The gain law of a fade-out: a straight fall from 0 dB to −48 dB on a decibel
// scale, bent down towards its end so that it reaches exact silence. Evaluated on
// the render thread: pure, no allocation, no lock.
#pragma once

namespace cadenzio::FadeOutCurve {

/// Depth in decibels of the straight part of the law.
inline constexpr float rangeDecibels = 48.0f;

/// The linear gain at `progress` (0 at the start of the fade, 1 at its end):
/// 10^(−48·p/20) · (1 − p⁶) for p clamped to 0 ... 1, a NaN taken as 0.
/// Always between 0 and 1.
float gain(float progress) noexcept;

} // namespace cadenzio::FadeOutCurve
