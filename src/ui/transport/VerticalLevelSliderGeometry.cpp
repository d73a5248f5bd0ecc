/*
 * Converts between a value and a height, with y growing downward. The fill and the thumb are both
 * placed by thumbCentreY, and valueAt undoes the same formula, so drawing and dragging agree.
 */
#include "ui/transport/VerticalLevelSliderGeometry.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {

double VerticalLevelSliderGeometry::clampedValue(double value) {
    // Tested first because std::max and std::min would both hand a NaN first argument back.
    if (std::isnan(value)) return 0;
    return std::min(std::max(value, 0.0), 1.0);
}

// The floor of 1 keeps valueAt from dividing by zero when the thumb is as tall as the slider.
double VerticalLevelSliderGeometry::travel() const { return std::max(size_.height - thumbHeight_, 1.0); }

// Height 100 and thumb 14 give a travel of 86, so 0.5 lies at 100 - 7 - 43 = 50, and valueAt(50)
// returns 0.5.
double VerticalLevelSliderGeometry::thumbCentreY(double value) const {
    return size_.height - thumbHeight_ / 2 - travel() * clampedValue(value);
}

double VerticalLevelSliderGeometry::valueAt(double y) const {
    return clampedValue((size_.height - thumbHeight_ / 2 - y) / travel());
}

DrawRect VerticalLevelSliderGeometry::track() const {
    return {(size_.width - trackWidth) / 2, 0, trackWidth, size_.height};
}

DrawRect VerticalLevelSliderGeometry::fill(double value) const {
    const double height = std::max(size_.height - thumbCentreY(value), 0.0);
    return {(size_.width - trackWidth) / 2, size_.height - height, trackWidth, height};
}

DrawRect VerticalLevelSliderGeometry::thumb(double value) const {
    return {(size_.width - thumbWidth) / 2, thumbCentreY(value) - thumbHeight_ / 2, thumbWidth, thumbHeight_};
}

} // namespace cadenzio
