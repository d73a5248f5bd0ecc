/*
 * Divides the picker's bounds into equal columns and finds a point's column by reversing the same
 * division.
 */
#include "app/window/SegmentedPickerLayout.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {

ViewRect SegmentedPickerLayout::segment(int index) const {
    const double width = segmentCount > 0 ? bounds.width / segmentCount : 0;
    return {bounds.x + width * index, bounds.y, width, bounds.height};
}

std::optional<int> SegmentedPickerLayout::segmentAt(ViewPoint point) const {
    if (segmentCount <= 0 || !bounds.contains(point) || bounds.width <= 0) return std::nullopt;
    const int index = static_cast<int>(std::floor((point.x - bounds.x) / (bounds.width / segmentCount)));
    // Rounding at the right edge could give one too many: x 90 of width 90 with 3 segments gives
    // 3, clamped to 2.
    return std::clamp(index, 0, segmentCount - 1);
}

} // namespace cadenzio
