// The numbers a ruler's mouse work is measured against: the size of the ruler in
// points (x = 0 is the start of the time range) and the times of the playhead, of
// the range a scrub may reach and of the trims. All 0 until a caller sets them.
#pragma once

#include "ui/lanes/TimelineScale.hpp"

namespace cadenzio {

struct RulerScrubGeometry {
    /// Width of the time range in points.
    double width = 0;
    /// Height of the ruler; the hit zones are measured from the top edge and do not depend on it.
    double height = 0;
    /// Length of the time range that `width` spans.
    double durationSeconds = 0;
    double playheadSeconds = 0;
    /// Earliest and latest time a scrub may reach.
    double scrubMinSeconds = 0;
    double scrubMaxSeconds = 0;
    double trimStartSeconds = 0;
    double trimEndSeconds = 0;

    TimelineScale scale() const { return {width, durationSeconds}; }

    friend bool operator==(const RulerScrubGeometry&, const RulerScrubGeometry&) = default;
};

} // namespace cadenzio
