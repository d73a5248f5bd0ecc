// Where a dragged playhead or trim handle of a timeline lands, shared by the
// ruler and the timeline lanes. A handle moves by the pointer's travel from the
// press, never to the pointer; it stays inside the time range, the playhead also
// inside the range a scrub may reach, and the two trims at least 0.05 s apart.
#pragma once

#include "ui/lanes/TimelineScale.hpp"

namespace cadenzio::TimelineHandleDrag {

inline constexpr double minTrimGapSeconds = 0.05;
/// A trim end dragged this close to the right edge snaps to the full length.
inline constexpr double trimEndSnapDistance = 1.5;

/// The handle's x after the pointer moved from `pressX` to `pointerX`, held within 0 ... width.
double draggedX(const TimelineScale& scale, double anchorX, double pressX, double pointerX);

/// An x held between the x of the earliest and of the latest scrub time; the
/// latest wins when the two cross.
double clampedPlayheadX(const TimelineScale& scale, double x, double scrubMinSeconds, double scrubMaxSeconds);

/// The trim start at an x: never later than 0.05 s before the trim end, nor before 0.
double trimStartSeconds(const TimelineScale& scale, double x, double trimEndSeconds);

/// The trim end at an x: the full length within 1.5 pt of the right edge, else
/// never earlier than 0.05 s after the trim start, nor past the full length.
double trimEndSeconds(const TimelineScale& scale, double x, double trimStartSeconds);

} // namespace cadenzio::TimelineHandleDrag
