/*
 * Runs one mouse press on a lane from press through drags to release. The press picks a mode by
 * testing trim handles, playhead and automation points in turn; drags and the release then act on
 * that mode instead of testing again. The press position, the handle's anchor and the grab offset
 * are kept beside the mode, so travel is measured from where the press began. Geometry and
 * callbacks are read from the router at each event, so values the caller hands over during a drag
 * take effect at once.
 */
#include "ui/timeline/LanePointerTracker.hpp"

#include "core/automation/AutomationEvaluator.hpp"
#include "ui/lanes/TimelineHandleDrag.hpp"

#include <cmath>

namespace cadenzio {

namespace {

double distance(ViewPoint a, ViewPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

/// The lanes a press can hit or add to, in the order they are searched.
constexpr AutomatableParameter editableParameters[] = {AutomatableParameter::volume, AutomatableParameter::pan};

} // namespace

// Falls back to the caller's size while the view has no usable one, such as before its bounds are
// set. Hit tests and value conversions go through this size, so they agree with each other.
ViewSize LanePointerTracker::laneSize() const {
    if (boundsSize_.width > 1 && boundsSize_.height > 1) return boundsSize_;
    return router_.laneSize;
}

bool LanePointerTracker::shows(AutomatableParameter parameter) const {
    switch (parameter) {
    case AutomatableParameter::volume: return router_.automationDisplay.showVolume;
    case AutomatableParameter::pan: return router_.automationDisplay.showPan;
    // Mute has no curve here to press or edit.
    case AutomatableParameter::mute: return false;
    }
    return false;
}

bool LanePointerTracker::automationShown() const {
    return shows(AutomatableParameter::volume) || shows(AutomatableParameter::pan);
}

bool LanePointerTracker::isNearTrimStart(double x) const {
    return std::abs(x - geometry().x(router_.trimStartSeconds)) <= trimHitHalfWidth;
}

// Since its x is held within the lane, a trim end at the right edge keeps a grab
// zone of the lane's last 18 pt.
bool LanePointerTracker::isNearTrimEnd(double x) const {
    return std::abs(x - geometry().x(router_.trimEndSeconds)) <= trimHitHalfWidth;
}

bool LanePointerTracker::isNearPlayhead(double x) const {
    return std::abs(x - geometry().x(router_.playheadSeconds)) <= playheadHitHalfWidth;
}

bool LanePointerTracker::takesPress(ViewPoint point) const {
    const ViewSize size = laneSize();
    if (!ViewRect{0, 0, size.width, size.height}.contains(point)) return false;
    // With a volume or pan curve shown the whole lane takes presses, since a click away from the
    // handles may add a point.
    return isNearTrimStart(point.x) || isNearTrimEnd(point.x) || isNearPlayhead(point.x) || automationShown();
}

// The value a curve has when its lane holds no points: the track's own mix setting.
double LanePointerTracker::defaultValue(AutomatableParameter parameter) const {
    return parameter == AutomatableParameter::pan ? router_.track.mix.pan : router_.track.mix.volume;
}

std::optional<LanePointerTracker::PointHit> LanePointerTracker::automationHit(ViewPoint point) const {
    const AutomationLaneGeometry lane = geometry();
    const AutomatableParameter focus = router_.automationDisplay.editFocus;
    std::optional<PointHit> best;
    double bestDistance = 0;
    for (const AutomatableParameter parameter : editableParameters) {
        if (!shows(parameter)) continue;
        const AutomationLane automation = router_.track.automationLane(parameter);
        for (const AutomationPoint& candidate : automation.points()) {
            const double d = distance(point, lane.position(candidate.timeSeconds, candidate.value, parameter));
            // The negated test also drops a distance that is NaN.
            if (!(d <= pointHitRadius)) continue;
            // Among points at nearly the same distance the first found stays, unless
            // a later one belongs to the focused parameter and the first does not.
            if (!best || d < bestDistance - pointTieDistance ||
                (std::abs(d - bestDistance) <= pointTieDistance && parameter == focus && best->parameter != focus)) {
                // With a volume point 5.0 away and a pan point 5.3 away, pan wins if it has the
                // focus, otherwise volume stays. At 4.4 the pan point would win whatever the
                // focus.
                best = PointHit{parameter, candidate};
                bestDistance = d;
            }
        }
    }
    return best;
}

std::pair<double, ViewPoint> LanePointerTracker::curveAt(AutomatableParameter parameter, double x) const {
    const AutomationLaneGeometry lane = geometry();
    // The time is held within the lane, so for an x past an edge the returned position lies on
    // that edge.
    const double seconds = lane.seconds(x);
    const double value =
        AutomationEvaluator::value(seconds, router_.track.automationLane(parameter), defaultValue(parameter));
    return {value, lane.position(seconds, value, parameter)};
}

std::optional<AutomatableParameter> LanePointerTracker::parameterForNewPoint(ViewPoint point) const {
    const bool volume = shows(AutomatableParameter::volume);
    const bool pan = shows(AutomatableParameter::pan);
    if (!volume && !pan) return std::nullopt;
    if (!pan) return AutomatableParameter::volume;
    if (!volume) return AutomatableParameter::pan;
    const double toVolume = distance(point, curveAt(AutomatableParameter::volume, point.x).second);
    const double toPan = distance(point, curveAt(AutomatableParameter::pan, point.x).second);
    // With volume 10 away, pan at 8.5 wins outright, while pan at 10.8 is a tie that goes to pan
    // only if it has the focus. What remains goes to volume.
    if (toPan < toVolume - curveTieDistance) return AutomatableParameter::pan;
    if (std::abs(toPan - toVolume) <= curveTieDistance &&
        router_.automationDisplay.editFocus == AutomatableParameter::pan)
        return AutomatableParameter::pan;
    return AutomatableParameter::volume;
}

void LanePointerTracker::later(std::function<void()> work) const { post_(0, std::move(work)); }

void LanePointerTracker::mouseDown(ViewPoint point, ControlModifiers modifiers, int clickCount) {
    // Kept for every press, even one that hits nothing, because the release needs it to tell a
    // click from a drag.
    press_ = point;
    const AutomationLaneGeometry lane = geometry();

    if (isNearTrimStart(point.x) || isNearTrimEnd(point.x)) {
        // Where the two trim zones overlap the start handle wins, even if the end handle is
        // nearer.
        const bool start = isNearTrimStart(point.x);
        mode_ = Mode::of(start ? Mode::trimStart : Mode::trimEnd);
        // The anchor is the handle's own x, not the pointer's, so a press 12 pt beside the handle
        // does not count as having moved it.
        anchorX_ = lane.x(start ? router_.trimStartSeconds : router_.trimEndSeconds);
        if (router_.onTrimDragBegan) later(router_.onTrimDragBegan);
        return;
    }
    if (isNearPlayhead(point.x)) {
        // The press reports no time: the playhead does not jump to the pointer.
        mode_ = Mode::of(Mode::playhead);
        anchorX_ = lane.x(router_.playheadSeconds);
        if (auto onScrub = router_.onScrub) later([onScrub] { onScrub(TimelineScrubEvent::began()); });
        return;
    }
    const std::optional<PointHit> hit = automationHit(point);
    if (!hit) {
        // Idle with a recorded press is what lets the release add a point.
        mode_ = Mode::of(Mode::idle);
        return;
    }
    if (!modifiers.option && clickCount < 2) {
        const ViewPoint centre = lane.position(hit->point.timeSeconds, hit->point.value, hit->parameter);
        // Pressed at (103, 52), a point drawn at (100, 50) keeps the offset (3, 2), so a drag to
        // (113, 52) asks for the time at x 110 and the value at y 50.
        grabOffset_ = {point.x - centre.x, point.y - centre.y};
        mode_ = Mode::draggingPoint(hit->parameter, hit->point.id);
        return;
    }
    // Set before the callback runs, so the release that follows adds no point where one was just
    // removed.
    mode_ = Mode::of(Mode::pointRemoved);
    // A copy: the caller may hand over new callbacks from inside the call.
    if (const auto onRemovePoint = router_.onRemovePoint) onRemovePoint(hit->parameter, hit->point.id);
}

void LanePointerTracker::reportHandle(Mode::Kind handle, ViewPoint press, double x, bool released) const {
    const TimelineScale scale = geometry().scale();
    const double handleX = TimelineHandleDrag::draggedX(scale, anchorX_, press.x, x);
    switch (handle) {
    case Mode::playhead:
        if (auto onScrub = router_.onScrub) {
            const double seconds = scale.seconds(
                TimelineHandleDrag::clampedPlayheadX(scale, handleX, router_.scrubMinSeconds, router_.scrubMaxSeconds));
            const TimelineScrubEvent event =
                released ? TimelineScrubEvent::ended(seconds) : TimelineScrubEvent::moved(seconds);
            // The callback and event are copied into the posted work, so a router replaced before
            // it runs does not change what is reported.
            later([onScrub, event] { onScrub(event); });
        }
        return;
    case Mode::trimStart:
        if (auto onDrag = router_.onTrimStartDrag) {
            // The other trim edge is passed along because the new start depends on where the end
            // stands.
            const double seconds = TimelineHandleDrag::trimStartSeconds(scale, handleX, router_.trimEndSeconds);
            later([onDrag, seconds] { onDrag(seconds); });
        }
        break;
    case Mode::trimEnd:
        if (auto onDrag = router_.onTrimEndDrag) {
            const double seconds = TimelineHandleDrag::trimEndSeconds(scale, handleX, router_.trimStartSeconds);
            later([onDrag, seconds] { onDrag(seconds); });
        }
        break;
    default: return;
    }
    // Reached by the trim handles only, as the playhead has returned with its own ended event. The
    // final position is posted before the end of the drag.
    if (released && router_.onTrimDragEnded) later(router_.onTrimDragEnded);
}

void LanePointerTracker::mouseDragged(ViewPoint point) {
    switch (mode_.kind) {
    case Mode::automationPoint: {
        // The point keeps the offset it was grabbed at; neighbouring points do not hold it back.
        const AutomationLaneGeometry lane = geometry();
        const double seconds = lane.seconds(point.x - grabOffset_.x);
        const double value = lane.storedValue(point.y - grabOffset_.y, mode_.parameter);
        if (const auto onMovePoint = router_.onMovePoint) onMovePoint(mode_.parameter, mode_.pointID, seconds, value);
        return;
    }
    case Mode::playhead:
    case Mode::trimStart:
    case Mode::trimEnd:
        // The mode and the press are set together and cleared together, so a grabbed handle has a
        // press to measure from.
        if (press_) reportHandle(mode_.kind, *press_, point.x, false);
        return;
    case Mode::idle:
    case Mode::pointRemoved: return;
    }
}

void LanePointerTracker::mouseUp(ViewPoint point) {
    // Every release ends the press; what it reports comes after, so that a caller
    // who acts on a report from inside the call meets an idle lane.
    const Mode ended = mode_;
    const std::optional<ViewPoint> press = press_;
    mode_ = Mode::of(Mode::idle);
    press_.reset();
    switch (ended.kind) {
    case Mode::playhead:
    case Mode::trimStart:
    case Mode::trimEnd:
        // The release reports a position of its own, so a handle pressed and let go without a drag
        // still sends a final value.
        if (press) reportHandle(ended.kind, *press, point.x, true);
        return;
    case Mode::idle: addPointOnClick(point, press); return;
    case Mode::automationPoint:
    // A dragged point was already moved by each drag event, so its release reports nothing.
    case Mode::pointRemoved: return;
    }
}

void LanePointerTracker::addPointOnClick(ViewPoint point, const std::optional<ViewPoint>& press) {
    // A release without a press counts as not moved.
    if (press && distance(*press, point) > clickSlop) return;
    const std::optional<AutomatableParameter> parameter = parameterForNewPoint(point);
    if (!parameter) return;
    // The time comes from the release position, not the press, and is held within the lane.
    const double seconds = geometry().seconds(point.x);
    auto [value, onCurve] = curveAt(*parameter, point.x);
    // Near the line the point takes the curve's own value, so it does not bend the curve.
    if (distance(point, onCurve) > curveValueDistance) value = geometry().storedValue(point.y, *parameter);
    if (const auto onAddPoint = router_.onAddPoint) onAddPoint(*parameter, seconds, value);
}

} // namespace cadenzio
