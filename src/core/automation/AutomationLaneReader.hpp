// Reads one automation lane at a run of times, as playback does frame after
// frame: each read gives exactly AutomationEvaluator::value, but the reader keeps
// the pair of points around the last time (and, for a volume ramp, their fader
// positions), so reads that stay between the same two points neither search the
// points again nor convert their gains again. Runs on the render thread: no
// allocation. The lane must outlive the reader and stay unchanged while it reads.
#pragma once

#include "core/automation/AutomationLane.hpp"

#include <cstddef>
#include <cstdint>

namespace cadenzio {

class AutomationLaneReader {
public:
    AutomationLaneReader(const AutomationLane& lane, double defaultValue) noexcept
        : lane_(&lane), defaultValue_(defaultValue) {}

    /// The lane's value at `timeSeconds` (see AutomationEvaluator::value).
    double value(double timeSeconds) noexcept;

    /// The lane's values at `count` rising times evenly spaced `frameSeconds`
    /// apart (the frames of a buffer), as `value` gives them, except that a
    /// volume ramp follows the fader law through exp rather than pow: its gains
    /// lie within 10⁻⁹ dB of the exact law, far inside 0.001 dB.
    void values(const double* times, double frameSeconds, std::int64_t count, double* out) noexcept;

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
    /// `value` of a linear volume lane, with the fader law through exp.
    double volumeRampValue(double t) noexcept;
    /// `values` of a linear lane of any other parameter.
    void linearValues(const double* times, std::int64_t count, double* out) noexcept;
    void findPair(double t) noexcept;
};

} // namespace cadenzio
