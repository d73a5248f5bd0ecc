// How long one render cycle took and how the time split into its phases: the
// commands, taking the mix state, mixing, and the rest. The engine keeps the
// slowest cycle it has measured.
#pragma once

#include <cstdint>

namespace cadenzio {

/// Host times at which a render cycle passed its phases; 0 for a phase it did not reach.
struct RenderPhaseMarks {
    std::uint64_t commandsEnd = 0;
    std::uint64_t lockEnd = 0;
    std::uint64_t mixEnd = 0;

    bool operator==(const RenderPhaseMarks&) const = default;
};

struct RenderTiming {
    double totalMs = 0;
    double commandsMs = 0;
    double mixLockMs = 0;
    double mixMs = 0;
    double tailMs = 0;
    /// The cycle's frame count.
    std::int64_t frames = 0;

    /// The timing of a cycle that ran from host time `start` to `end`. A phase
    /// not reached ends where the one before it ended, so its share is 0 and the
    /// time counts in the phase that was running.
    static RenderTiming measured(std::uint64_t start, std::uint64_t end, const RenderPhaseMarks& marks,
                                 std::int64_t frames);

    bool operator==(const RenderTiming&) const = default;
};

} // namespace cadenzio
