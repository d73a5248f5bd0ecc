/*
 * Lays children out in a single pass in arrange, on which sizeThatFits and place both rest, so
 * measuring and placing wrap alike when given the same width.
 */
#include "ui/lyrics/FlowLayout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cadenzio {

FlowLayout::Arrangement FlowLayout::arrange(double width, std::span<const DrawSize> children) const {
    Arrangement arrangement;
    arrangement.origins.reserve(children.size());
    double x = 0, y = 0, rowHeight = 0, widest = 0;
    for (const DrawSize& child : children) {
        // With width 100 and a gap of 10, children of 40 and 50 share a row because 50 + 50 is not
        // over 100; x is then 110 and a third child wraps. The gap after the last child is not
        // counted in widest, which is 100 here.
        if (x > 0 && x + child.width > width) {
            y += rowHeight + verticalSpacing;
            x = 0;
            rowHeight = 0;
        }
        arrangement.origins.push_back({x, y});
        x += child.width + horizontalSpacing;
        widest = std::max(widest, x - horizontalSpacing);
        rowHeight = std::max(rowHeight, child.height);
    }
    arrangement.size = {std::isfinite(width) ? std::min(width, widest) : widest, y + rowHeight};
    return arrangement;
}

DrawSize FlowLayout::sizeThatFits(std::optional<double> width, std::span<const DrawSize> children) const {
    return arrange(width.value_or(std::numeric_limits<double>::infinity()), children).size;
}

std::vector<DrawPoint> FlowLayout::place(const DrawRect& bounds, std::span<const DrawSize> children) const {
    std::vector<DrawPoint> origins = arrange(bounds.width, children).origins;
    for (DrawPoint& origin : origins) origin = {bounds.x + origin.x, bounds.y + origin.y};
    return origins;
}

} // namespace cadenzio
