/*
 * Checks how the strip's state turns songs, playlist items and set positions into tile contents,
 * menus, chips and frames, and how user actions come back out through closures. Setlist keeps a
 * copy of the values and a log of calls; a test changes the values through set(), reads a fresh
 * tile and compares it, or performs an action and compares the log. An open title edit or a
 * running drag holds back selection. The last test adds up the frames of the whole row.
 */
#include "ui/setlist/SetlistSongTilesState.hpp"

#include "ui/setlist/PauseLengthSteps.hpp"
#include "ui/setlist/SetlistDurationText.hpp"
#include "ui/setlist/SetlistFixtures.hpp"
#include "ui/support/FixedTextMetrics.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

using test::itemFor;
using test::pauseSong;
using test::songWithMedia;

const DesignTokens dark;
const DesignTokens light{AppTheme::light};

// An entry without an action is a separator and is listed as a dash, so the expected lists also
// pin down where the groups divide.
std::vector<std::string> titles(const std::vector<SetlistMenuItem>& menu) {
    std::vector<std::string> result;
    for (const SetlistMenuItem& item : menu) result.push_back(item.action ? item.title : "—");
    return result;
}

std::vector<std::string> chipSymbols(const SetlistTileContent& tile) {
    std::vector<std::string> result;
    for (const SetlistChip& chip : tile.chips) result.push_back(chip.glyph.symbol);
    return result;
}

/// A set of five: Intro (current), a pause, Verse (next in order, skipped), Chorus
/// (shared with two other playlists), Outro; and the calls the strip made.
struct Setlist {
    std::vector<Song> songs{songWithMedia(1, "Intro", 95), pauseSong(2, 90, "Breather"), songWithMedia(3, "Verse", 200),
                            songWithMedia(4, "Chorus", 180), songWithMedia(5, "Outro", 61)};
    std::vector<std::string> calls;
    SetlistSongTilesValues values;
    // Created in the constructor's body, because the values it starts from have to be filled in
    // first.
    std::unique_ptr<SetlistSongTilesState> state;
    test::FixedTextMetrics metrics;

    Setlist() {
        values.songs = songs;
        for (int k = 0; k < 5; ++k) values.playlistItems.push_back(itemFor(k, songs[static_cast<std::size_t>(k)]));
        values.currentIndex = 0;
        values.nextInOrderIndex = 1;
        values.canPreselectNext = true;
        state = std::make_unique<SetlistSongTilesState>(callbacks(), values);
    }
    SetlistSongTilesCallbacks callbacks() {
        SetlistSongTilesCallbacks c;
        // Makes a closure that logs the name and the playlist index. The name is captured by value
        // since the closure outlives this call; this is captured too, so a Setlist must not be
        // copied or moved.
        const auto record = [this](std::string name) {
            return [this, name](std::int64_t index) { calls.push_back(name + " " + std::to_string(index)); };
        };
        // For closures that receive a song id: the id is looked up among songs and its title
        // logged. An id that is not there logs nothing.
        const auto recordSong = [this](std::string name) {
            return [this, name](const Uuid& id) {
                for (const Song& song : songs)
                    if (song.id == id) calls.push_back(name + " " + song.title);
            };
        };
        c.onSelectIndex = record("select");
        c.onRemoveItem = record("remove");
        c.onToggleSkipped = record("skip");
        c.onTogglePreselectedNext = record("next");
        c.onMakeIndependent = record("independent");
        c.onDeleteSong = recordSong("delete");
        c.onEditText = recordSong("text");
        c.onAddSongToSetlist = [this] { calls.push_back("add song"); };
        c.onAddPause = [this] { calls.push_back("add pause"); };
        c.onImportSongs = [this] { calls.push_back("import"); };
        // Intro, the current song, counts as shared as well as Chorus, which lets the tests
        // compare a disabled badge with an enabled one.
        c.otherPlaylistNames = [this](const Uuid& id) {
            return id == songs[3].id || id == songs[0].id ? std::vector<std::string>{"Matinee", "Encore"}
                                                          : std::vector<std::string>{};
        };
        return c;
    }
    // Edits the copy kept here and passes the whole of it on, so changes from several calls add up
    // within a test.
    void set(const std::function<void(SetlistSongTilesValues&)>& change) {
        change(values);
        state->setValues(values);
    }
    // The result is dereferenced unchecked, so the index must be one that has a tile. It is a
    // snapshot: call again after a change to see its effect.
    SetlistTileContent tile(std::int64_t index, const DesignTokens& tokens = dark) {
        return *state->tile(index, tokens, metrics);
    }
};

