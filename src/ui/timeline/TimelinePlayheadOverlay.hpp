// What a caller hands the playhead of a song timeline: the time axis (no zoom:
// 0 s at the left edge, the duration at the right edge), the playing position,
// the range a scrub may reach, and where the scrub gesture goes. With external
// interaction another view does the mouse work and the playhead only draws.
#pragma once

#include "ui/lanes/TimelineScrubEvent.hpp"

#include <functional>
#include <optional>

namespace cadenzio {

struct TimelinePlayheadOverlay {
    /// Width of the time axis in points.
    double timelineWidth = 0;
    /// Height of the line and of its drag strip.
    double height = 0;
    /// The time that the full width stands for.
    double durationSeconds = 0;
    double playheadSeconds = 0;
    /// Earliest time a scrub may reach; none is 0.
    std::optional<double> scrubMinSeconds;
    /// Latest time a scrub may reach; none is the duration.
    std::optional<double> scrubMaxSeconds;
    bool usesExternalInteraction = false;
    /// Called at once, from inside the mouse event.
    std::function<void(const TimelineScrubEvent&)> onScrub;
};

} // namespace cadenzio
