/*
 * Checks the playlist library's display data as plain values, with no widget involved. A fixture
 * holds the songs, playlists and selection together with the hover and rename state, and builds a
 * fresh result from them whenever its content is asked for. The tests change the values or send
 * pointer, click and rename calls to the state, then ask again and compare texts, colours, buttons
 * and counts. Results taken earlier are snapshots that later changes do not reach.
 */
#include "ui/library/PlaylistLibraryContent.hpp"

#include "ui/setlist/SetlistFixtures.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cadenzio {
namespace {

using test::idNumber;
using test::itemFor;
using test::pauseSong;
using test::songWithMedia;
using Kind = PlaylistRowContent::ButtonKind;

const DesignTokens tokens;

// Playlists in one fixture need different n, since the id is derived from it and the selection is
// matched by id.
Playlist playlist(int n, std::string name, std::vector<PlaylistItem> items) {
    Playlist p;
    p.id = idNumber(n, 3);
    p.name = std::move(name);
    p.items = std::move(items);
    return p;
}

std::vector<Kind> buttons(const PlaylistRowContent& row) {
    std::vector<Kind> kinds;
    for (const auto& button : row.buttons) kinds.push_back(button.kind);
    return kinds;
}

/// A show of three songs and a pause in two playlists: "Main" (Intro, the pause,
/// Verse skipped, a missing song, Intro again) and "Encore" (Verse).
struct Show {
    Song intro = songWithMedia(1, "Intro", 125);
    Song pause = pauseSong(2, 30);
    Song verse = songWithMedia(3, "Verse", 200);
    Song ballad = songWithMedia(4, "Ballad", 90);
    // Left out of values.songs below, so the item built from it refers to a song that cannot be
    // found. Its title and its 60 seconds are therefore not available to the rows.
    Song missing = songWithMedia(5, "Gone", 60);
    PlaylistLibraryValues values;
    PlaylistLibraryState state;

