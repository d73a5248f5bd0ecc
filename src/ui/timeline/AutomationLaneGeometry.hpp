// Where a timeline lane places a track's automation: time runs along the width
// with no zoom (0 s at the left edge, the duration at the right edge), and a
// stored value sits at the height of its scale, the top being the scale's top:
// volume at its fader position (+10 dB at the top, 0 dB a quarter of the height
// below it, silence at the bottom), pan from full left at the top to full right
// at the bottom. The curve, its dots and the mouse router all measure with it,
// so a dot is drawn exactly where a press finds it.
#pragma once

#include "core/automation/AutomatableParameter.hpp"
#include "ui/geometry/ViewGeometry.hpp"
#include "ui/lanes/TimelineScale.hpp"

namespace cadenzio {

struct AutomationLaneGeometry {
    ViewSize size;
    /// The time that the full width shows.
    double durationSeconds = 0;

    TimelineScale scale() const { return {size.width, durationSeconds}; }
    /// The x of a time, held within the lane; 0 without a width or a duration.
    double x(double seconds) const { return scale().x(seconds); }
    /// The time at an x held within the lane; 0 without a width or a duration.
    double seconds(double x) const { return scale().seconds(x); }
    /// The y of a stored value, held within 0 ... height.
    double y(double storedValue, AutomatableParameter parameter) const;
    /// The stored value at a y held within the lane; without a height, 0 for pan
    /// and 1 for the other parameters.
    double storedValue(double y, AutomatableParameter parameter) const;
    /// The point of a value at a time.
    ViewPoint position(double seconds, double storedValue, AutomatableParameter parameter) const {
        return {x(seconds), y(storedValue, parameter)};
    }

    friend bool operator==(const AutomationLaneGeometry&, const AutomationLaneGeometry&) = default;
};

} // namespace cadenzio
