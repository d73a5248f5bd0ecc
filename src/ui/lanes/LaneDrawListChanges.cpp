/*
 * Reduces each lane draw item to the rectangle it covers, so that two draw lists can be compared
 * by place. The comparison itself is left to DrawListChanges::pairwise, which is handed bounds()
 * as its way of locating an item.
 */
#include "ui/lanes/LaneDrawListChanges.hpp"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace cadenzio {

namespace {

DrawRect pathBounds(const LanePath& path, double margin) {
    double left = std::numeric_limits<double>::infinity();
    // Starting from inverted infinities lets the first point set all four edges, and leaves left
    // above right when the path has no points.
    double top = left;
    double right = -left;
    double bottom = -left;
    for (const LanePolyline& line : path)
        for (const DrawPoint& point : line.points) {
            left = std::min(left, point.x);
            top = std::min(top, point.y);
            right = std::max(right, point.x);
            bottom = std::max(bottom, point.y);
        }
    if (left > right) return {};
    // Points (2, 3) and (10, 3) with margin 2 give x 0, y 1, width 12, height 4, so even a flat
    // line gets an area.
    return {left - margin, top - margin, right - left + 2 * margin, bottom - top + 2 * margin};
}

} // namespace

DrawRect LaneDrawListChanges::bounds(const LaneDrawItem& item) {
    return std::visit(
        [](const auto& drawn) -> DrawRect {
            using T = std::decay_t<decltype(drawn)>;
            if constexpr (std::is_same_v<T, LaneFill>)
                return drawn.rect;
            else if constexpr (std::is_same_v<T, LanePathFill>)
                return pathBounds(drawn.path, 0);
            else if constexpr (std::is_same_v<T, LanePathStroke>)
                return pathBounds(drawn.path, drawn.lineWidth / 2);
            else if constexpr (std::is_same_v<T, LaneLabel>)
                return drawn.box.rect;
            else
                return {0, 0, drawn.size.width, drawn.size.height};
        },
        item);
}

DrawListChanges::Places LaneDrawListChanges::of(const LaneDrawList& before, const LaneDrawList& after) {
    return DrawListChanges::pairwise(before, after, [](const LaneDrawItem& item) { return bounds(item); });
}

} // namespace cadenzio
