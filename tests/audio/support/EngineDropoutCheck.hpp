// The check that a run on a real server had no dropout of the engine's doing.
// The test servers and the render thread run without real-time priority, so a
// busy machine can make a server wake late and skip a period on its own, and
// can hold the render thread off the processor for longer than a period; the
// check tells the engine's dropouts from those by what the render before each
// one spent.
//
// Time on the processor is not the engine's alone: a virtual machine counts the
// time its host takes the processor away as the running thread's, as does a
// kernel without interrupt time accounting for the interrupts it serves; and a
// render can wait for a page the kernel is moving (compaction) or reading back.
// So a render that took its period on the processor once is the machine's: the
// engine does the same work each time a show passes the same point (a preload,
// a crossfade's start or end, a jump), which a run passes several times.
#pragma once

#include "audio/support/RenderCycleLog.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace cadenzio::testing {

/// A busy machine may hold one render on the processor for a whole period in
/// any run, and one more in this many cycles.
inline constexpr std::size_t cyclesPerHeldRender = 1000;
/// It may make a render that took more than half its period on the processor
/// late once in this many cycles.
inline constexpr std::size_t cyclesPerLateWakeUp = 25;

/// Whether the engine caused none of the run's dropouts, from the first cycle on.
/// A dropout is a gap in the sample time, found as the output driver counts it
/// (a buffer that plays more than half a buffer after the one before it ended).
/// It is the engine's when the render before it waited of its own accord (for
/// a lock, a file, a sleep: a wait without a page fault) for its whole period;
/// or when more renders took their whole period on the processor, or more than
/// half of it, than the bounds above allow. After a render that took less, the
/// machine woke the server or the render thread late, or kept the render
/// waiting for a page. `dropoutsCounted` is the driver's own count over the
/// same cycles, which the log must match.
::testing::AssertionResult noDropoutOfTheEngine(const RenderCycleLog& log, double sampleRate,
                                                std::int64_t dropoutsCounted);

} // namespace cadenzio::testing
