// The engine's last step before the device: every sample it hands over is a
// finite number within ±15.85 (+24 dBFS), far above any real signal. A sample
// that is not a number or infinite becomes silence; a louder one is held at the
// bound. Works in place and allocates nothing, for the render thread.
#pragma once

#include <cstdint>

namespace cadenzio::OutputBound {

/// 10^(24/20): +24 dBFS.
inline constexpr float limit = 15.848932f;

/// Bounds `count` samples in place; samples within ±`limit` keep their bits.
void apply(float* samples, std::int64_t count);

} // namespace cadenzio::OutputBound
