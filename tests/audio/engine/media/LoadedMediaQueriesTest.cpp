/*
 * Checks what can be read from a song's loaded media: a signature that tells whether the media
 * changed, the second at which each track's media ends, and a summary of each track's MIDI events.
 * The songs are built in memory from blank buffers and short event lists, so the results depend on
 * lengths, offsets and events, not on files.
 */
#include "audio/engine/media/LoadedMediaQueries.hpp"

#include "support/SongFixtures.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

using testing::makeSong;
using testing::makeTrack;

// A low round rate keeps the buffers small and the sums easy: 80000 frames are 10 s.
constexpr double kRate = 8000;

PCMBuffer silence(std::int64_t frames, std::int64_t channels = 1) {
    return PCMBuffer(kRate, channels, PCMSamples(static_cast<std::size_t>(frames * channels)));
}

TEST(LoadedMediaQueriesTest, TheSignatureFollowsTheMediaNotTheSettings) {
    const Song song = makeSong(10, {makeTrack(TrackKind::audioStereo, "a.wav"), makeTrack(TrackKind::midi, "b.mid")});
    const Uuid a = song.tracks[0].id;
    const Uuid b = song.tracks[1].id;
    // Zero frames stands for a track with no decoded audio at all, not for an empty buffer.
    auto loaded = [&](std::int64_t frames, std::size_t events) {
        return LoadedSong(song,
                          {{a, frames ? std::optional(silence(frames, 2)) : std::nullopt, {}},
                           {b, std::nullopt, std::vector<ScheduledMIDIEvent>(events, {0.5, {0xC0, 1}})}},
                          {}, std::nullopt);
    };
    const LoadedSong original = loaded(80000, 3);
    const std::int64_t signature = LoadedMediaQueries::loadedMediaSignature(original);

    // Trim, fade, offset and volume change here while the decoded media is taken over from the
    // original, so the signature must stay the same.
    Song edited = song;
    edited.trimStartSeconds = 2;
    edited.fadeInSeconds = 1;
    edited.tracks[0].mediaOffsetSeconds = 0.5;
    edited.tracks[0].mix.volume = 0.5;
    EXPECT_EQ(LoadedMediaQueries::loadedMediaSignature(LoadedSong(edited, original)), signature);
    EXPECT_EQ(LoadedMediaQueries::loadedMediaSignature(loaded(80000, 3)), signature) << "decoded again";

    // A single frame more or less is enough to change the signature, as is missing audio or one
    // event fewer.
    EXPECT_NE(LoadedMediaQueries::loadedMediaSignature(loaded(80001, 3)), signature);
    EXPECT_NE(LoadedMediaQueries::loadedMediaSignature(loaded(79999, 3)), signature);
    EXPECT_NE(LoadedMediaQueries::loadedMediaSignature(loaded(0, 3)), signature);
    EXPECT_NE(LoadedMediaQueries::loadedMediaSignature(loaded(80000, 2)), signature);
}

TEST(LoadedMediaQueriesTest, MediaEndsOnTheSongsTimeline) {
    Song song = makeSong(60, {makeTrack(TrackKind::audioStereo, "a.wav"), makeTrack(TrackKind::midi, "b.mid"),
                              makeTrack(TrackKind::video, "c.mov"), makeTrack(TrackKind::video, "d.mov"),
                              makeTrack(TrackKind::audioMono, "e.wav")});
    song.tracks[0].mediaOffsetSeconds = 2;
    song.tracks[2].mediaDurationSeconds = 90;
    song.tracks[2].mediaOffsetSeconds = 1;
    const Uuid a = song.tracks[0].id, b = song.tracks[1].id, c = song.tracks[2].id, d = song.tracks[3].id,
               e = song.tracks[4].id;
    const LoadedSong loaded(song,
                            {{a, silence(80000, 2), {}},
                             {b, std::nullopt, {{0.5, {0xC0, 1}}, {61.5, {0xC0, 2}}}},
                             {c, silence(40000, 2), {}},
                             {d, silence(40000, 2), {}},
                             {e, silence(8000), {{3.5, {0xC0, 1}}}}},
                            {}, std::nullopt);

    // Audio ends at its offset plus its length: a gives 2 + 80000 / 8000 = 12. The last event of b
    // counts although it lies past the song's 60 s. For c the known 90 s plus the offset of 1 give
    // 91, and d, without a known length, falls back to its 5 s of sound. In e the audio's 1 s wins
    // over the later event.
    EXPECT_EQ(LoadedMediaQueries::trackMediaEndSeconds(loaded, kRate),
              (std::map<Uuid, double>{{a, 12}, {b, 61.5}, {c, 91}, {d, 5}, {e, 1}}))
        << "a video's known length wins over its shorter sound";
    // With a rate of 0, a and d drop out because nothing else gives their end, and e falls back to
    // its event at 3.5.
    EXPECT_EQ(LoadedMediaQueries::trackMediaEndSeconds(loaded, 0),
              (std::map<Uuid, double>{{b, 61.5}, {c, 91}, {e, 3.5}}))
        << "without a rate, audio tells nothing";
}

TEST(LoadedMediaQueriesTest, MIDISummariesForTracksWithEvents) {
    const Song song = makeSong(10, {makeTrack(TrackKind::midi, "a.mid"), makeTrack(TrackKind::midi, "b.mid"),
                                    makeTrack(TrackKind::audioStereo, "c.wav")});
    const std::vector<ScheduledMIDIEvent> events = {{0, {0xC0, 5}}, {1, {0x90, 60, 100}}, {2, {0x80, 60, 0}}};
    const LoadedSong loaded(song,
                            {{song.tracks[0].id, std::nullopt, events},
                             {song.tracks[1].id, std::nullopt, {}},
                             {song.tracks[2].id, silence(10), {}}},
                            {}, std::nullopt);
    const auto summaries = LoadedMediaQueries::trackMIDIContentSummaries(loaded);
    // Tracks with no events get no entry, rather than an empty summary, so callers must expect an
    // ID to be absent.
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries.at(song.tracks[0].id), MIDIContentSummary::analyze(events));
}

} // namespace
} // namespace cadenzio
