// Where the segments of a segmented picker lie: side by side in equal widths
// across the picker, and which one a point hits.
#pragma once

#include "ui/geometry/ViewGeometry.hpp"

#include <optional>

namespace cadenzio {

struct SegmentedPickerLayout {
    static constexpr double height = 24;
    static constexpr double cornerRadius = 6;
    /// The chosen segment's shape lies this far inside the track.
    static constexpr double chosenInset = 2;
    static constexpr double chosenCornerRadius = 5;

    ViewRect bounds;
    int segmentCount = 0;

    ViewRect segment(int index) const;
    /// The chosen segment's shape.
    ViewRect chosenShape(int index) const { return segment(index).insetBy(chosenInset, chosenInset); }
    /// None outside the picker or without segments.
    std::optional<int> segmentAt(ViewPoint point) const;
};

} // namespace cadenzio
