// What a track's automation looks like over its timeline lane: the volume and
// the pan curve with a dot on every point, and a dashed centre line for pan.
// Which curves are drawn follows the track's display state; the curve of the
// parameter with the edit focus is drawn wider and its dots get a strong ring.
// It only draws: every edit of these curves is made by the lane's mouse layer
// (LanePointerTracker), which measures with the same geometry. Computes the
// layers, back to front, for the painter.
#pragma once

#include "core/automation/TrackAutomationDisplayState.hpp"
#include "core/foundation/Uuid.hpp"
#include "core/model/TrackDefinition.hpp"
#include "ui/geometry/ViewGeometry.hpp"
#include "ui/theme/DesignTokens.hpp"
#include "ui/theme/RgbaColor.hpp"
#include "ui/timeline/PlaceholderTrack.hpp"

#include <functional>
#include <optional>
#include <vector>

namespace cadenzio {

struct TrackAutomationLaneEditor {
    static constexpr double curveOpacity = 0.9;
    static constexpr double focusedCurveWidth = 2.5;
    static constexpr double curveWidth = 2;
    static constexpr double dotDiameter = 12;
    static constexpr double focusedRingWidth = 2;
    static constexpr double ringWidth = 1;
    static constexpr double ringOpacity = 0.8;
    static constexpr double guideOpacity = 0.3;
    static constexpr double guideWidth = 1;
    /// The guide's dashes: this long drawn, then as long left out.
    static constexpr double guideDash = 4;

    TrackDefinition track = placeholderTrack();
    TrackAutomationDisplayState display = TrackAutomationDisplayState::hidden;
    ViewSize laneSize;
    /// The time that the lane's full width shows.
    double durationSeconds = 0;
    /// The edit callbacks of the lane, handed on by the caller with the rest; the
    /// editor itself calls none of them (the lane's mouse layer does).
    std::function<void(AutomatableParameter, double, double)> onAddPoint;
    std::function<void(AutomatableParameter, const Uuid&, double, double)> onMovePoint;
    std::function<void(AutomatableParameter, const Uuid&)> onRemovePoint;

    /// One stroked curve: an open line through its corners.
    struct Curve {
        AutomatableParameter parameter;
        std::vector<ViewPoint> line;
        RgbaColor color;
        double width = 0;
        friend bool operator==(const Curve&, const Curve&) = default;
    };
    /// One point's dot: a filled circle of `dotDiameter` with a ring on its edge.
    struct Dot {
        Uuid pointID;
        ViewPoint centre;
        RgbaColor fill;
        RgbaColor ring;
        double ringWidth = 0;
        friend bool operator==(const Dot&, const Dot&) = default;
    };
    /// The dashed line across the middle of the lane, where pan is centred.
    struct Guide {
        ViewPoint from;
        ViewPoint to;
        RgbaColor color;
        friend bool operator==(const Guide&, const Guide&) = default;
    };
    struct Layers {
        std::optional<Guide> panCentreGuide;
        /// Volume before pan.
        std::vector<Curve> curves;
        /// The volume lane's dots, then the pan lane's, each in the lane's order.
        std::vector<Dot> dots;
        friend bool operator==(const Layers&, const Layers&) = default;
    };

    /// Nothing at all when neither lane is shown.
    Layers layers(const DesignTokens& tokens) const;
};

} // namespace cadenzio
