// The check that a run on a real server had no dropout of the engine's doing.
// The test servers and the render thread run without real-time priority, so a
// busy machine can make a server wake late and skip a period on its own, and
// can hold the render thread off the processor for longer than a period; the
// check tells the engine's dropouts from those by what the render before each
// one spent.
#pragma once

#include "audio/support/RenderCycleLog.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace cadenzio::testing {

/// A busy machine may cost a run at most one dropout in this many cycles.
inline constexpr std::size_t cyclesPerLateWakeUp = 25;

/// Whether the engine caused none of the run's dropouts, from the first cycle on.
/// A dropout is a gap in the sample time, found as the output driver counts it
/// (a buffer that plays more than half a buffer after the one before it ended).
/// It is the engine's when the render before it took its whole period on the
/// processor, or took it while waiting of its own accord (for a lock, a file, a
/// sleep). After any other render the machine woke the server or the render
/// thread late, which is allowed up to once in `cyclesPerLateWakeUp` cycles.
/// `dropoutsCounted` is the driver's own count over the same cycles, which the
/// log must match.
::testing::AssertionResult noDropoutOfTheEngine(const RenderCycleLog& log, double sampleRate,
                                                std::int64_t dropoutsCounted);

} // namespace cadenzio::testing
