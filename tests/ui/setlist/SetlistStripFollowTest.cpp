/*
 * Checks when the strip scrolls to follow playback, first as a pure rule and then with state. The
 * rule takes tile spans, the visible range and the current and next indexes, and yields the index
 * to bring to the leading edge, or nothing. The state object answers the same question for a given
 * width with an item id, taking its scroll offset into account and holding back during a drag or a
 * rename.
 */
#include "ui/setlist/SetlistStripFollow.hpp"
#include "ui/setlist/SetlistSongTilesState.hpp"

#include "ui/setlist/SetlistFixtures.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace cadenzio {
namespace {

using SetlistStripFollow::ClosedRange;
using SetlistStripFollow::scrollTarget;

TEST(SetlistStripFollow, ScrollsOnlyWhenTheCurrentOrNextTileIsOutOfView) {
    // Eight song tiles: tile k spans 16 + 150 k ... 156 + 150 k.
    const auto spans = SetlistStripFollow::tileSpans(std::vector<double>(8, 140));
    // The cases below are worked out from these positions, so a changed layout stops the test
    // here.
    ASSERT_EQ(spans.at(2), (ClosedRange{316, 456}));
    std::map<std::int64_t, ClosedRange> withHole = spans;
    // Position 3 stays a valid index, as the count passed below is still 8, but it has no span to
    // be judged by.
    withHole.erase(3);
    struct Case {
        const char* name;
        // Held by reference, so both maps must outlive the table.
        const std::map<std::int64_t, ClosedRange>& spans;
        ClosedRange visible;
        std::int64_t current;
        std::optional<std::int64_t> next;
        std::optional<std::int64_t> target;
    };
    // When either tile is out of view, the target is the earlier of the two. With 0 to 500
    // visible, tile 2 ends at 456 and fits, but tile 3 ends at 606, so the strip goes to 2. An
    // edge may stick out by half a point: tile 2 passes at 455.6 and fails at 455.4.
    const Case cases[] = {
        {"both in view", spans, {0, 500}, 1, 2, std::nullopt},
        {"current in view, no next", spans, {0, 500}, 2, std::nullopt, std::nullopt},
        {"current in view, next after it out of view: the current goes to the leading edge", spans, {0, 500}, 2, 3, 2},
        {"current 5 and next 2 both out of view: the earlier one", spans, {0, 300}, 5, 2, 2},
        {"next before the current, out of view", spans, {600, 1100}, 5, 2, 2},
        {"current out of view, next in view: still the earlier of the two", spans, {300, 800}, 1, 3, 1},
        {"a trailing edge 0.4 pt past the end counts as visible", spans, {0, 455.6}, 2, std::nullopt, std::nullopt},
        {"0.6 pt past the end does not", spans, {0, 455.4}, 2, std::nullopt, 2},
        {"a leading edge 0.5 pt before the start is visible", spans, {316.5, 900}, 2, std::nullopt, std::nullopt},
        {"a next index outside the tiles counts as none", spans, {0, 500}, 1, 8, std::nullopt},
        {"a negative next index counts as none", spans, {0, 500}, 1, -1, std::nullopt},
        {"a current index past the tiles: no scroll", spans, {0, 500}, 8, std::nullopt, std::nullopt},
        {"a negative current index: no scroll", spans, {0, 500}, -1, 2, std::nullopt},
        {"an empty visible range: no scroll", spans, {100, 100}, 7, std::nullopt, std::nullopt},
        {"a position without a span is never visible", withHole, {0, 2000}, 3, std::nullopt, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scrollTarget(c.spans, 8, c.visible, c.current, c.next), c.target);
    }
}

TEST(SetlistStripFollow, TheStripFollowsUnlessADragOrARenameRuns) {
    std::vector<Song> songs;
    SetlistSongTilesValues values;
    for (int k = 0; k < 8; ++k) {
        songs.push_back(test::songWithMedia(k, "Song", 60));
        values.playlistItems.push_back(test::itemFor(k, songs.back()));
    }
    values.songs = songs;
    SetlistSongTilesState state({}, values);

    // A strip 500 pt wide at its start shows tiles 0 to 2.
    EXPECT_EQ(state.followPlayback(500), std::nullopt);
    values.currentIndex = 5;
    // The result tells the caller whether the current or next item changed, and so whether to ask
    // followPlayback at all.
    EXPECT_TRUE(state.setValues(values)) << "a new current item is when the strip follows";
    // Tile 5 spans 766 to 906, beyond the 500 points shown.
    EXPECT_EQ(state.followPlayback(500), values.playlistItems[5].id);
    EXPECT_EQ(state.followPlayback(0), std::nullopt) << "a strip of no width never scrolls";
    EXPECT_EQ(state.followPlayback(-10), std::nullopt);
    // The offset is the content's left edge as seen from the viewport, negative once scrolled. At
    // -750 the strip shows 750 to 1250, which holds tile 5.
    state.setScrollContentMinX(-750);
    EXPECT_EQ(state.followPlayback(500), std::nullopt) << "scrolled to tile 5 already";
    EXPECT_FALSE(state.setValues(values)) << "the same current and next items do not follow";

    // Puts tile 5 out of view again, so that the empty answers below can come only from the drag
    // and the rename.
    state.setScrollContentMinX(0);
    state.beginReorderDrag(values.playlistItems[0].id);
    EXPECT_EQ(state.followPlayback(500), std::nullopt);
    // The drag has to end first, or it would hide whether a rename holds the strip back by itself.
    state.reorderDragCancelled();
    state.titleEditingChanged(songs[1].id, true);
    EXPECT_EQ(state.followPlayback(500), std::nullopt);
    state.titleEditingChanged(songs[1].id, false);
    // With both over, the same question gets its earlier answer again without new values being
    // set.
    EXPECT_EQ(state.followPlayback(500), values.playlistItems[5].id);

    values.playlistItems.clear();
    // Index 0 is already past the end of an empty list, so the state must not look up an item for
    // it.
    values.currentIndex = 0;
    state.setValues(values);
    EXPECT_EQ(state.followPlayback(500), std::nullopt) << "no items, no scroll";
}

} // namespace
} // namespace cadenzio
