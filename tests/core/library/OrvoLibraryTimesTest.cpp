/*
 * Checks the time arithmetic on songs and on the fixed playlist, in seconds. setTrim and setFade
 * change the song they are given: the trim sets the region that plays, and the two fades must fit
 * into that region together. The other functions only compute, and the time left in the playlist
 * takes off an overlap at each change of song. The tables also feed NaN and infinite values, which
 * may be present in stored songs or come in as arguments.
 */
#include "core/library/OrvoLibrary.hpp"

#include "support/SongFixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cadenzio {
namespace {

using namespace OrvoLibrary;
using testing::makeAudioSong;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Stands for an absent value in the tables: a trim that runs to the song's end, or a fade that is
// not being set.
constexpr std::optional<double> kNone = std::nullopt;

// Writes the trim fields directly instead of through setTrim, so a song can also hold values that
// setTrim would correct.
Song audioSong(double duration, double trimStart = 0, std::optional<double> trimEnd = std::nullopt) {
    Song song = makeAudioSong(duration);
    song.trimStartSeconds = trimStart;
    song.trimEndSeconds = trimEnd;
    return song;
}

TEST(OrvoLibraryTimes, TrimKeepsAtLeastASecondAndRefitsTheFades) {
    struct Case {
        double duration, start;
        std::optional<double> end;
        double expectedStart;
        std::optional<double> expectedEnd;
    };
    // The region is kept at least 1 s long: an end of 10.5 after a start of 10 becomes 11, and a
    // start of 59.8 in a 60 s song moves back to 59. An end at the song's end or within a
    // millisecond of it is stored as absent, so 59.9995 is dropped but 59.998 kept. A song shorter
    // than a second plays from 0.
    const Case cases[] = {
        {60, 10, 10.5, 10, 11},       {60, 10, 59.9995, 10, kNone}, {60, 10, 59.998, 10, 59.998},
        {60, 59.8, kNone, 59, kNone}, {60, -4, 30, 0, 30},          {60, 20, 80, 20, kNone},
        {60, 20, 5, 20, 21},          {0.6, 0.3, kNone, 0, kNone},  {0.6, 0.3, 0.2, 0, 0.6},
        {60, kNaN, kNaN, 0, kNone},   {60, kInf, kNone, 59, kNone}, {60, 10, -kInf, 10, 11},
        {-5, 3, 2, 0, kNone},         {kNaN, 3, kNone, 0, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.duration << " s, " << c.start << " ... " << c.end.value_or(-1));
        // The song already has a trim, so an expected 0 or absent end cannot pass merely because
        // nothing was written.
        Song song = audioSong(c.duration, 5, 50);
        setTrim(c.start, c.end, song);
        EXPECT_EQ(song.trimStartSeconds, c.expectedStart);
        EXPECT_EQ(song.trimEndSeconds, c.expectedEnd);
    }

    Song song = audioSong(60);
    song.fadeInSeconds = 8;
    song.fadeOutSeconds = 8;
    // The new region is 10 s long. The fade-in keeps its 8 s and the fade-out gets the 2 s that
    // remain.
    setTrim(10, 20, song);
    EXPECT_EQ(song.fadeInSeconds, 8);
    EXPECT_EQ(song.fadeOutSeconds, 2);
}

TEST(OrvoLibraryTimes, FadesAreRoundedAndCappedToTheRegion) {
    // Fades are rounded to tenths, and an absent request leaves the stored value alone. When both
    // are asked for, the fade-out is served first: 6 and 6 in 10 s give 4 and 6. When only one is
    // asked for, it gets what the stored other one leaves: a fade-out of 5 beside a fade-in of 7
    // becomes 3.
    struct Case {
        double storedIn, storedOut;
        std::optional<double> fadeIn, fadeOut;
        double expectedIn, expectedOut;
    };
    // A 10 s region: 60 s song trimmed to 20 ... 30.
    const Case cases[] = {
        {0, 3, 2.46, kNone, 2.5, 3},  {0, 8, 2.46, kNone, 2.0, 8},     {0, 0, 6, 6, 4.0, 6.0},
        {1, 3, kNone, 2.44, 1, 2.4},  {7, 0, kNone, 5, 7, 3},          {0, 0, 12, kNone, 10, 0},
        {2, 2, -3, -1, 0, 0},         {0, 9.96, 0.05, kNone, 0, 9.96}, // the cap is rounded down
        {0, 3, 2.6, 7.44, 2.5, 7.4}, // the fade-in is capped by the fade-out as asked, not rounded
        {2, 2, kNaN, kNaN, 0, 0},     {0, 0, kInf, kNone, 10, 0},      {0, kNaN, 4, kNone, 4, kNaN},
        {0, -20, 12, kNone, 10, -20}, // broken stored fade-outs count as none
        {0, 0, 3, -20, 3, 0},         // a negative fade-out asked for does not widen the fade-in's room
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.storedIn << "/" << c.storedOut << " asked " << c.fadeIn.value_or(-1)
                                          << "/" << c.fadeOut.value_or(-1));
        Song song = audioSong(60, 20, 30);
        song.fadeInSeconds = c.storedIn;
        song.fadeOutSeconds = c.storedOut;
        setFade(c.fadeIn, c.fadeOut, song);
        EXPECT_NEAR(song.fadeInSeconds, c.expectedIn, 1e-12);
        // NaN is not near any number, itself included, so it needs its own check. It is expected
        // where only the fade-in was set, which leaves the broken stored fade-out untouched.
        if (std::isnan(c.expectedOut))
            EXPECT_TRUE(std::isnan(song.fadeOutSeconds));
        else
            EXPECT_NEAR(song.fadeOutSeconds, c.expectedOut, 1e-12);
    }

