// The mouse work on one timeline lane, without any widget: decides which presses
// the lane takes, runs the press in progress and turns the pointer's travel into
// playhead scrubs, trim handle drags and automation points added, moved and
// removed. Positions are in points, y measured down from the lane's top edge.
//
// Which press wins: the trim start handle (within 18 pt), then the trim end
// handle (within 18 pt, or anywhere in the last 18 pt when the trim end sits at
// the right edge), then the playhead (within 10 pt), then the automation point
// under the pointer (within 16 pt; the nearer one, the focused parameter's among
// points at nearly the same distance). A press on a point grabs it, or removes it
// with Option (Ctrl) held or as the second click of a double-click; a click
// elsewhere on a shown automation lane adds a point to the nearer curve, at the
// curve's own value within 14 pt of it and at the pointer's height farther away.
//
// The rules differ from the ruler's (RulerScrubTracker) where the two are used
// differently: the lane's wide trim zones prefer the start handle rather than the
// nearer line, and its playhead is grabbed at once but only near the line, since
// a press elsewhere on the lane belongs to the automation. Where a dragged
// handle lands is the same arithmetic for both (TimelineHandleDrag).
//
// The scrub and trim callbacks are posted to a later turn of the main loop; the
// automation callbacks are called at once, inside the event.
#pragma once

#include "core/automation/AutomationPoint.hpp"
#include "ui/controls/ControlModifiers.hpp"
#include "ui/controls/MainQueuePost.hpp"
#include "ui/geometry/ViewGeometry.hpp"
#include "ui/timeline/AutomationLaneGeometry.hpp"
#include "ui/timeline/TimelineLaneMouseRouter.hpp"

#include <functional>
#include <optional>
#include <utility>

namespace cadenzio {

class LanePointerTracker {
public:
    static constexpr double trimHitHalfWidth = 18;
    static constexpr double playheadHitHalfWidth = 10;
    static constexpr double pointHitRadius = 16;
    /// A new point at most this far from its curve takes the curve's value.
    static constexpr double curveValueDistance = 14;
    /// A press and a release at most this far apart make a click.
    static constexpr double clickSlop = 6;
    /// Points whose distances from the pointer differ by at most this are equally near.
    static constexpr double pointTieDistance = 0.5;
    /// Curves whose distances from a click differ by at most this are equally near.
    static constexpr double curveTieDistance = 1;

    /// What the current press is doing.
    struct Mode {
        enum Kind {
            idle,            ///< no press, or a press that hit nothing
            automationPoint, ///< dragging a point
            playhead,
            trimStart,
            trimEnd,
            pointRemoved, ///< the press removed a point; its release adds none
        };
        Kind kind = idle;
        /// The dragged point's parameter and id (automationPoint only).
        AutomatableParameter parameter = AutomatableParameter::volume;
        Uuid pointID;

        static Mode of(Kind kind) { return {kind, AutomatableParameter::volume, Uuid()}; }
        static Mode draggingPoint(AutomatableParameter parameter, const Uuid& id) {
            return {automationPoint, parameter, id};
        }

        friend bool operator==(const Mode&, const Mode&) = default;
    };

    /// The automation point nearest a position.
    struct PointHit {
        AutomatableParameter parameter;
        AutomationPoint point;
        friend bool operator==(const PointHit&, const PointHit&) = default;
    };

    /// Posts the scrub and trim callbacks through `post`.
    explicit LanePointerTracker(MainQueuePost post) : post_(std::move(post)) {}

    /// Takes the caller's latest values and callbacks.
    void setRouter(TimelineLaneMouseRouter router) { router_ = std::move(router); }
    const TimelineLaneMouseRouter& router() const { return router_; }
    /// The size of the view on screen.
    void setBoundsSize(ViewSize size) { boundsSize_ = size; }

    /// The size measured against: the view's when wider and taller than 1 pt,
    /// else the caller's lane size.
    ViewSize laneSize() const;
    AutomationLaneGeometry geometry() const { return {laneSize(), router_.durationSeconds}; }

    /// Whether a press there is the lane's; the others fall through to the views beneath.
    bool takesPress(ViewPoint point) const;
    /// A press of the main button; a click count of 2 or more is a double-click.
    void mouseDown(ViewPoint point, ControlModifiers modifiers, int clickCount);
    void mouseDragged(ViewPoint point);
    void mouseUp(ViewPoint point);

    Mode mode() const { return mode_; }

    /// The point of a shown volume or pan lane under a position, if any.
    std::optional<PointHit> automationHit(ViewPoint point) const;
    /// The shown curve a click there adds its point to, if any.
    std::optional<AutomatableParameter> parameterForNewPoint(ViewPoint point) const;

private:
    bool automationShown() const;
    bool shows(AutomatableParameter parameter) const;
    bool isNearTrimStart(double x) const;
    bool isNearTrimEnd(double x) const;
    bool isNearPlayhead(double x) const;
    double defaultValue(AutomatableParameter parameter) const;
    /// The value of a curve at the time under `x`, and where the curve is drawn there.
    std::pair<double, ViewPoint> curveAt(AutomatableParameter parameter, double x) const;
    /// Reports where the grabbed handle stands after the pointer moved from the press to `x`.
    void reportHandle(Mode::Kind handle, ViewPoint press, double x, bool released) const;
    void addPointOnClick(ViewPoint point, const std::optional<ViewPoint>& press);
    void later(std::function<void()> work) const;

    MainQueuePost post_;
    TimelineLaneMouseRouter router_;
    ViewSize boundsSize_;
    Mode mode_;
    /// The x of the grabbed handle at the press.
    double anchorX_ = 0;
    std::optional<ViewPoint> press_;
    /// The press's offset from the centre of the grabbed point.
    ViewPoint grabOffset_;
};

} // namespace cadenzio