TEST(SetlistSongTiles, DurationTextCutsToWholeSecondsWithoutHours) {
    // Fractions are cut, not rounded: 3599.5 stays at 59:59. Minutes run on past 59, so 3725 = 62
    // * 60 + 5 reads 62:05. For infinity the minutes stop at the largest 32-bit integer, and 7 is
    // the remainder of the largest 64-bit integer divided by 60.
    const std::map<double, std::string> cases = {
        {0, "0:00"},       {59.9, "0:59"},         {60, "1:00"},
        {3599.5, "59:59"}, {3600, "60:00"},        {3725, "62:05"},
        {-5, "0:00"},      {std::nan(""), "0:00"}, {std::numeric_limits<double>::infinity(), "2147483647:07"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(formatDuration(seconds), text) << seconds;
}

// A step is 5 seconds, cut short at the limits: 3 goes down to 1 and 3598 up to 3600. Already at a
// limit there is no further step, which is told by an empty result and not by the same number.
TEST(SetlistSongTiles, PauseLengthStepsStayWithinOneSecondAndAnHour) {
    EXPECT_EQ(PauseLengthSteps::stepped(1, true), 6);
    EXPECT_EQ(PauseLengthSteps::stepped(60, false), 55);
    EXPECT_EQ(PauseLengthSteps::stepped(3, false), 1);
    EXPECT_EQ(PauseLengthSteps::stepped(1, false), std::nullopt);
    EXPECT_EQ(PauseLengthSteps::stepped(3598, true), 3600);
    EXPECT_EQ(PauseLengthSteps::stepped(3600, true), std::nullopt);
}

TEST(SetlistSongTiles, EachTileShowsItsNumberTitleAndDuration) {
    Setlist set;
    set.songs[4].tracks.clear(); // Outro has no media yet: its stored duration shows
    // Verse lasts 200 seconds, so a trim of 20 leaves 180, shown as 3:00.
    set.songs[2].trimStartSeconds = 20;
    set.set([&](auto& v) {
        v.songs = set.songs;
        // Five more items that play Intro, to reach a two-digit position. Their ids run from 15 to
        // 19 and so do not clash with those of the first five.
        for (int k = 5; k < 10; ++k) v.playlistItems.push_back(itemFor(k + 10, set.songs[0]));
    });
    EXPECT_EQ(set.tile(0).position.text, "#1");
    EXPECT_EQ(set.tile(9).position.text, "#10");
    EXPECT_EQ(set.tile(0).title, "Intro");
    EXPECT_EQ(set.tile(0).duration.text, "1:35");
    EXPECT_EQ(set.tile(2).duration.text, "3:00") << "the trimmed length of a song with media";
    EXPECT_EQ(set.tile(4).duration.text, "1:01");

    const SetlistTileContent pause = set.tile(1);
    EXPECT_EQ(pause.size, (ViewSize{112, 72}));
    EXPECT_EQ(set.tile(0).size, (ViewSize{140, 72}));
    EXPECT_EQ(pause.duration.text, "1:30");
    EXPECT_EQ(pause.pauseGlyph->symbol, "pause.fill");
    EXPECT_EQ(pause.bodyTooltip, "Breather");
    EXPECT_TRUE(pause.title.empty()) << "a pause's title is only its tooltip";
}

TEST(SetlistSongTiles, TheCurrentTileOffersOnlyRemovingAndShowsThePlayMark) {
    Setlist set;
    const SetlistTileContent current = set.tile(0);
    // The song is shared, yet the current tile offers no independent copy, and skipping and
    // choosing it as next are missing too. The separator stays as the last entry.
    EXPECT_EQ(titles(current.menu),
              (std::vector<std::string>{"Remove from this playlist", "Delete from the show…", "—"}));
    EXPECT_EQ(chipSymbols(current), (std::vector<std::string>{"xmark"}));
    ASSERT_TRUE(current.stateMark);
    EXPECT_EQ(current.stateMark->glyph.symbol, "play.fill");
    EXPECT_EQ(current.stateMark->tint, dark.accent());
    EXPECT_EQ(current.stateMark->accessibilityLabel, "Selected song");
    EXPECT_EQ(current.fill, dark.currentTileFill());
    EXPECT_EQ(current.stroke, dark.accent());
    EXPECT_EQ(current.lineWidth, 2);
    // The dark theme has a token of its own for this fill, while the light one derives it from the
    // accent colour.
    EXPECT_EQ(set.tile(0, light).fill, light.accent().withOpacity(0.16));

    set.set([](auto& v) { v.isTransportPlaying = true; });
    const SetlistTileContent playing = set.tile(0);
    EXPECT_EQ(playing.stateMark->tint, dark.meterYellow());
    EXPECT_EQ(playing.stateMark->accessibilityLabel, "Playing now");
    ASSERT_TRUE(playing.sharedBadge) << "Intro is also in other playlists";
    // The badge still tells where else the song is used, but its tooltip leaves out the invitation
    // to click that an enabled badge adds on a second line.
    EXPECT_FALSE(playing.sharedBadge->isEnabled);
    EXPECT_EQ(playing.sharedBadge->tooltip, "Also in: Matinee, Encore. Changes apply in all of them.");
    // Performed directly on the state, which shows that the state itself refuses the action and
    // does not rely on the disabled badge.
    set.state->perform(SetlistTileAction::makeIndependent, 0);
    EXPECT_TRUE(set.calls.empty()) << "the current tile's badge does nothing";

    const SetlistTileContent other = set.tile(4);
    EXPECT_EQ(other.fill, dark.tileBackground());
    EXPECT_EQ(other.stroke, dark.borderSubtle());
    EXPECT_EQ(other.lineWidth, 1);
    EXPECT_FALSE(other.stateMark);
}

TEST(SetlistSongTiles, SkippedPreselectedAndSharedTilesOfferWhatFitsThem) {
    Setlist set;
    // Verse at 2 is skipped, so the next in order becomes Chorus at 3, and it also counts as
    // chosen by hand. Outro at 4 remains an ordinary tile that may be chosen.
    set.set([](auto& v) {
        v.playlistItems[2].isSkipped = true;
        v.nextInOrderIndex = 3;
        v.isNextPreselected = true;
    });
    const SetlistTileContent skipped = set.tile(2);
    EXPECT_EQ(skipped.bodyOpacity, 0.4);
    // A skipped tile cannot be chosen as next: both the menu entry and the pin chip are absent.
    EXPECT_EQ(titles(skipped.menu), (std::vector<std::string>{"Remove from this playlist", "Delete from the show…", "—",
                                                              "Put the song back into the set"}));
    EXPECT_EQ(chipSymbols(skipped), (std::vector<std::string>{"xmark", "eye.slash.fill"}));
    EXPECT_EQ(skipped.chips[1].ring, dark.danger().fadedTo(0.6));
    EXPECT_EQ(skipped.chips[1].tooltip, "Put the song back into the set");

    const SetlistTileContent chosen = set.tile(3);
    // The chips keep a fixed order, and the pin is filled while the choice stands. The index 1
    // used below is therefore the pin here, but the crossed-out eye on the skipped tile.
    EXPECT_EQ(chipSymbols(chosen), (std::vector<std::string>{"xmark", "pin.fill", "eye"}));
    EXPECT_EQ(chosen.chips[1].tooltip, "Cancel the choice");
    EXPECT_EQ(chosen.chips[1].accessibilityLabel, "Cancel the next-song choice");
    EXPECT_EQ(chosen.chips[1].ring, dark.playlistNext().fadedTo(0.6));
    EXPECT_EQ(titles(chosen.menu),
              (std::vector<std::string>{"Make an independent copy in this playlist", "Remove from this playlist",
                                        "Delete from the show…", "—", "Skip the song in this set",
                                        "Cancel the next-song choice"}));
    ASSERT_TRUE(chosen.sharedBadge);
    EXPECT_EQ(chosen.sharedBadge->tooltip, "Also in: Matinee, Encore. Changes apply in all of them.\nClick to make "
                                           "an independent copy in this playlist.");
    EXPECT_EQ(chosen.stateMark->kind, SetlistStateMark::Kind::nextInOrder);

    const SetlistTileContent eligible = set.tile(4);
    EXPECT_EQ(eligible.chips[1].glyph.symbol, "pin");
    EXPECT_EQ(eligible.chips[1].tooltip, "Play this song next");
    EXPECT_EQ(eligible.menu.back().title, "Play this song next");

    // Without permission to choose the next song, both ways to do it disappear, the chip and the
    // menu entry.
    set.set([](auto& v) { v.canPreselectNext = false; });
    EXPECT_EQ(chipSymbols(set.tile(4)), (std::vector<std::string>{"xmark", "eye"}));
    EXPECT_EQ(set.tile(4).menu.back().title, "Skip the song in this set");

    // The tile is still marked as skipped; being current takes precedence over the dimming to 0.4.
    set.set([](auto& v) { v.currentIndex = 2; });
    EXPECT_EQ(set.tile(2).bodyOpacity, 1) << "a skipped current entry keeps full opacity";
}

TEST(SetlistSongTiles, APauseTileHasItsOwnMenuAndLengthButton) {
    Setlist set;
    const SetlistTileContent pause = set.tile(1);
    EXPECT_EQ(titles(pause.menu),
              (std::vector<std::string>{"Delete the pause", "—", "Skip the song in this set", "Play this song next"}));
    EXPECT_EQ(chipSymbols(pause), (std::vector<std::string>{"xmark", "pin", "clock", "eye"}));
    // Counted from the tile's own corner, not the row's: this tile starts at 166 in the row. The
    // chip ends at 49 + 18 = 67, 5 pt above the tile's lower edge.
    EXPECT_EQ(pause.chips[2].frame, (ViewRect{30, 49, 18, 18}));
    EXPECT_EQ(pause.chips[2].tooltip, "Length of the pause");
    EXPECT_FALSE(pause.sharedBadge);
    ASSERT_TRUE(pause.stateMark) << "the next tile in order shows the ready badge, a pause too";
    EXPECT_EQ(pause.stateMark->glyph.symbol, "pause.fill");
    EXPECT_EQ(pause.stateMark->tint, dark.playlistNext());
    EXPECT_EQ(pause.stateMark->accessibilityLabel, "Ready — waiting for you");

    // The state remembers the pause whose length editor is open by its song id, until the editor
    // reports that it has closed.
    set.state->perform(SetlistTileAction::showPauseLength, 1);
    EXPECT_EQ(set.state->pauseSettingsSongID(), set.songs[1].id);
    set.state->pauseLengthEditorClosed();
    EXPECT_FALSE(set.state->pauseSettingsSongID());
    set.state->perform(SetlistTileAction::showPauseLength, 2);
    EXPECT_FALSE(set.state->pauseSettingsSongID()) << "only a pause has a length editor";

    // Current and next in order are now the same tile, and the play mark wins over the ready
    // badge.
    set.set([](auto& v) { v.nextInOrderIndex = 0; });
    EXPECT_EQ(set.tile(0).stateMark->glyph.symbol, "play.fill") << "the current tile never shows the badge";
}

TEST(SetlistSongTiles, TheTextButtonShowsWhetherTheSongHasANoteOrLyrics) {
    Setlist set;
    set.songs[2].note = "Capo 2";
    set.songs[3].lyrics = "La la";
    // The tiles are built from the songs in the values, so edits to the fixture's own list show
    // only after this copy.
    set.set([&](auto& v) { v.songs = set.songs; });
    EXPECT_EQ(set.tile(2).textButton->glyph.symbol, "text.alignleft");
    // A note serves as the tooltip itself. Lyrics alone give the same symbol with a general
    // tooltip, and a song with neither gets the plus symbol in a faded colour.
    EXPECT_EQ(set.tile(2).textButton->tooltip, "Capo 2");
    EXPECT_EQ(set.tile(2).textButton->glyph.color, dark.accent());
    EXPECT_EQ(set.tile(3).textButton->glyph.symbol, "text.alignleft");
    EXPECT_EQ(set.tile(3).textButton->tooltip, "Note and text of the song");
    EXPECT_EQ(set.tile(4).textButton->glyph.symbol, "text.badge.plus");
    EXPECT_EQ(set.tile(4).textButton->glyph.color, dark.textSecondary().fadedTo(0.7));
}

TEST(SetlistSongTiles, ClicksAndMenuChoicesReportThroughTheClosures) {
    Setlist set;
    set.state->perform(SetlistTileAction::select, 3);
    set.state->perform(SetlistTileAction::removeItem, 1);
    set.state->perform(SetlistTileAction::deleteSong, 4);
    set.state->perform(SetlistTileAction::toggleSkipped, 2);
    set.state->perform(SetlistTileAction::togglePreselectedNext, 4);
    set.state->perform(SetlistTileAction::editText, 3);
    set.state->perform(SetlistTileAction::makeIndependent, 3);
    // Index 9 lies past the five items, and the expected log has no entry for it.
    set.state->perform(SetlistTileAction::removeItem, 9);
    for (const auto kind : {SetlistTrailingButton::Kind::addSong, SetlistTrailingButton::Kind::addPause,
                            SetlistTrailingButton::Kind::importSongs})
        set.state->pressTrailingButton(kind);
    // Most entries carry the playlist index, but deleting and editing text act on the song itself
    // and so pass its id, logged here as a title.
    EXPECT_EQ(set.calls, (std::vector<std::string>{"select 3", "remove 1", "delete Outro", "skip 2", "next 4",
                                                   "text Chorus", "independent 3", "add song", "add pause", "import"}));

    set.calls.clear();
    set.state->titleEditingChanged(set.songs[3].id, true);
    set.state->selectTile(2);
    EXPECT_TRUE(set.calls.empty()) << "no selection while a title is renamed";
    set.state->titleEditingChanged(set.songs[3].id, false);
    set.state->selectTile(2);
    // A single entry shows that the selection refused during the rename was dropped, not carried
    // out afterwards.
    EXPECT_EQ(set.calls, (std::vector<std::string>{"select 2"}));
}

TEST(SetlistSongTiles, WhileATileIsDraggedOnlyItLiftsAndNothingElseTakesClicks) {
    Setlist set;
    set.state->beginReorderDrag(set.values.playlistItems[3].id);
    // Chorus rests with its centre at 508 in the row; 160 pt to the left takes it to 348, and
    // Verse's centre at 358 is the nearest. The height of 12 plays no part.
    set.state->reorderDragChanged({-160, 12});
    const SetlistTileContent dragged = set.tile(3);
    EXPECT_TRUE(dragged.isDragging);
    EXPECT_EQ(dragged.horizontalOffset, -160);
    EXPECT_EQ(dragged.zIndex, 100);
    EXPECT_TRUE(dragged.hasShadow);
    EXPECT_EQ(dragged.placeholderFill, dark.tileBackground().withOpacity(0.4));
    // The pin and the eye are gone, while the remove chip stays in the list, but invisible and
    // without clicks.
    EXPECT_EQ(chipSymbols(dragged), (std::vector<std::string>{"xmark"}));
    EXPECT_EQ(dragged.chips[0].opacity, 0);
    EXPECT_FALSE(dragged.chips[0].takesClicks);
    EXPECT_FALSE(dragged.stateMark);
    EXPECT_FALSE(dragged.sharedBadge);
    EXPECT_EQ(dragged.gripGlyph.color, dark.textSecondary());

    // Chorus, 160 pt left of its place, lies nearest to Verse's place.
    ASSERT_EQ(set.state->drag().dropTargetIndex(), 2);
    const SetlistTileContent target = set.tile(2);
    EXPECT_TRUE(target.isDropTarget);
    EXPECT_EQ(target.horizontalOffset, 0) << "the other tiles keep their places";
    // This covers the dragged tile as well as the resting ones: none takes clicks during the drag,
    // and exactly one is marked as the target.
    for (const SetlistTileContent& tile : set.state->tiles(dark, set.metrics)) {
        EXPECT_FALSE(tile.takesClicks);
        for (const SetlistChip& chip : tile.chips) EXPECT_FALSE(chip.takesClicks);
        EXPECT_EQ(tile.isDropTarget, tile.index == target.index);
    }

    // A second begin must not take over the running drag; only after the cancel does the same call
    // pick up the first tile.
    set.state->beginReorderDrag(set.values.playlistItems[0].id);
    EXPECT_EQ(set.state->drag().draggingItemID(), set.values.playlistItems[3].id);
    set.state->reorderDragCancelled();
    set.state->beginReorderDrag(set.values.playlistItems[0].id);
    // The empty place left by a dragged tile is drawn at 0.4 for an ordinary tile, 0.25 for the
    // current one and 0.3 for the next one.
    EXPECT_EQ(set.tile(0).placeholderFill, dark.tileBackground().withOpacity(0.25)) << "the current tile's place";
    set.state->reorderDragCancelled();
    set.state->beginReorderDrag(set.values.playlistItems[1].id);
    EXPECT_EQ(set.tile(1).placeholderFill, dark.tileBackground().withOpacity(0.3)) << "the next tile's place";
}

TEST(SetlistSongTiles, TheRowHoldsTheTilesThenTheThreeButtons) {
    Setlist set;
    set.songs.pop_back(); // the last item's song is missing: it draws no tile
    set.set([&](auto& v) { v.songs = set.songs; });
    const SetlistStripLayout layout = set.state->layout();
    ASSERT_EQ(layout.tiles.size(), 4u);
    // Each frame starts 10 pt after the previous one ends: 16 + 140 + 10 = 166, then 166 + 112 +
    // 10 = 288, and so on. The item without a song leaves no gap, so the first button follows the
    // fourth tile at 438 + 140 + 10 = 588. The row ends 16 pt after the last button, at 778 + 100
    // + 16 = 894.
    EXPECT_EQ(layout.tiles[0].frame, (ViewRect{16, 10, 140, 72}));
    EXPECT_EQ(layout.tiles[1].frame, (ViewRect{166, 10, 112, 72}));
    EXPECT_EQ(layout.tiles[3].frame, (ViewRect{438, 10, 140, 72}));
    ASSERT_EQ(layout.buttons.size(), 3u);
    EXPECT_EQ(layout.buttons[0].frame, (ViewRect{588, 10, 100, 72}));
    EXPECT_EQ(layout.buttons[1].frame, (ViewRect{698, 10, 70, 72}));
    EXPECT_EQ(layout.buttons[1].tooltip, "Add a pause – a gap between songs of a set length");
    EXPECT_EQ(layout.buttons[2].frame, (ViewRect{778, 10, 100, 72}));
    EXPECT_EQ(layout.rowSize, (ViewSize{894, 92}));

    // With no callbacks set and no songs, the strip still lays out its buttons, which then start
    // at the left inset where the first tile would be.
    SetlistSongTilesState empty({});
    const SetlistStripLayout onlyButtons = empty.layout();
    EXPECT_TRUE(onlyButtons.tiles.empty());
    EXPECT_EQ(onlyButtons.buttons[0].frame.x, 16);
    EXPECT_EQ(onlyButtons.rowSize.width, 16 + 100 + 10 + 70 + 10 + 100 + 16);
}

} // namespace
} // namespace cadenzio
