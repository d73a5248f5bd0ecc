/*
 * Covers dragging a tile along the setlist strip, from the geometry that picks the drop position
 * to the single move reported at the end. Translations are measured from the tile's resting place,
 * and the tile whose centre is nearest wins. The Strip tests call begin, change and end on the
 * state in the order a drag handle would, and also change the list or cancel midway. The drag is
 * tied to an item id, so its positions are worked out again when the list changes.
 */
#include "ui/setlist/SetlistReorderDrag.hpp"
#include "ui/setlist/SetlistSongTilesState.hpp"

#include "ui/setlist/SetlistFixtures.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace cadenzio {
namespace {

using test::itemFor;
using test::pauseSong;
using test::songWithMedia;
using Move = SetlistReorderDrag::Move;

// Neighbouring tiles are 10 pt apart. Two songs of 140 pt have centres 150 pt apart, so they tie
// at 75; a pause of 112 and a song are 56 + 10 + 70 = 136 apart and tie at 68. A tie goes to the
// lower position in either direction.
TEST(SetlistReorderDrag, DropPositionIsTheTileWithTheNearestCentre) {
    const std::vector<double> twoSongs{140, 140};
    const std::vector<double> pauseThenSong{112, 140};
    const std::vector<double> five{140, 112, 140, 140, 112};
    struct Case {
        const char* name;
        // A reference, so the named vectors must live as long as the table.
        const std::vector<double>& widths;
        std::int64_t from;
        double translation;
        std::int64_t drop;
    };
    const std::vector<double> none;
    // In the mixed row the centres lie at 70, 206, 342, 492 and 628. The first tile moved by 250
    // stands at 320, which is nearest to 342, so it drops at 2. A start outside the list comes
    // back unchanged, whatever the translation.
    const Case cases[] = {
        {"no movement stays", twoSongs, 0, 0, 0},
        {"the tie between two songs at 75 pt keeps the lower position", twoSongs, 0, 75, 0},
        {"76 pt passes the tie", twoSongs, 0, 76, 1},
        {"from the second song, the tie at -75 pt goes to the lower position", twoSongs, 1, -75, 0},
        {"-74 pt stays", twoSongs, 1, -74, 1},
        {"a pause and a song tie at 68 pt", pauseThenSong, 0, 68, 0},
        {"69 pt passes it", pauseThenSong, 0, 69, 1},
        {"far right of the last tile drops on the last", five, 1, 5000, 4},
        {"far left of the first drops on the first", five, 3, -5000, 0},
        {"across two tiles of mixed widths", five, 0, 250, 2},
        {"no items: the start", none, 0, 300, 0},
        {"a start past the last item: the start", twoSongs, 5, -300, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SetlistReorderGeometry::hoverIndex(c.widths, c.from, c.translation), c.drop);
    }
}

// The third item's song is not among the songs passed in, yet it still gets a width. There is one
// width for each playlist item, so positions in the result match playlist positions.
TEST(SetlistReorderDrag, TileWidthsCountMissingSongsAsSongs) {
    const Song song = songWithMedia(1, "One", 60);
    const Song pause = pauseSong(2, 30);
    const Song missing = songWithMedia(3, "Gone", 60);
    EXPECT_EQ(
        SetlistReorderGeometry::tileWidths({song, pause}, {itemFor(1, song), itemFor(2, pause), itemFor(3, missing)}),
        (std::vector<double>{140, 112, 140}));
}

/// A strip of songs A, B, C, D (140 pt each) that records the moves it reports.
struct Strip {
    std::vector<Song> songs{songWithMedia(1, "A", 60), songWithMedia(2, "B", 60), songWithMedia(3, "C", 60),
                            songWithMedia(4, "D", 60)};
    std::vector<Move> moves;
    std::vector<std::int64_t> selected;
    // callbacks() and values() run while the Strip is being built, and values() reads songs, so
    // songs must be declared before state. The callbacks capture this, so a Strip must stay at its
    // address.
    SetlistSongTilesState state{callbacks(), values({0, 1, 2, 3})};

