/*
 * Maps stored automation values to lane heights and back through the parameter's scale, flipping
 * the fraction because y grows downward.
 */
#include "ui/timeline/AutomationLaneGeometry.hpp"

#include "core/automation/AutomationParameterScale.hpp"
#include "core/foundation/Clamping.hpp"

#include <algorithm>

namespace cadenzio {

double AutomationLaneGeometry::y(double storedValue, AutomatableParameter parameter) const {
    const double height = size.height;
    const double fraction = AutomationParameterScale::verticalFraction(storedValue, parameter);
    // In a lane 200 high, fraction 0.75 gives y 50.
    return clampedTo(height * (1 - fraction), 0, std::max(height, 0.0));
}

double AutomationLaneGeometry::storedValue(double y, AutomatableParameter parameter) const {
    const double height = size.height;
    // Avoids dividing by zero; the negated test also catches NaN.
    if (!(height > 0)) return parameter == AutomatableParameter::pan ? 0 : 1;
    const double fraction = clampedTo(y, 0, height) / height;
    return AutomationParameterScale::storedValue(1 - fraction, parameter);
}

} // namespace cadenzio
