/*
 * Checks the value semantics of the stage countdown state: its neutral values, and an equality
 * that takes in the listed fields one at a time. The neutral state is the shared baseline, first
 * pinned field by field, then copied and altered once per case. The last test covers the content
 * choice on its own, from its cases to their raw strings and back.
 */
#include "core/stage/SetCountdownDisplayState.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace cadenzio {
namespace {

using State = SetCountdownDisplayState;

TEST(SetCountdownDisplayState, EmptyHoldsTheNeutralValues) {
    const State& empty = State::empty();
    EXPECT_EQ(empty.playlistName, "\u2014");
    EXPECT_EQ(empty.currentSongTitle, "\u2014");
    EXPECT_EQ(empty.nextSongTitle, std::nullopt);
    EXPECT_EQ(empty.playlistTotalSeconds, 0);
    EXPECT_EQ(empty.playlistRemainingSeconds, 0);
    EXPECT_EQ(empty.songTotalSeconds, 0);
    EXPECT_EQ(empty.songRemainingSeconds, 0);
    EXPECT_EQ(empty.songWarningSeconds, 30);
    EXPECT_EQ(empty.playlistWarningSeconds, 600);
    EXPECT_EQ(empty.slot, std::nullopt);
    EXPECT_EQ(empty.content, StageContent::times);
    EXPECT_EQ(empty.songNote, "");
    EXPECT_EQ(empty.lyrics, "");
    EXPECT_EQ(empty.songElapsedSeconds, 0);
    EXPECT_EQ(empty.lyricsFontSize, 56);
    EXPECT_TRUE(empty.showChords);
    EXPECT_EQ(empty.transpose, 0);
    EXPECT_TRUE(empty.lyricsMarkers.empty());
    EXPECT_EQ(empty.lyricsTimeSource, LyricsTimeSource::text);
    EXPECT_EQ(empty.countInRemainingSeconds, 0);
    // Compares addresses, not values: repeated calls must return a reference to one and the same
    // object.
    EXPECT_EQ(&State::empty(), &empty);
    EXPECT_EQ(State::defaultSongWarningSeconds, 30);
    EXPECT_EQ(State::defaultPlaylistWarningSeconds, 600);
}

TEST(SetCountdownDisplayState, DiffersWhenAnyOneFieldDiffers) {
    // Each entry must set a value other than the neutral one, such as 31 against 30, or the
    // inequality below fails. A new field is covered only once it has an entry here.
    const std::function<void(State&)> changes[] = {
        [](State& s) { s.playlistName = "Set"; },
        [](State& s) { s.currentSongTitle = "Song"; },
        [](State& s) { s.nextSongTitle = "\u2014"; },
        [](State& s) { s.playlistTotalSeconds = 1; },
        [](State& s) { s.playlistRemainingSeconds = -1; },
        [](State& s) { s.songTotalSeconds = 1; },
        [](State& s) { s.songRemainingSeconds = 1; },
        [](State& s) { s.songWarningSeconds = 31; },
        [](State& s) { s.playlistWarningSeconds = 0; },
        [](State& s) { s.slot = SlotStatus{}; },
        [](State& s) { s.content = StageContent::both; },
        [](State& s) { s.songNote = " "; },
        [](State& s) { s.lyrics = "la"; },
        [](State& s) { s.songElapsedSeconds = 0.5; },
        [](State& s) { s.lyricsFontSize = 48; },
        [](State& s) { s.showChords = false; },
        [](State& s) { s.transpose = -12; },
        [](State& s) { s.lyricsMarkers.push_back(SongMarker(Uuid{}, "", "", 0, 0, std::nullopt)); },
        [](State& s) { s.lyricsTimeSource = LyricsTimeSource::markers; },
        [](State& s) { s.countInRemainingSeconds = 0.001; },
    };
    EXPECT_EQ(State{}, State::empty());
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        // A fresh copy each round keeps earlier changes from masking a field that equality
        // ignores.
        State changed = State::empty();
        changes[i](changed);
        EXPECT_NE(changed, State::empty()) << "field " << i + 1;
    }
}

TEST(StageContent, CasesAndRawValues) {
    // The views outlive the loop's copies, so the ids must not point into a case object.
    std::vector<std::string_view> raw;
    for (const StageContent content : StageContent::allCases()) raw.push_back(content.id());
    EXPECT_EQ(raw, (std::vector<std::string_view>{"times", "text", "both"}));
    EXPECT_EQ(StageContent::fromRawValue("text"), StageContent::text);
    EXPECT_EQ(StageContent::fromRawValue("both"), StageContent::both);
    // Matching is case-sensitive, and unknown text gives no value instead of falling back to
    // times.
    EXPECT_EQ(StageContent::fromRawValue("Text"), std::nullopt);
    EXPECT_EQ(StageContent::fromRawValue(""), std::nullopt);
}

} // namespace
} // namespace cadenzio
