// The curve of an automation lane over a timeline lane, as one open line to be
// stroked: the first point's value held from the left edge, straight ramps (or,
// for a stepped lane, held values and upright jumps) from point to point, and
// the last value held to the right edge. A lane without points is the flat line
// of the default value. Volume ramps are straight in fader position and pan
// ramps in pan, so the line passes through the value that playback reads at
// every time; points before 0 s or after the lane's duration shape the line as
// they do playback, and the line is cut at the lane's edges.
#pragma once

#include "core/automation/AutomationLane.hpp"
#include "ui/geometry/ViewGeometry.hpp"

#include <vector>

namespace cadenzio::AutomationLaneCurvePath {

/// The line's corners from left to right (the first one starts the line), in
/// the geometry of AutomationLaneGeometry; empty when the size has no width or
/// the duration is not positive.
std::vector<ViewPoint> path(const AutomationLane& lane, AutomatableParameter parameter, double defaultValue,
                            ViewSize size, double durationSeconds);

} // namespace cadenzio::AutomationLaneCurvePath
