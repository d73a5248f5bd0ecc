// The monotonic host clock that time stamps buffers and measures render load,
// in nanoseconds.
#pragma once

#include <cstdint>
#include <ctime>

namespace cadenzio::HostClock {

/// Seconds per host-clock tick.
inline constexpr double ticksToSeconds = 1e-9;

inline std::uint64_t now() {
    timespec time{};
    ::clock_gettime(CLOCK_MONOTONIC, &time);
    return static_cast<std::uint64_t>(time.tv_sec) * 1000000000u + static_cast<std::uint64_t>(time.tv_nsec);
}

} // namespace cadenzio::HostClock
