/*
 * Checks three rules of VideoOutputPolicy: whether the transport rests at the start of the first
 * playable playlist entry, whether a song has video, and whether a playlist has it. Both tests run
 * tables of cases over fixture playlists, where a string with one letter per entry marks the
 * skipped ones with x. Playlist items hold song ids, so the playlist rule also takes the song list
 * to look them up in.
 */
#include "core/transport/VideoOutputPolicy.hpp"

#include "support/SongFixtures.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

using testing::makeAudioSong;
using testing::makePlaylist;
using testing::makeSong;
using testing::makeTrack;

TEST(VideoOutputPolicy, BeforePlaylistStartIsTheStoppedStartOfTheFirstPlayableEntry) {
    using T = TransportState;
    const std::vector<Song> songs{makeAudioSong(60), makeAudioSong(60), makeAudioSong(60)};
    // The start position passed below is 10. Stopped at 10.05 still counts as before the start,
    // 10.0501 no longer does, and 0 counts too. With "xx" the first playable entry is index 2, so
    // index 0 does not match; with "xxx" nothing is playable.
    const struct {
        std::string_view skipped;
        std::int64_t current;
        TransportState state;
        double position;
        bool before;
    } cases[] = {
        {"", 0, T::stopped, 10.05, true}, {"", 0, T::stopped, 10.0501, false}, {"", 0, T::stopped, 0, true},
        {"", 0, T::paused, 10, false},    {"", 0, T::playing, 10, false},      {"", 1, T::stopped, 10, false},
        {"xx", 2, T::stopped, 10, true},  {"xx", 0, T::stopped, 10, false},    {"xxx", 0, T::stopped, 10, false},
    };
    for (const auto& c : cases) {
        const Playlist playlist = makePlaylist(songs, c.skipped);
        EXPECT_EQ(VideoOutputPolicy::isBeforePlaylistStart(&playlist, c.current, c.state, c.position, 10), c.before)
            << c.skipped << " " << c.current << " at " << c.position;
    }
    // Index, position and start would all match here, so it is the lack of an entry that gives
    // false.
    const Playlist empty = makePlaylist({});
    EXPECT_FALSE(VideoOutputPolicy::isBeforePlaylistStart(&empty, 0, T::stopped, 0, 0));
    EXPECT_FALSE(VideoOutputPolicy::isBeforePlaylistStart(nullptr, 0, T::stopped, 0, 0));
}

TEST(VideoOutputPolicy, PlaylistHasVideoLooksAtTheCurrentSongAndThePlayableEntries) {
    const Song video = makeSong(60, {makeTrack(TrackKind::audioStereo, "a.wav"), makeTrack(TrackKind::video, "v.mov")});
    // A track of the video kind is not enough: without a path the song has no video.
    const Song emptyVideoPath = makeSong(60, {makeTrack(TrackKind::video, "")});
    const Song audio = makeAudioSong(60);
    const std::vector<Song> songs{video, emptyVideoPath, audio};
    EXPECT_TRUE(VideoOutputPolicy::songHasVideo(video));
    EXPECT_FALSE(VideoOutputPolicy::songHasVideo(emptyVideoPath));

    const Playlist withVideo = makePlaylist({audio, video});
    const Playlist videoSkipped = makePlaylist({audio, video}, "ox");
    const Playlist withoutVideo = makePlaylist({audio, emptyVideoPath});
    Playlist missingSong = makePlaylist({audio});
    // The video follows this unknown id, so a search that gave up at the unknown one would answer
    // false.
    missingSong.items.push_back({Uuid::random(), Uuid::random(), std::nullopt, false});
    missingSong.items.push_back({Uuid::random(), video.id, std::nullopt, false});

    // Without a playlist the current song alone decides. With one, either the current song or an
    // unskipped entry is enough, and a current id found in no song adds nothing.
    const struct {
        const Playlist* playlist;
        std::optional<Uuid> current;
        bool hasVideo;
    } cases[] = {
        {&withVideo, std::nullopt, true},   {&videoSkipped, std::nullopt, false}, // other skipped entries do not count
        {&videoSkipped, video.id, true}, // the current song counts even when skipped
        {&withoutVideo, audio.id, false},   {&withoutVideo, Uuid::random(), false},
        {&missingSong, std::nullopt, true}, // a missing song is passed over
        {nullptr, video.id, true},          {nullptr, audio.id, false},
        {nullptr, std::nullopt, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(VideoOutputPolicy::playlistHasVideo(cases[i].playlist, songs, cases[i].current), cases[i].hasVideo)
            << "case " << i;
}

} // namespace
} // namespace cadenzio
