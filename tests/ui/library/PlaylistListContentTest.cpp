/*
 * Checks how a playlist's rows and header are derived from plain values, with no widget involved.
 * A shared fixture builds one playlist; each test changes a few fields, calls
 * PlaylistListContent::make and compares the result. Rows are flattened to short strings first, so
 * a failing case prints a readable list. A change to the values shows only in the next call to
 * make.
 */
#include "ui/library/PlaylistListContent.hpp"

#include "ui/setlist/SetlistFixtures.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cadenzio {
namespace {

using test::itemFor;
using test::songWithMedia;
using Mark = PlaylistListRow::Mark;

const DesignTokens tokens;

/// "Set" of A, B (its song missing), C, D, E: the list shows A, C, D, E as rows 0 to 3.
PlaylistListValues values() {
    // B is absent from this list but still gets an item below, with a song made on the spot. That
    // gap makes item and row positions differ: C is the third item but row 1.
    const std::vector<Song> songs{songWithMedia(1, "A", 60), songWithMedia(3, "C", 60), songWithMedia(4, "D", 60),
                                  songWithMedia(5, "E", 60)};
    Playlist playlist;
    playlist.name = "Set";
    playlist.items = {itemFor(1, songs[0]), itemFor(2, songWithMedia(2, "B", 60)), itemFor(3, songs[1]),
                      itemFor(4, songs[2]), itemFor(5, songs[3])};
    PlaylistListValues v;
    v.playlist = playlist;
    v.songs = songs;
    // Counts rows, not items: 1 marks C, whereas the item at position 1 is B.
    v.currentIndex = 1;
    return v;
}

// Turns a row into its title plus its mark, such as "E [next (chosen)] pin.fill". The nextText
// case reads the optional unchecked, so a row with that mark must carry a text; a pin row may have
// none.
std::string describe(const PlaylistListRow& row) {
    switch (row.mark) {
    case Mark::none: return row.title;
    case Mark::nowPlaying: return row.title + " ♪";
    case Mark::nextText: return row.title + " [" + *row.nextText + "]";
    case Mark::pin: return row.title + (row.nextText ? " [" + *row.nextText + "]" : "") + " " + row.pinSymbol;
    }
    return {};
}

std::vector<std::string> describe(const PlaylistListContent& content) {
    std::vector<std::string> rows;
    for (const auto& row : content.rows) rows.push_back(describe(row));
    return rows;
}

TEST(PlaylistList, RowsCarryOneMarkEach) {
    struct Case {
        const char* name;
        std::int64_t current;
        std::optional<std::int64_t> next;
        bool canPreselect;
        bool preselected;
        std::vector<std::string> rows;
    };
    // Both current and next are row positions. With next 3 and pins allowed, E shows its text and
    // its pin; when next equals current, the playing mark wins and no row shows a next text.
    const Case cases[] = {
        {"a missing song is left out and the rows move up", 1, std::nullopt, false, false, {"A", "C ♪", "D", "E"}},
        {"the next row without pins reads next", 1, 2, false, false, {"A", "C ♪", "D [next]", "E"}},
        {"the current row keeps its mark when it is also next", 1, 1, true, true, {"A pin", "C ♪", "D pin", "E pin"}},
        {"pins, the next one with its text", 1, 3, true, false, {"A pin", "C ♪", "D pin", "E [next] pin"}},
        {"the chosen next row", 1, 3, true, true, {"A pin", "C ♪", "D pin", "E [next (chosen)] pin.fill"}},
        {"chosen without a next row: every pin empty", 1, std::nullopt, true, true, {"A pin", "C ♪", "D pin", "E pin"}},
        {"a current index past the rows marks none", 4, 0, false, false, {"A [next]", "C", "D", "E"}},
        {"a negative current index marks none", -1, std::nullopt, true, false, {"A pin", "C pin", "D pin", "E pin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaylistListValues v = values();
        v.currentIndex = c.current;
        v.nextIndex = c.next;
        v.canPreselectNext = c.canPreselect;
        v.isNextPreselected = c.preselected;
        const PlaylistListContent content = PlaylistListContent::make(v, tokens);
        EXPECT_EQ(describe(content), c.rows);
        for (const auto& row : content.rows) {
            // Ties the colour to the row's own isCurrent flag; which row is playing is checked by
            // the strings above.
            EXPECT_EQ(row.background, row.isCurrent ? tokens.accent().withOpacity(0.12) : tokens.surface());
            if (row.mark == Mark::pin) {
                EXPECT_EQ(row.pinColor, row.pinIsChosen ? tokens.playlistNext() : tokens.textSecondary());
                EXPECT_EQ(row.pinAccessibilityLabel,
                          row.pinIsChosen ? "Cancel the next-song choice" : "Choose as the next song");
            }
        }
    }
}

TEST(PlaylistList, HeaderShowsNameModeAndLoop) {
    PlaylistListValues v = values();
    PlaylistListContent content = PlaylistListContent::make(v, tokens);
    EXPECT_EQ(content.title, "Set");
    EXPECT_EQ(content.modeLabel, "Single");
    EXPECT_FALSE(content.showsLoopMark);

    // The mark needs both looping and automatic advance, so the steps below switch one condition
    // at a time.
    v.playlist->loops = true;
    EXPECT_FALSE(PlaylistListContent::make(v, tokens).showsLoopMark) << "no loop mark in Single mode";
    v.playlist->advanceMode = PlaylistAdvanceMode::automatic;
    content = PlaylistListContent::make(v, tokens);
    EXPECT_EQ(content.modeLabel, "Full");
    EXPECT_TRUE(content.showsLoopMark);
    v.playlist->loops = false;
    EXPECT_FALSE(PlaylistListContent::make(v, tokens).showsLoopMark);

    // A playlist that exists but is empty keeps its blank title and its mode label. Only a missing
    // playlist, tested next, falls back to "Playlist" and loses the label.
    v.playlist->name.clear();
    v.playlist->items.clear();
    content = PlaylistListContent::make(v, tokens);
    EXPECT_EQ(content.title, "") << "an empty name stays empty";
    EXPECT_EQ(content.modeLabel, "Full");
    EXPECT_TRUE(content.rows.empty());

    // The songs and the current index stay set, so this also shows that songs without a playlist
    // give no rows.
    v.playlist.reset();
    content = PlaylistListContent::make(v, tokens);
    EXPECT_EQ(content.title, "Playlist");
    EXPECT_FALSE(content.modeLabel);
    EXPECT_FALSE(content.showsLoopMark);
    EXPECT_TRUE(content.rows.empty());
}

} // namespace
} // namespace cadenzio