    // A region without length has no room, so both fades end at 0.
    Song empty = audioSong(0);
    setFade(3, 3, empty);
    EXPECT_EQ(empty.fadeInSeconds, 0);
    EXPECT_EQ(empty.fadeOutSeconds, 0);
}

TEST(OrvoLibraryTimes, CrossfadeZoneIsHalfTheShortestOfThree) {
    // The zone is half the smallest of the three values: 10, 4 and 30 give 2. A NaN in any place
    // or a negative crossfade gives 0, and an infinite crossfade leaves the songs to set the
    // limit.
    const struct {
        double crossfade, outgoing, incoming, expected;
    } cases[] = {
        {10, 4, 30, 2},    {10, 100, 100, 5}, {10, 100, 3, 1.5}, {0, 100, 100, 0}, {-4, 100, 100, 0},
        {kNaN, 10, 10, 0}, {10, kNaN, 10, 0}, {10, 10, kNaN, 0}, {kInf, 8, 6, 3},  {kInf, kInf, kInf, kInf},
    };
    for (const auto& c : cases)
        EXPECT_EQ(crossfadeZoneSeconds(c.crossfade, c.outgoing, c.incoming), c.expected)
            << c.crossfade << " " << c.outgoing << " " << c.incoming;
}

TEST(OrvoLibraryTimes, RemoteSeekRangeEndsASecondBeforeTheRegion) {
    // The range starts at the trim start and ends 1 s before the region does, but not before its
    // own start: 10 to 30 gives 10 to 29, while 10 to 10.5 gives 10 to 10. A start past the song's
    // end is pulled back to that end.
    const struct {
        Song song;
        SecondsRange expected;
    } cases[] = {
        {audioSong(60), {0, 59}},     {audioSong(60, 10, 30), {10, 29}}, {audioSong(60, 10, 10.5), {10, 10}},
        {audioSong(0.8), {0, 0}},     {audioSong(60, 80), {60, 60}},     {audioSong(60, -5, kNaN), {0, 0}},
        {audioSong(kNaN, 4), {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(remoteSeekRange(c.song), c.expected) << c.song.durationSeconds << " " << c.song.trimStartSeconds;
}

// Supplies the playlist that the expected sums are worked out from; the three lengths differ, so a
// wrongly counted song shows in the total.
class RemainingTime : public ::testing::Test {
protected:
    /// Songs of 100, 200 and 300 s in the fixed playlist; an 'x' in `skipped` marks an entry skipped.
    static ShowDocument library(std::string_view skipped = {}) {
        const std::vector<Song> songs = {makeAudioSong(100), makeAudioSong(200), makeAudioSong(300)};
        ShowDocument document = newDocument("Set");
        document.songs = songs;
        // Only the entries are taken over, so the playlist keeps the fixed identifier by which
        // remainingSeconds finds it.
        document.playlists[0].items = testing::makePlaylist(songs, skipped).items;
        return document;
    }
};

TEST_F(RemainingTime, CountsWhatIsLeftInPlayOrder) {
    using Index = std::optional<std::int64_t>;
    constexpr Index kNo = std::nullopt;
    struct Case {
        std::string_view skipped;
        std::int64_t current;
        double elapsed, crossfade;
        // An absent next entry, one equal to the current entry or one outside the list all mean
        // the entry that follows: from entry 1 that is 200 + 300 − 5 = 495.
        Index next, stopAfter;
        double expected;
    };
    // The sum is the rest of the current song plus the later songs, less one overlap per change.
    // The overlap uses whole song lengths, not what is left: 250 s into the 100 s song leaves 0 +
    // 200 + 300 − 5 − 5 = 490.
    const Case cases[] = {
        {"", 0, 30, 10, kNo, kNo, 560},   // 70 + 200 + 300 - 5 - 5
        {"", 0, 30, 10, kNo, 1, 265},     // 70 + 200 - 5
        {".x", 0, 30, 10, kNo, kNo, 365}, // 70 + 300 - 5
        {"", 0, 30, 10, 2, kNo, 365},     // the chosen next entry passes over entry 1
        {"", 0, 30, 0, kNo, kNo, 570},    {"", 0, 30, kNaN, kNo, kNo, 570},
        {"", 2, 30, 10, 0, kNo, 855},    // 270, then entries 0, 1 and 2 again in full: 100 + 200 + 300 - 15
        {"..x", 2, 30, 10, 0, kNo, 560}, // a skipped current entry counts only as the one playing now
        {"", 1, 0, 10, 1, kNo, 495},     // next equal to current: the one after
        {"", 1, 0, 10, 7, kNo, 495},      {"", 1, 0, 10, -1, kNo, 495},
        {"x", 0, 30, 10, kNo, kNo, 560}, // the current entry counts even when skipped
        {".x", 0, 30, 10, kNo, 1, 365},  // a skipped stop-after entry does not end the count
        {"", 0, 30, 10, kNo, 0, 70},      {"", 0, 250, 10, kNo, kNo, 490}, // nothing left of the current song
        {"", 0, kNaN, 10, kNo, kNo, 590}, {"", 0, kInf, 10, kNo, kNo, 490},
        {"", 0, 30, 1000, kNo, kNo, 420}, // 70 + 200 + 300 - 50 - 100: half the shorter song each time
        {"", 3, 0, 10, kNo, kNo, 0},      {"", -1, 0, 10, kNo, kNo, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "skipped '" << c.skipped << "' current " << c.current << " elapsed "
                                          << c.elapsed << " crossfade " << c.crossfade << " next "
                                          << c.next.value_or(-9) << " stop " << c.stopAfter.value_or(-9));
        EXPECT_EQ(remainingSeconds(library(c.skipped), c.current, c.elapsed, c.crossfade, c.next, c.stopAfter),
                  c.expected);
    }
}

TEST_F(RemainingTime, SongsThatPlayNothingOrAreUnknown) {
    ShowDocument document = library();
    document.songs[1].tracks.clear(); // no media: plays nothing and leaves no room for an overlap
    // 70 + 300, with no overlap on either side of the empty song.
    EXPECT_EQ(remainingSeconds(document, 0, 30, 10), 370);
    document.songs[1].isPause = true; // a pause plays its duration
    EXPECT_EQ(remainingSeconds(document, 0, 30, 10), 560);
    // Only the song is erased; its entry stays in the playlist and now refers to nothing. That
    // leaves 70 + 200 − 5.
    document.songs.erase(document.songs.begin() + 2); // an entry without its song counts 0
    EXPECT_EQ(remainingSeconds(document, 0, 30, 10), 265);

    // Without the fixed identifier there is no playlist to count, not even the current song.
    document.playlists[0].id = Uuid::random();
    EXPECT_EQ(remainingSeconds(document, 0, 30, 10), 0);
}

} // namespace
} // namespace cadenzio
