// Everything a caller hands the mouse layer of one timeline lane on each update:
// the lane's size and times, which automation lanes are shown, the lane's track
// (its volume and pan lanes and mix), and the callbacks that receive the
// operator's edits. The scrub and trim callbacks reach the caller on a later
// turn of the main loop, after the mouse event that caused them, in order; the
// automation callbacks run at once, inside the mouse event. An absent callback
// is skipped.
#pragma once

#include "core/automation/AutomatableParameter.hpp"
#include "core/automation/TrackAutomationDisplayState.hpp"
#include "core/foundation/Uuid.hpp"
#include "core/model/TrackDefinition.hpp"
#include "ui/geometry/ViewGeometry.hpp"
#include "ui/lanes/TimelineScrubEvent.hpp"
#include "ui/timeline/PlaceholderTrack.hpp"

#include <functional>

namespace cadenzio {

struct TimelineLaneMouseRouter {
    /// The lane's size in points, as the caller lays it out.
    ViewSize laneSize;
    /// The time that the lane's full width shows.
    double durationSeconds = 0;
    double playheadSeconds = 0;
    /// The trims as the caller shows them, including any preview during a drag.
    double trimStartSeconds = 0;
    double trimEndSeconds = 0;
    /// Earliest and latest time the playhead may be dragged to.
    double scrubMinSeconds = 0;
    double scrubMaxSeconds = 0;
    TrackAutomationDisplayState automationDisplay = TrackAutomationDisplayState::hidden;
    TrackDefinition track = placeholderTrack();

    std::function<void(const TimelineScrubEvent&)> onScrub;
    /// The new trim start on every drag step, and once more at release.
    std::function<void(double)> onTrimStartDrag;
    /// The new trim end, likewise.
    std::function<void(double)> onTrimEndDrag;
    std::function<void()> onTrimDragBegan;
    /// After the last trim value of a drag.
    std::function<void()> onTrimDragEnded;
    /// Parameter, time in seconds and stored value of a new point.
    std::function<void(AutomatableParameter, double, double)> onAddPoint;
    /// Parameter, point id, new time in seconds and new stored value.
    std::function<void(AutomatableParameter, const Uuid&, double, double)> onMovePoint;
    std::function<void(AutomatableParameter, const Uuid&)> onRemovePoint;
};

} // namespace cadenzio
