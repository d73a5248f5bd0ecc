/*
 * Collects the shown parameters first, then turns each one's automation lane into a curve and a
 * dot per point. Volume is listed before pan, and that order carries over to both the curves and
 * the dots. Paths and dots use the same lane size and duration, so a change to one scale must
 * reach the other.
 */
#include "ui/timeline/TrackAutomationLaneEditor.hpp"

#include "ui/timeline/AutomationLaneCurvePath.hpp"
#include "ui/timeline/AutomationLaneGeometry.hpp"

namespace cadenzio {

TrackAutomationLaneEditor::Layers TrackAutomationLaneEditor::layers(const DesignTokens& tokens) const {
    Layers layers;
    const AutomationLaneGeometry geometry{laneSize, durationSeconds};
    // What differs between the two parameters, so that one loop can build both; defaultValue is
    // the track's current mix setting.
    struct Shown {
        AutomatableParameter parameter;
        double defaultValue;
        RgbaColor color;
    };
    std::vector<Shown> shown;
    if (display.showVolume)
        shown.push_back({AutomatableParameter::volume, track.mix.volume, tokens.automationVolume()});
    if (display.showPan) {
        shown.push_back({AutomatableParameter::pan, track.mix.pan, tokens.automationPan()});
        layers.panCentreGuide = Guide{{0, laneSize.height / 2},
                                      {laneSize.width, laneSize.height / 2},
                                      tokens.textSecondary().fadedTo(guideOpacity)};
    }
    for (const Shown& curve : shown) {
        // Focus only changes the look of a listed curve; a focused parameter that is not shown
        // draws nothing.
        const bool focused = display.editFocus == curve.parameter;
        const AutomationLane lane = track.automationLane(curve.parameter);
        layers.curves.push_back(
            {curve.parameter,
             AutomationLaneCurvePath::path(lane, curve.parameter, curve.defaultValue, laneSize, durationSeconds),
             curve.color.fadedTo(curveOpacity), focused ? focusedCurveWidth : curveWidth});
        for (const AutomationPoint& point : lane.points()) {
            // The fill keeps the curve's unfaded colour, so focus shows only in the ring.
            layers.dots.push_back({point.id, geometry.position(point.timeSeconds, point.value, curve.parameter),
                                   curve.color,
                                   focused ? tokens.textPrimary() : tokens.background().fadedTo(ringOpacity),
                                   focused ? focusedRingWidth : ringWidth});
        }
    }
    return layers;
}

} // namespace cadenzio
