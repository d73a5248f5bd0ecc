/*
 * Works out, without keeping any state, whether the strip must scroll and to which position.
 * tileSpans and visibleRange express the tiles and the viewport in the same row coordinates, and
 * scrollTarget compares the two.
 */
#include "ui/setlist/SetlistStripFollow.hpp"

#include "ui/setlist/SetlistTileMetrics.hpp"

#include <algorithm>

namespace cadenzio::SetlistStripFollow {

std::optional<std::int64_t> scrollTarget(const std::map<std::int64_t, ClosedRange>& tileSpans, std::int64_t tileCount,
                                         ClosedRange visible, std::int64_t currentIndex,
                                         std::optional<std::int64_t> nextIndex) {
    // Written as a negated comparison so that a range with a NaN end is refused along with an
    // empty one.
    if (currentIndex < 0 || currentIndex >= tileCount || !(visible.lower < visible.upper)) return std::nullopt;
    const bool nextCounts = nextIndex && *nextIndex >= 0 && *nextIndex < tileCount;
    const auto isVisible = [&](std::int64_t position) {
        const auto span = tileSpans.find(position);
        return span != tileSpans.end() && visible.lower - tolerance <= span->second.lower &&
               span->second.upper <= visible.upper + tolerance;
    };
    if (isVisible(currentIndex) && (!nextCounts || isVisible(*nextIndex))) return std::nullopt;
    // With current 4 and next 2 the target is 2, even when only tile 4 is out of view.
    return nextCounts ? std::min(currentIndex, *nextIndex) : currentIndex;
}

std::map<std::int64_t, ClosedRange> tileSpans(std::span<const double> widths) {
    std::map<std::int64_t, ClosedRange> spans;
    double x = SetlistTileMetrics::rowPadding;
    std::int64_t position = 0;
    for (const double width : widths) {
        // Widths 140 and 112 give the spans 16 to 156 and 166 to 278.
        spans.emplace_hint(spans.end(), position++, ClosedRange{x, x + width});
        x += width + SetlistTileMetrics::spacing;
    }
    return spans;
}

ClosedRange visibleRange(double viewportWidth, double scrollContentMinX) {
    return {-scrollContentMinX, std::max(viewportWidth, 0.0) - scrollContentMinX};
}

} // namespace cadenzio::SetlistStripFollow
