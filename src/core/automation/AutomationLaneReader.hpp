// Reads one automation lane at a run of times, as playback does frame after
// frame: each read gives exactly AutomationEvaluator::value, but the reader keeps
// the pair of points around the last time (and, for a volume ramp, their fader
// positions), so reads that stay between the same two points neither search the
// points again nor convert their gains again. Runs on the render thread: no
// allocation. The lane must outlive the reader and stay unchanged while it reads.
#pragma once

#include "core/automation/AutomationLane.hpp"

#include <cstddef>

namespace cadenzio {

class AutomationLaneReader {
public:
    AutomationLaneReader(const AutomationLane& lane, double defaultValue) noexcept
        : lane_(&lane), defaultValue_(defaultValue) {}

    /// The lane's value at `timeSeconds` (see AutomationEvaluator::value).
    double value(double timeSeconds) noexcept;

private:
    const AutomationLane* lane_;
    double defaultValue_;
    /// Indices of the pair of points last read between; none before the first read.
    std::size_t lower_ = none;
    std::size_t upper_ = none;
    /// Fader positions of the pair's gains (linear volume lanes only).
    double fromPosition_ = 0;
    double toPosition_ = 0;

    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    double laneValue(double t) noexcept;
    void findPair(double t) noexcept;
};

} // namespace cadenzio
