// Scrolls the lane list so that the current song's row, and the next song's row
// with it, are in view: when either is not fully visible, the upper of the two is
// brought to the top of the visible area, as far as the list can scroll; nothing
// moves while both are in view. A row that sticks out by less than half a point
// counts as visible. The view measures its rows and the visible area and runs the
// scrolling animation; this class only decides.
#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace cadenzio {

class OrvoListScrollHandle {
public:
    /// How far a row may stick out of the visible area and still count as visible.
    static constexpr double visibilityTolerance = 0.5;
    /// How long the scrolling animation runs.
    static constexpr double animationSeconds = 0.3;

    /// A row's top and bottom edge in the scrolled content, y growing downwards.
    struct RowSpan {
        double top = 0;
        double bottom = 0;
    };

    /// What the view measures: every row it has placed (the drop lane after the
    /// songs' rows included), the visible part of the content and the content's height.
    struct Metrics {
        std::vector<RowSpan> rows;
        double visibleTop = 0;
        double visibleBottom = 0;
        double contentHeight = 0;
    };

    /// The view's measures; none while it has no rows to measure or is not laid out.
    using Measure = std::function<std::optional<Metrics>()>;
    /// Scrolls (animated) so that the visible area's top edge is at y.
    using ScrollTo = std::function<void(double y)>;

    OrvoListScrollHandle(Measure measure, ScrollTo scrollTo);

    /// Measures the list and scrolls when the rows of `currentIndex` and
    /// `nextIndex` are not both fully in view. Rows from `rowCount` on are not
    /// songs (the drop lane): they are never measured as such.
    void follow(int currentIndex, std::optional<int> nextIndex, int rowCount) const;

    /// Where the visible area's top edge goes, or none when nothing scrolls.
    static std::optional<double> target(const Metrics& metrics, int currentIndex, std::optional<int> nextIndex,
                                        int rowCount);

private:
    Measure measure_;
    ScrollTo scrollTo_;
};

} // namespace cadenzio
