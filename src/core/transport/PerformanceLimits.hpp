// Thresholds by which load and memory figures are judged fine, high or critical,
// and the rough estimate of how many more tracks a song could hold.
#pragma once

#include <cstdint>
#include <optional>

namespace cadenzio::PerformanceLimits {

inline constexpr double audioYellow = 0.5;
inline constexpr double audioRed = 0.75;
/// Audio peak from which the pre-show check warns; also the load ceiling of spareTracks.
inline constexpr double audioPreflightWarning = 0.7;
inline constexpr double cpuYellow = 0.5;
inline constexpr double cpuRed = 0.8;
/// Fractions of the physical memory.
inline constexpr double memoryYellow = 0.4;
/// Also where the pre-show check warns, and the memory ceiling of spareTracks.
inline constexpr double memoryRed = 0.6;

enum class Level : std::uint8_t { ok, high, critical };

/// `critical` from `red` on, else `high` from `yellow` on, else `ok` (a NaN is `ok`).
Level level(double value, double yellow, double red);

/// How many more tracks like the current ones fit before the audio load reaches
/// audioPreflightWarning or, when both memory figures are known, the memory reaches
/// memoryRed of the physical memory. Never negative; no value without tracks or
/// without a positive load.
std::optional<std::int64_t> spareTracks(double audioLoad, std::int64_t audioTrackCount, std::int64_t songMemoryBytes,
                                        std::int64_t memoryBytes, std::int64_t physicalMemoryBytes);

} // namespace cadenzio::PerformanceLimits
