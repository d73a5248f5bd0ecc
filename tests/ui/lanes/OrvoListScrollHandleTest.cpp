#include "ui/lanes/OrvoListScrollHandle.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace cadenzio {
namespace {

constexpr double lane = 64;

/// A list of `songs` lanes of 64 pt and the drop lane, seen through `visibleHeight` pt from `top`.
OrvoListScrollHandle::Metrics list(int songs, double top, double visibleHeight) {
    OrvoListScrollHandle::Metrics metrics;
    for (int row = 0; row <= songs; ++row) metrics.rows.push_back({row * lane, (row + 1) * lane});
    metrics.visibleTop = top;
    metrics.visibleBottom = top + visibleHeight;
    metrics.contentHeight = (songs + 1) * lane;
    return metrics;
}

TEST(OrvoListScrollHandleTest, TheCurrentAndTheNextSongOfALongListAreBroughtIntoView) {
    // 500 songs seen ten lanes at a time (640 pt), the view at its top.
    struct Case {
        const char* name;
        double top;
        int current;
        std::optional<int> next;
        std::optional<double> target;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"both in view", 0, 3, 4, std::nullopt},
             {"current in view, no next", 0, 9, std::nullopt, std::nullopt},
             {"current in view, next out of range", 0, 9, 500, std::nullopt},
             {"current in view, negative next", 0, 9, -1, std::nullopt},
             {"next below the view", 0, 9, 10, 9 * lane},
             {"current far down", 0, 120, 121, 120 * lane},
             {"next above the current, both out of view", 0, 300, 5, 5 * lane},
             {"next above the current, only it out of view", 200 * lane, 205, 120, 120 * lane},
             {"current above the view", 50 * lane, 10, 11, 10 * lane},
             {"the last song: as far as the list scrolls", 0, 499, std::nullopt, 501 * lane - 640},
             {"current out of range", 0, 500, std::nullopt, std::nullopt},
             {"current negative", 0, -1, std::nullopt, std::nullopt},
         }) {
        EXPECT_EQ(OrvoListScrollHandle::target(list(500, c.top, 640), c.current, c.next, 500), c.target) << c.name;
    }
}

TEST(OrvoListScrollHandleTest, ARowStickingOutByLessThanHalfAPointCountsAsVisible) {
    // Rows 0 … 9 span 0 … 640; the view ends 0.5 pt short of row 9's bottom, then 0.6 pt.
    EXPECT_EQ(OrvoListScrollHandle::target(list(500, 0, 639.5), 8, 9, 500), std::nullopt);
    EXPECT_EQ(OrvoListScrollHandle::target(list(500, 0, 639.4), 8, 9, 500), 8 * lane);
    // The same at the top edge.
    EXPECT_EQ(OrvoListScrollHandle::target(list(500, 64.5, 640), 1, 2, 500), std::nullopt);
    EXPECT_EQ(OrvoListScrollHandle::target(list(500, 64.6, 640), 1, 2, 500), 1 * lane);
}

TEST(OrvoListScrollHandleTest, AShortListStaysAtItsTopAndNothingScrollsWithoutRowsOrSpace) {
    // Three songs and the drop lane in a view of 640 pt, scrolled down by an older layout.
    EXPECT_EQ(OrvoListScrollHandle::target(list(3, 200, 640), 2, std::nullopt, 3), 0);
    // No visible area.
    EXPECT_EQ(OrvoListScrollHandle::target(list(500, 0, 0), 120, std::nullopt, 500), std::nullopt);
    // No rows measured yet.
    OrvoListScrollHandle::Metrics unplaced = list(500, 0, 640);
    unplaced.rows.clear();
    EXPECT_EQ(OrvoListScrollHandle::target(unplaced, 120, std::nullopt, 500), std::nullopt);
}

TEST(OrvoListScrollHandleTest, RowsFromTheRowCountOnAreNotSongs) {
    // The drop lane (row 5) is a row of the list but never an anchor or a next song.
    EXPECT_EQ(OrvoListScrollHandle::target(list(5, 0, 128), 0, 5, 5), std::nullopt);
    EXPECT_EQ(OrvoListScrollHandle::target(list(5, 0, 128), 1, 5, 5), std::nullopt);
    // A row count beyond the measured rows: the anchor is not measured.
    EXPECT_EQ(OrvoListScrollHandle::target(list(5, 0, 128), 7, std::nullopt, 9), std::nullopt);
}

TEST(OrvoListScrollHandleTest, FollowMeasuresThenScrollsAndDoesNothingBeforeTheListIsMeasured) {
    std::vector<double> scrolls;
    std::optional<OrvoListScrollHandle::Metrics> metrics;
    const OrvoListScrollHandle handle([&] { return metrics; }, [&](double y) { scrolls.push_back(y); });
    handle.follow(120, 121, 500);
    EXPECT_TRUE(scrolls.empty());
    metrics = list(500, 0, 640);
    handle.follow(120, 121, 500);
    handle.follow(3, 4, 500);
    EXPECT_EQ(scrolls, (std::vector<double>{120 * lane}));
}

} // namespace
} // namespace cadenzio