    Show() {
        values.songs = {intro, pause, verse, ballad};
        values.playlists = {playlist(1, "Main",
                                     {itemFor(1, intro), itemFor(2, pause), itemFor(3, verse, true),
                                      itemFor(4, missing), itemFor(5, intro)}),
                            playlist(2, "Encore", {itemFor(6, verse)})};
        values.selectedPlaylistID = values.playlists[0].id;
        values.selectedPlaylistIndex = 1;
    }
    // Builds anew from the current values and state. The two flags tell whether duplicating and
    // deleting are offered at all; with both false, a hovered row is left with renaming.
    PlaylistLibraryContent content(bool duplicate = true, bool remove = true) const {
        return PlaylistLibraryContent::make(values, state, duplicate, remove, tokens);
    }
};

// Pauses count as songs in the subtitle, while the skipped Verse adds neither to the number nor
// its 3:20 to the time. Icon, tint and border of the played row follow from its id matching the
// selected one.
TEST(PlaylistLibrary, PlaylistRowsCountTheirSongsAndMarkThePlayedOne) {
    Show show;
    const PlaylistLibraryContent content = show.content();
    EXPECT_EQ(content.playlistsHeader, (LibrarySectionHeader{"Playlists", 2}));
    ASSERT_EQ(content.playlists.size(), 2u);
    const PlaylistRowContent& main = content.playlists[0];
    // Four entries are not skipped (the missing song counts); 2:05 + 0:30 + 0 + 2:05.
    EXPECT_EQ(main.subtitle, "Songs: 4 · 4:40");
    EXPECT_TRUE(main.isSelected);
    EXPECT_EQ(main.iconSymbol, "play.circle.fill");
    EXPECT_EQ(main.iconColor, tokens.accent());
    EXPECT_EQ(main.fill, tokens.accent().withOpacity(0.14));
    EXPECT_EQ(main.border, tokens.accent().withOpacity(0.6));
    EXPECT_EQ(content.playlists[1].iconSymbol, "music.note.list");
    EXPECT_EQ(content.playlists[1].fill, tokens.surfaceElevated());
    EXPECT_EQ(content.playlists[1].border.opacity, 0);

    // The selected id now matches no playlist, and no row may fall back to the played look. A
    // playlist without items still gets a full subtitle.
    show.values.playlists.push_back(playlist(3, "Empty", {}));
    show.values.selectedPlaylistID = idNumber(99, 3);
    const PlaylistLibraryContent unmatched = show.content();
    EXPECT_EQ(unmatched.playlists[2].subtitle, "Songs: 0 · 0:00");
    for (const PlaylistRowContent& row : unmatched.playlists) EXPECT_EQ(row.iconSymbol, "music.note.list");

    show.values.playlists.clear();
    EXPECT_EQ(show.content().playlistsHeader.count, 0) << "the badge shows a count of 0";
}

TEST(PlaylistLibrary, RowButtonsShowWhileHoveredOrRenamed) {
    Show show;
    // Copies of the ids, because the list is shortened at the end of this test and main is used
    // after that.
    const Uuid main = show.values.playlists[0].id;
    const Uuid encore = show.values.playlists[1].id;
    EXPECT_TRUE(show.content().playlists[0].buttons.empty()) << "neither hovered nor renamed";

    show.state.pointerEntered(main);
    EXPECT_EQ(buttons(show.content().playlists[0]), (std::vector<Kind>{Kind::rename, Kind::duplicate, Kind::remove}));
    EXPECT_EQ(buttons(show.content(false, false).playlists[0]), (std::vector<Kind>{Kind::rename}));

    show.state.pressRenameButton(main);
    EXPECT_TRUE(show.state.renameFocused());
    EXPECT_EQ(buttons(show.content().playlists[0]), (std::vector<Kind>{Kind::done, Kind::remove}))
        << "renaming hides duplicating and keeps deleting";
    EXPECT_FALSE(show.state.clickRow(main)) << "a click on the renamed row selects nothing";
    EXPECT_TRUE(show.state.clickRow(encore));

    // Row B is entered before row A's exit arrives: B stays hovered.
    show.state.pointerEntered(encore);
    // The late exit names Main, which is no longer the hovered row, so it has to be ignored;
    // clearing the hover on every exit would lose Encore here. Main keeps its buttons because it
    // is still being renamed.
    show.state.pointerLeft(main);
    EXPECT_EQ(show.state.hoveredPlaylistID(), encore);
    EXPECT_EQ(buttons(show.content().playlists[0]), (std::vector<Kind>{Kind::done, Kind::remove}));
    show.state.pressRenameButton(encore);
    EXPECT_EQ(show.state.renamingID(), encore) << "one row is renamed at a time";
    show.state.submitRename();
    EXPECT_FALSE(show.state.renamingID());
    EXPECT_TRUE(show.state.renameFocused()) << "Return leaves the focus flag";
    // The same button toggles: the first press starts renaming again and the second ends it.
    // Submitting above ended the rename too, but left the focus flag set.
    show.state.pressRenameButton(encore);
    show.state.pressRenameButton(encore);
    EXPECT_FALSE(show.state.renameFocused()) << "the checkmark drops the focus";

    show.values.playlists.pop_back();
    show.state.pointerEntered(main);
    EXPECT_EQ(buttons(show.content().playlists[0]), (std::vector<Kind>{Kind::rename, Kind::duplicate}))
        << "the last playlist cannot be deleted";
}

TEST(PlaylistLibrary, ItemRowsOfTheSelectedPlaylist) {
    Show show;
    const PlaylistLibraryContent content = show.content();
    EXPECT_EQ(content.playlistSongsHeader, (LibrarySectionHeader{"Songs in “Main”", 5}));
    EXPECT_FALSE(content.itemsEmptyHint);
    ASSERT_EQ(content.items.size(), 5u);
    EXPECT_EQ(content.items[0], (PlaylistItemRowContent{0, "1", false, "Intro", false, false, "2:05"}));
    // The pause is also the current item, so two flags are set in this row. The skipped Verse
    // after it still shows its own 3:20, although the playlist's total leaves that out.
    EXPECT_EQ(content.items[1], (PlaylistItemRowContent{1, "2", true, "Pause", false, true, "0:30"}));
    EXPECT_EQ(content.items[2], (PlaylistItemRowContent{2, "3", false, "Verse", true, false, "3:20"}));
    EXPECT_EQ(content.items[3], (PlaylistItemRowContent{3, "4", false, "Unknown", false, false, "0:00"}));

    // Valid positions run from 0 to 4. One below, one just past the end and one further out must
    // all leave the list without a current row.
    for (const std::int64_t index : {-1, 5, 9}) {
        show.values.selectedPlaylistIndex = index;
        for (const auto& row : show.content().items) EXPECT_FALSE(row.isCurrent) << index;
    }

    show.values.selectedPlaylistID = show.values.playlists[1].id;
    show.values.playlists[1].items.clear();
    const PlaylistLibraryContent empty = show.content();
    EXPECT_EQ(empty.playlistSongsHeader, (LibrarySectionHeader{"Songs in “Encore”", 0}));
    EXPECT_EQ(empty.itemsEmptyHint, "The playlist is empty. Add songs from the list below.");

    // No selection differs from an empty playlist in the header, which has no count instead of 0.
    // The pool is still listed, with adding turned off.
    show.values.selectedPlaylistID.reset();
    const PlaylistLibraryContent none = show.content();
    EXPECT_EQ(none.playlistSongsHeader, (LibrarySectionHeader{"Songs in playlist", std::nullopt}));
    EXPECT_TRUE(none.items.empty());
    EXPECT_TRUE(none.itemsEmptyHint);
    EXPECT_FALSE(none.addButtonsEnabled);
    EXPECT_EQ(none.pool[0].addTooltip, "Add song to playlist");
}

TEST(PlaylistLibrary, ThePoolListsSongsWithTheirPlaylistsAndAddButtons) {
    Show show;
    const PlaylistLibraryContent content = show.content();
    EXPECT_EQ(content.poolHeader, (LibrarySectionHeader{"All songs in the show", 3}));
    ASSERT_EQ(content.pool.size(), 3u) << "pauses are never in the pool";
    EXPECT_EQ(content.pool[0].title, "Intro");
    EXPECT_EQ(content.pool[0].whereText, "Main") << "named once although it stands twice";
    EXPECT_EQ(content.pool[1].whereText, "Main, Encore");
    EXPECT_TRUE(content.pool[2].isInNoPlaylist);
    EXPECT_EQ(content.pool[2].whereText, "not in any playlist");
    EXPECT_EQ(content.pool[0].time, "2:05");
    EXPECT_EQ(content.pool[0].addSymbol, "plus.circle") << "already in the selected playlist, still addable";
    EXPECT_EQ(content.pool[2].addSymbol, "plus.circle.fill");
    EXPECT_TRUE(content.addButtonsEnabled);
    EXPECT_EQ(content.addClickMode, std::nullopt) << "asking opens the menu";
    EXPECT_EQ(content.pool[0].addTooltip, "Add to “Main”");
    ASSERT_EQ(content.addMenu.size(), 2u);
    // The explicit conversions give the expected pair the types SongAddMode and std::string; a
    // bare enumerator and a string literal would deduce a different pair.
    EXPECT_EQ(content.addMenu[0], std::make_pair(SongAddMode(SongAddMode::link),
                                                 std::string("Add the same song (changes apply in every playlist)")));
    EXPECT_EQ(content.addMenu[1].second, "Add an independent copy (own settings, same files)");

    // A fixed preference gives the click its mode, so no menu is needed. Copying is spelled out in
    // the tooltip, while linking reads the same as asking.
    show.values.addSongPreference = SongAddPreference::copy;
    EXPECT_EQ(show.content().addClickMode, SongAddMode::copy);
    EXPECT_EQ(show.content().pool[0].addTooltip, "Add to “Main” – as an independent copy");
    show.values.addSongPreference = SongAddPreference::link;
    EXPECT_EQ(show.content().addClickMode, SongAddMode::link);
    EXPECT_EQ(show.content().pool[0].addTooltip, "Add to “Main”");

    // The playlists still hold their items and one song is left, yet the hint appears: it depends
    // on the pool having no rows once pauses are dropped.
    show.values.songs = {show.pause};
    const PlaylistLibraryContent onlyPauses = show.content();
    EXPECT_EQ(onlyPauses.poolHeader.count, 0);
    EXPECT_EQ(onlyPauses.poolEmptyHint, "There are no songs yet. Import a song with the Import button.");
}

} // namespace
} // namespace cadenzio
