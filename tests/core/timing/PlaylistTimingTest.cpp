#include "core/timing/PlaylistTiming.hpp"

#include "support/SongFixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cadenzio {
namespace {

using testing::makeAudioSong;
using testing::makePlaylist;
using testing::makeSong;
using testing::makeTrack;

constexpr double kRate = 48000;

std::int64_t samplesAt(double seconds) { return static_cast<std::int64_t>(seconds * kRate); }

TEST(PlaylistTiming, RunningTimes) {
    const std::vector<Song> three{makeAudioSong(100), makeAudioSong(100), makeAudioSong(100)};
    const struct {
        std::string_view skipped; // 'x' marks a skipped entry
        std::int64_t currentIndex;
        double positionSeconds;
        double sampleRate;
        double total, elapsed, remaining;
    } cases[] = {
        {"", 1, 30, kRate, 300, 130, 170},
        {"x", 1, 30, kRate, 200, 30, 170},   // a skipped entry before the current one counts nothing
        {"ox", 1, 30, kRate, 300, 130, 170}, // the current entry counts even when skipped
        {"", 7, 0, kRate, 300, 300, 0},      // past the end: everything played
        {"", -1, 30, kRate, 300, 0, 300},
        {"", 0, 250, kRate, 300, 100, 200}, // the position is limited to the entry's length
        {"", 1, 30, 0, 300, 100, 200},      // without a sample rate the current entry adds nothing
        {"", 1, 30, -kRate, 300, 100, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.skipped << " at " << c.currentIndex);
        const Playlist playlist = makePlaylist(three, c.skipped);
        const auto result =
            PlaylistTiming::compute(&playlist, three, c.currentIndex, samplesAt(c.positionSeconds), c.sampleRate);
        EXPECT_DOUBLE_EQ(result.total, c.total);
        EXPECT_DOUBLE_EQ(result.elapsed, c.elapsed);
        EXPECT_DOUBLE_EQ(result.remaining(), c.remaining);
    }
    EXPECT_EQ(PlaylistTiming::compute(nullptr, three, 0, 0, kRate), (PlaylistTiming::Result{0, 0}));
    EXPECT_EQ((PlaylistTiming::Result{10, 12}).remaining(), 0);
    EXPECT_EQ((PlaylistTiming::Result{std::nan(""), 0}).remaining(), 0);
}

TEST(PlaylistTiming, EntriesCountTheirPlayRegion) {
    Song trimmed = makeAudioSong(100);
    trimmed.trimStartSeconds = 20;
    trimmed.trimEndSeconds = 80;
    Song pause = makeSong(120);
    pause.isPause = true;
    const Song withoutMedia = makeSong(90, {makeTrack(TrackKind::audioMono)});
    Song broken = makeAudioSong(std::numeric_limits<double>::quiet_NaN());
    Song duplicate = trimmed;
    duplicate.trimEndSeconds.reset(); // a second song with the same id does not count

    const std::vector<Song> songs{trimmed, pause, withoutMedia, broken, duplicate};
    Playlist playlist = makePlaylist({trimmed, pause, withoutMedia, broken});
    playlist.items.push_back({Uuid::random(), Uuid::random(), std::nullopt, false}); // its song is missing
    EXPECT_DOUBLE_EQ(PlaylistTiming::compute(&playlist, songs, 9, 0, kRate).total, 180);

    // Positions are read from the song's media start: the region begins at 20 s.
    for (const auto& [position, elapsed] : {std::pair{10.0, 0.0}, {50.0, 30.0}, {200.0, 60.0}})
        EXPECT_DOUBLE_EQ(PlaylistTiming::compute(&playlist, songs, 0, samplesAt(position), kRate).elapsed, elapsed)
            << position;
}

TEST(PlaylistTiming, ClockText) {
    const struct {
        double seconds;
        std::string_view text;
    } cases[] = {
        {0, "0:00"},
        {65, "1:05"},
        {59.5, "1:00"},
        {3599.4, "59:59"},
        {3599.5, "1:00:00"},
        {7329, "2:02:09"},
        {-5, "0:00"},
        {-0.4, "0:00"},
        {36000, "10:00:00"},
        {std::nan(""), "0:00"},
        {-std::numeric_limits<double>::infinity(), "0:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(PlaylistTiming::format(c.seconds), c.text) << c.seconds;
    EXPECT_FALSE(PlaylistTiming::format(std::numeric_limits<double>::infinity()).empty());
}

} // namespace
} // namespace cadenzio
