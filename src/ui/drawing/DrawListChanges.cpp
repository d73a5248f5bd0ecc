/*
 * Finds the rectangles to repaint by handing pairwise a function that measures texts and takes the
 * stored rectangle of other items.
 */
#include "ui/drawing/DrawListChanges.hpp"

#include <type_traits>

namespace cadenzio {

DrawRect DrawListChanges::bounds(const DrawItem& item, TextMetrics& metrics) {
    return std::visit(
        [&](const auto& drawn) -> DrawRect {
            using T = std::decay_t<decltype(drawn)>;
            if constexpr (std::is_same_v<T, DrawText>) {
                // The origin lies on the baseline: at y 20, with an ascent of 12 and a descent of
                // 4, the place runs from 8 to 24.
                const TextMetrics::Line line = metrics.line(drawn.font);
                return {drawn.origin.x, drawn.origin.y - line.ascent, metrics.width(drawn.text, drawn.font),
                        line.height()};
            } else {
                return drawn.rect;
            }
        },
        item);
}

DrawListChanges::Places DrawListChanges::of(const DrawList& before, const DrawList& after, TextMetrics& metrics) {
    return pairwise(before, after, [&](const DrawItem& item) { return bounds(item, metrics); });
}

} // namespace cadenzio
