/*
 * Builds LoadedSong objects by hand from a song, a list of decoded entries, an issue map and an
 * optional count-in, then checks what they derive. No file is decoded here: the buffers are made
 * in memory, and their frame counts are what tells one buffer from another. The first test covers
 * the lookups by track id, the second a LoadedSong made from an edited song and an earlier
 * LoadedSong, the third the byte count of the samples held.
 */
#include "audio/engine/song/LoadedSong.hpp"

#include "support/SongFixtures.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

using testing::makeSong;
using testing::makeTrack;

// Samples are interleaved, so the storage holds channels times frames values: silence(2, 10) has
// 20 values but 10 frames.
PCMBuffer silence(std::int64_t channels, std::int64_t frames) {
    return PCMBuffer(48000, channels, PCMSamples(static_cast<std::size_t>(channels * frames)));
}

TEST(LoadedSongTest, DerivesAudioByTrackAndPositiveOffsets) {
    Song song = makeSong(10, {makeTrack(TrackKind::audioStereo, "a.wav"), makeTrack(TrackKind::audioMono, "b.wav"),
                              makeTrack(TrackKind::midi, "c.mid")});
    song.tracks[0].mediaOffsetSeconds = 1.5;
    song.tracks[1].mediaOffsetSeconds = 0;
    song.tracks[2].mediaOffsetSeconds = -2; // stored as set; not an offset above 0
    TrackDefinition sameID = song.tracks[0];
    sameID.mediaOffsetSeconds = 9; // a later track with a used id does not count
    song.tracks.push_back(sameID);
    const Uuid a = song.tracks[0].id;
    const Uuid b = song.tracks[1].id;

    // Track b comes twice, first with one MIDI event and no audio, then with 7 frames. The entry
    // list keeps both, giving 4 entries, while the map by track holds just a and b, because the
    // MIDI track has no PCM.
    const LoadedSong loaded(song,
                            {{a, silence(2, 10), {}},
                             {b, std::nullopt, {{0.5, {0x90, 60, 100}}}},
                             {b, silence(1, 7), {}},
                             {song.tracks[2].id, std::nullopt, {}}},
                            {{b, LocalizedText("File missing: %@", "b.wav")}}, std::nullopt);

    EXPECT_EQ(loaded.media().size(), 4u);
    ASSERT_EQ(loaded.pcmByTrackID().size(), 2u);
    EXPECT_EQ(loaded.pcmByTrackID().at(a).frames(), 10);
    EXPECT_EQ(loaded.pcmByTrackID().at(b).frames(), 7) << "a later entry with the same id wins";
    EXPECT_EQ(loaded.offsetSecondsByTrackID(), (std::map<Uuid, double>{{a, 1.5}}));
    EXPECT_EQ(loaded.issues().at(b).text(), "File missing: b.wav");
}

TEST(LoadedSongTest, AnEditedSongKeepsTheDecodedMaterial) {
    Song song = makeSong(10, {makeTrack(TrackKind::audioStereo, "a.wav"), makeTrack(TrackKind::click)});
    const Uuid a = song.tracks[0].id;
    const Uuid click = song.tracks[1].id;
    const LoadedSong original(song, {{a, silence(2, 100), {}}, {click, silence(1, 100), {}}},
                              {{a, LocalizedText::verbatim("issue")}}, CountInPlan{30, {{click, silence(1, 30)}}});

    Song edited = song;
    edited.trimStartSeconds = 2;
    edited.tracks[0].mediaOffsetSeconds = 0.25;
    // The edited song supplies the trims and offsets, and the earlier object supplies the media,
    // issues and count-in. The offset map therefore has to be derived again from the edited song,
    // without touching the map of the original.
    const LoadedSong reused(edited, original);

    EXPECT_TRUE(reused.sharesMediaWith(original));
    EXPECT_EQ(reused.song(), edited);
    EXPECT_EQ(reused.issues(), original.issues());
    ASSERT_TRUE(reused.countIn());
    EXPECT_EQ(reused.countIn()->frames, 30);
    EXPECT_EQ(reused.offsetSecondsByTrackID(), (std::map<Uuid, double>{{a, 0.25}}));
    EXPECT_TRUE(original.offsetSecondsByTrackID().empty());
    EXPECT_EQ(&reused.pcmByTrackID().at(a).interleavedSamples()[0],
              &original.pcmByTrackID().at(a).interleavedSamples()[0])
        << "the samples are shared, not copied";
}

TEST(LoadedSongTest, DecodedSampleBytesCountTheAudioByTrackAndTheCountIn) {
    Song song = makeSong(10, {makeTrack(TrackKind::audioStereo, "a.wav"), makeTrack(TrackKind::click)});
    const Uuid a = song.tracks[0].id;
    const Uuid click = song.tracks[1].id;
    // The first buffer of track a is replaced by the second and does not count.
    const LoadedSong withCountIn(song,
                                 {{a, silence(2, 1000), {}}, {a, silence(2, 100), {}}, {click, silence(1, 50), {}}}, {},
                                 CountInPlan{30, {{click, silence(1, 30)}}});
    // A sample takes 4 bytes. Track a counts 2 * 100 samples, the click track 50 and the count-in
    // 30, so 4 * 280 = 1120 bytes.
    EXPECT_EQ(withCountIn.decodedSampleBytes(), 4 * (200 + 50 + 30));
    const LoadedSong nothing(song, {{a, std::nullopt, {}}}, {}, std::nullopt);
    EXPECT_EQ(nothing.decodedSampleBytes(), 0);
}

} // namespace
} // namespace cadenzio
