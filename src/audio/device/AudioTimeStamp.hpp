// When an output buffer plays: its first frame's position in the device's
// sample count and on the host clock.
#pragma once

#include <cstdint>

namespace cadenzio {

struct AudioTimeStamp {
    double sampleTime = 0;
    /// Host-clock nanoseconds (HostClock) at which the first frame reaches the output.
    std::uint64_t hostTime = 0;
    bool sampleTimeValid = false;
};

} // namespace cadenzio
