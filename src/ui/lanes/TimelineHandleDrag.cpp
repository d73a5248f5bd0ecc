/*
 * Turns pointer travel into a handle position in points, then limits that position for the
 * playhead or converts it to seconds for a trim.
 */
#include "ui/lanes/TimelineHandleDrag.hpp"

#include <algorithm>

namespace cadenzio::TimelineHandleDrag {

double draggedX(const TimelineScale& scale, double anchorX, double pressX, double pointerX) {
    return std::min(std::max(anchorX + (pointerX - pressX), 0.0), std::max(scale.width, 0.0));
}

double clampedPlayheadX(const TimelineScale& scale, double x, double scrubMinSeconds, double scrubMaxSeconds) {
    return std::min(scale.x(scrubMaxSeconds), std::max(x, scale.x(scrubMinSeconds)));
}

double trimStartSeconds(const TimelineScale& scale, double x, double trimEndSeconds) {
    return std::min(std::max(trimEndSeconds - minTrimGapSeconds, 0.0), scale.seconds(x));
}

double trimEndSeconds(const TimelineScale& scale, double x, double trimStartSeconds) {
    const double duration = scale.durationSeconds;
    // Compared in points, so the snap feels the same at any duration: at a width of 600 it starts
    // at x = 598.5.
    if (x >= std::max(scale.width, 0.0) - trimEndSnapDistance) return duration;
    // The full length is applied last and wins over the gap.
    return std::min(duration, std::max(scale.seconds(x), trimStartSeconds + minTrimGapSeconds));
}

} // namespace cadenzio::TimelineHandleDrag
