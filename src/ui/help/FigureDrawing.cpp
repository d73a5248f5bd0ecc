/*
 * Places one drawing inside another by adding shifted copies of its items after those already
 * present, in their original order.
 */
#include "ui/help/FigureDrawing.hpp"

#include <type_traits>

namespace cadenzio {

void FigureDrawing::append(const FigureDrawing& other, DrawPoint offset) {
    const auto moved = [offset](DrawRect rect) { return rect.offset(offset.x, offset.y); };
    for (FigureItem item : other.items) {
        // Strokes keep points instead of a rectangle, and a clip end has no place to shift. Each
        // remaining item type needs a `rect`, or this does not compile. An offset of (10, 5) takes
        // the point (2, 3) to (12, 8).
        std::visit(
            [&](auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, FigureStroke>) {
                    for (DrawPoint& point : value.points) point = {point.x + offset.x, point.y + offset.y};
                } else if constexpr (!std::is_same_v<T, FigureClipEnd>) {
                    value.rect = moved(value.rect);
                }
            },
            item);
        items.push_back(std::move(item));
    }
}

} // namespace cadenzio
