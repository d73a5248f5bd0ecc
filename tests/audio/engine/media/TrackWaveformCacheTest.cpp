/*
 * Checks how a waveform cache places, reuses and drops its envelopes. A fixture builds a song with
 * an audio, a MIDI and a timecode track, and the tests pass loaded copies of it to peaks(), which
 * fills the cache. The running count of computed envelopes and the map of entries then show what
 * was redone and what was kept. rms() only finds what an earlier peaks() call left, so the order
 * of the two matters.
 */
#include "audio/engine/media/TrackWaveformCache.hpp"

#include "audio/midi/MIDIPreview.hpp"
#include "audio/waveform/WaveformPreview.hpp"
#include "support/SongFixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace cadenzio {
namespace {

using testing::makeSong;
using testing::makeTrack;

constexpr double kRate = 1000;

// Two seconds of a full-scale square wave in stereo.
PCMBuffer loud() {
    PCMSamples samples(4000);
    // i / 2 is the frame number, so both channels of a frame get the same value and the sign flips
    // from one frame to the next.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 2) % 2 ? 1.0f : -1.0f;
    return PCMBuffer(kRate, 2, std::move(samples));
}

struct Fixture {
    Song song;
    Uuid audio, midi, timecode;
    std::vector<ScheduledMIDIEvent> events = {{1.0, {0x90, 60, 100}}, {3.0, {0x80, 60, 0}}};

    Fixture() {
        song = makeSong(4, {makeTrack(TrackKind::audioStereo, "a.wav"), makeTrack(TrackKind::midi, "b.mid"),
                            makeTrack(TrackKind::timecodeLTC)});
        song.tracks[0].mediaOffsetSeconds = 1;
        audio = song.tracks[0].id;
        midi = song.tracks[1].id;
        timecode = song.tracks[2].id;
    }
    // Built from the fixture's present song and events, so a test can edit those and call this
    // again. The track ids stay the same, while the sample buffer is a new one with equal
    // contents.
    LoadedSong loaded() const {
        return LoadedSong(song, {{audio, loud(), {}}, {midi, std::nullopt, events}, {timecode, std::nullopt, {}}}, {},
                          std::nullopt);
    }
};

TEST(TrackWaveformCacheTest, EnvelopesArePlacedOnTheTimelineAndComputedOnce) {
    const Fixture f;
    const LoadedSong song = f.loaded();
    TrackWaveformCache cache;
    EXPECT_TRUE(cache.rms(song).empty()) << "nothing before the peaks were asked for";

    const auto peaks = cache.peaks(song, 4);
    ASSERT_EQ(peaks.size(), 2u) << "a track with neither audio nor MIDI has no waveform";
    EXPECT_EQ(cache.computedEnvelopes(), 2);
    const std::vector<float>& audio = peaks.at(f.audio);
    ASSERT_EQ(audio.size(), 2000u);
    // 2000 points over 4 s are 500 a second, so audio from 1 s to 3 s covers points 500 to 1500.
    // The checks leave out the points right at the two edges.
    EXPECT_TRUE(std::all_of(audio.begin(), audio.begin() + 500, [](float v) { return v == 0; }))
        << "nothing before the 1 s offset on a 4 s timeline";
    EXPECT_TRUE(std::all_of(audio.begin() + 501, audio.begin() + 1499, [](float v) { return v == 1; }));
    EXPECT_TRUE(std::all_of(audio.begin() + 1501, audio.end(), [](float v) { return v == 0; }));
    EXPECT_EQ(peaks.at(f.midi), MIDIPreview::activityPeaks(f.events, 4, 512));

    const auto rms = cache.rms(song);
    ASSERT_EQ(rms.size(), 1u) << "MIDI tracks have no RMS";
    EXPECT_EQ(rms.at(f.audio).size(), 2000u);
    EXPECT_FLOAT_EQ(rms.at(f.audio)[1000], 1);

    EXPECT_EQ(cache.peaks(song, 4), peaks);
    EXPECT_EQ(cache.peaks(LoadedSong(f.song, song), 4.0004), peaks) << "a change below a millisecond";
    EXPECT_EQ(cache.computedEnvelopes(), 2);
}

TEST(TrackWaveformCacheTest, EnvelopesAreComputedAgainWhenTheirInputsChange) {
    Fixture f;
    TrackWaveformCache cache;
    cache.peaks(f.loaded(), 4);
    ASSERT_EQ(cache.computedEnvelopes(), 2);

    cache.peaks(f.loaded(), 4.001);
    EXPECT_EQ(cache.computedEnvelopes(), 4) << "the timeline grew by a millisecond";

    // Only the audio envelope depends on this offset, so the total rises by one, from 4 to 5,
    // where the new duration above redid both.
    f.song.tracks[0].mediaOffsetSeconds = 1.002;
    cache.peaks(f.loaded(), 4.001);
    EXPECT_EQ(cache.computedEnvelopes(), 5) << "the audio moved";

    f.events.push_back({3.5, {0xC0, 1}});
    cache.peaks(f.loaded(), 4.001);
    EXPECT_EQ(cache.computedEnvelopes(), 6) << "a MIDI event more";
}

TEST(TrackWaveformCacheTest, TheCacheKeepsOnlyTheLatestSongsTracks) {
    const Fixture first;
    TrackWaveformCache cache;
    cache.peaks(first.loaded(), 4);
    ASSERT_EQ(cache.entries().size(), 2u);

    const Fixture second;
    const LoadedSong next = second.loaded();
    cache.peaks(next, 4);
    ASSERT_EQ(cache.entries().size(), 2u);
    EXPECT_TRUE(cache.entries().contains(second.audio));
    EXPECT_TRUE(cache.entries().contains(second.midi));
    // The second song has its own track ids and its peaks() call replaced the entries, so the
    // first song finds nothing.
    EXPECT_TRUE(cache.rms(first.loaded()).empty());

    cache.peaks(LoadedSong(second.song, {}, {}, std::nullopt), 4);
    EXPECT_TRUE(cache.entries().empty()) << "a song without media leaves nothing";
}

} // namespace
} // namespace cadenzio