    SetlistSongTilesCallbacks callbacks() {
        SetlistSongTilesCallbacks callbacks;
        callbacks.onMovePlaylistItem = [this](std::int64_t from, std::int64_t to) { moves.push_back({from, to}); };
        callbacks.onSelectIndex = [this](std::int64_t index) { selected.push_back(index); };
        return callbacks;
    }
    /// Items for the songs at the given places, each item numbered after its song.
    SetlistSongTilesValues values(const std::vector<int>& order) const {
        SetlistSongTilesValues values;
        values.songs = songs;
        // An item's id comes from its song's place and not from its position, so the same item can
        // be recognised after the order has changed.
        for (const int k : order) values.playlistItems.push_back(itemFor(k + 1, songs[static_cast<std::size_t>(k)]));
        return values;
    }
    Uuid item(int k) const { return itemFor(k + 1, songs[static_cast<std::size_t>(k)]).id; }
};

TEST(SetlistReorderDrag, ReportsOneMoveAtTheEndOfADrag) {
    struct Step {
        enum Kind { begin, beginUnknown, change, end } kind;
        double width = 0;
        double height = 0;
    };
    // Each case drags B from position 1. The centres are at 70, 220, 370 and 520, so 300 pt to the
    // right puts B on D's centre and reports the move from 1 to 3. With 40 pt it stays nearest to
    // its own place, and no move is reported at all.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<Move> moves;
        std::optional<std::int64_t> dropAfterSteps; ///< before the end
    };
    using S = Step;
    const Case cases[] = {
        {"released over its own slot", {{S::begin}, {S::change, 40}, {S::end, 40}}, {}, std::nullopt},
        {"dragged two tiles right", {{S::begin}, {S::change, 200}, {S::change, 300}, {S::end, 300}}, {{1, 3}}, {}},
        {"only the horizontal part counts", {{S::begin}, {S::change, 10, 300}, {S::end, 10, -300}}, {}, {}},
        {"far left drops at the first", {{S::begin}, {S::change, -900}, {S::end, -900}}, {{1, 0}}, {}},
        {"a began for an unknown item starts nothing", {{S::beginUnknown}, {S::change, 300}, {S::end, 300}}, {}, {}},
        {"a second began while dragging is ignored",
         {{S::begin}, {S::change, 150}, {S::begin}, {S::end, 150}},
         {{1, 2}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Strip strip;
        for (const Step& step : c.steps) {
            switch (step.kind) {
            case S::begin: strip.state.beginReorderDrag(strip.item(1)); break;
            // In the id group used for items, but with a number that no item of the strip has.
            case S::beginUnknown: strip.state.beginReorderDrag(test::idNumber(99, 2)); break;
            case S::change:
                strip.state.reorderDragChanged({step.width, step.height});
                // After a begin for an unknown item there is no drag to look at. Otherwise the
                // height must have been dropped from the translation.
                if (strip.state.isDragUnderway()) {
                    EXPECT_EQ(strip.state.drag().dragTranslation(), (ViewSize{step.width, 0}));
                }
                break;
            case S::end: strip.state.reorderDragEnded({step.width, step.height}); break;
            }
        }
        EXPECT_EQ(strip.moves, c.moves);
        EXPECT_FALSE(strip.state.isDragUnderway()) << "the drag state is cleared";
        EXPECT_EQ(strip.state.drag().dragTranslation(), ViewSize{});
    }
}

TEST(SetlistReorderDrag, ADragFollowsItsItemWhenTheListChangesUnderIt) {
    // B is picked up at position 1 and dragged one tile right (towards C).
    Strip strip;
    strip.state.beginReorderDrag(strip.item(1));
    strip.state.reorderDragChanged({150, 0});
    EXPECT_EQ(strip.state.drag().dropTargetIndex(), 2);

    // Meanwhile D is moved to the front: B now stands at position 2. The drag keeps
    // B, not whatever stands at its old position, and drops it one tile further on.
    strip.state.setValues(strip.values({3, 0, 1, 2}));
    EXPECT_EQ(strip.state.drag().draggingFromIndex(), 2);
    EXPECT_EQ(strip.state.drag().dropTargetIndex(), 3);
    strip.state.reorderDragEnded({150, 0});
    EXPECT_EQ(strip.moves, (std::vector<Move>{{2, 3}})) << "the move is B's, from its new position";

    // A drag whose item is removed meanwhile ends without a move.
    strip.moves.clear();
    strip.state.setValues(strip.values({0, 1, 2, 3}));
    strip.state.beginReorderDrag(strip.item(2));
    strip.state.reorderDragChanged({-150, 0});
    // C, the item being dragged, is left out. The end event that still follows must find no drag
    // and report nothing.
    strip.state.setValues(strip.values({0, 1, 3}));
    EXPECT_FALSE(strip.state.isDragUnderway());
    strip.state.reorderDragEnded({-150, 0});
    EXPECT_TRUE(strip.moves.empty());
}

TEST(SetlistReorderDrag, ACutOffDragEndsWithoutAMoveAndFreesTheStrip) {
    Strip strip;
    strip.state.beginReorderDrag(strip.item(0));
    // A at 70 + 400 = 470 is nearest to D's centre, so treating the cancel as a drop would have
    // reported a move.
    strip.state.reorderDragChanged({400, 0});
    strip.state.selectTile(2);
    EXPECT_TRUE(strip.selected.empty()) << "selection waits while the drag runs";
    strip.state.reorderDragCancelled();
    EXPECT_FALSE(strip.state.isDragUnderway());
    EXPECT_TRUE(strip.moves.empty());
    strip.state.selectTile(2);
    // One entry, not two: the selection made during the drag was discarded rather than kept for
    // later.
    EXPECT_EQ(strip.selected, (std::vector<std::int64_t>{2}));
}

} // namespace
} // namespace cadenzio
