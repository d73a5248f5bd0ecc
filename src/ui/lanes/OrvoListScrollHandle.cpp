/*
 * Splits following playback into measuring and deciding: follow takes fresh metrics from the view
 * on each call, the static target turns them into a position, and only a returned position
 * triggers a scroll. No state is kept between calls.
 */
#include "ui/lanes/OrvoListScrollHandle.hpp"

#include <algorithm>
#include <cstddef>

namespace cadenzio {

OrvoListScrollHandle::OrvoListScrollHandle(Measure measure, ScrollTo scrollTo)
    : measure_(std::move(measure)), scrollTo_(std::move(scrollTo)) {}

void OrvoListScrollHandle::follow(int currentIndex, std::optional<int> nextIndex, int rowCount) const {
    if (!measure_ || !scrollTo_) return;
    const std::optional<Metrics> metrics = measure_();
    if (!metrics) return;
    if (const std::optional<double> y = target(*metrics, currentIndex, nextIndex, rowCount)) scrollTo_(*y);
}

std::optional<double> OrvoListScrollHandle::target(const Metrics& metrics, int currentIndex,
                                                   std::optional<int> nextIndex, int rowCount) {
    const double top = metrics.visibleTop;
    const double bottom = metrics.visibleBottom;
    // The negated comparison also refuses NaN edges, besides an empty visible area.
    if (currentIndex < 0 || currentIndex >= rowCount || !(top < bottom)) return std::nullopt;
    // The view may have placed fewer rows than there are songs; the smaller count keeps span
    // inside the vector.
    const int measured = std::min(static_cast<int>(metrics.rows.size()), rowCount);
    const auto span = [&](int row) { return metrics.rows[static_cast<std::size_t>(row)]; };
    const auto fullyVisible = [&](int row) {
        return row < measured && span(row).top >= top - visibilityTolerance &&
               span(row).bottom <= bottom + visibilityTolerance;
    };

    const bool nextCounts = nextIndex && *nextIndex >= 0 && *nextIndex < rowCount;
    if (fullyVisible(currentIndex) && (!nextCounts || fullyVisible(*nextIndex))) return std::nullopt;
    const int anchor = nextCounts && *nextIndex < currentIndex ? *nextIndex : currentIndex;
    if (anchor >= measured) return std::nullopt;
    // With content 640 high, 0 to 300 visible and the anchor's top at 448, the result is 340, not
    // 448.
    const double furthest = std::max(metrics.contentHeight - (bottom - top), 0.0);
    return std::min(furthest, std::max(span(anchor).top, 0.0));
}

} // namespace cadenzio
