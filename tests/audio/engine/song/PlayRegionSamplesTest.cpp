/*
 * Checks the sample positions at which playback of a song starts and ends, and the clamping of a
 * position into that region. The cases are tables of regions, each with a song, its loaded media,
 * a playback rate and the expected positions. The region helper builds the song and media, and
 * expectRegions runs start and end on each row. Further tests cover non-finite and huge input,
 * clamping, and the rule that these functions allocate no memory.
 */
#include "audio/engine/song/PlayRegionSamples.hpp"

#include "support/AllocationCounter.hpp"
#include "support/SongFixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cadenzio {
namespace {

using testing::makeSong;
using testing::makeTrack;

constexpr double kRate = 48000;
constexpr double inf = std::numeric_limits<double>::infinity();
// The largest 64-bit position is the expected result wherever a time multiplied by the rate does
// not fit.
constexpr std::int64_t maxSample = std::numeric_limits<std::int64_t>::max();

LoadedTrackMedia audio(const Uuid& trackID, std::int64_t frames, double rate = kRate) {
    return {trackID, PCMBuffer(rate, 1, PCMSamples(static_cast<std::size_t>(frames))), {}};
}

struct Region {
    Song song;
    std::vector<LoadedTrackMedia> media;
};

// A song of `duration` seconds with trims and, when `audioFrames` is given, one
// track of that much audio at `audioRate` that starts `offset` seconds in.
Region region(double duration, double trimStart, std::optional<double> trimEnd,
              std::optional<std::int64_t> audioFrames = std::nullopt, double audioRate = kRate, double offset = 0) {
    // The track is there even without audioFrames. In that case the media list stays empty, which
    // differs from an entry whose buffer has 0 frames; the tables have a row for both.
    Region r{makeSong(duration, {makeTrack(TrackKind::audioStereo, "a.wav")}), {}};
    r.song.trimStartSeconds = trimStart;
    r.song.trimEndSeconds = trimEnd;
    r.song.tracks[0].mediaOffsetSeconds = offset;
    if (audioFrames) r.media.push_back(audio(r.song.tracks[0].id, *audioFrames, audioRate));
    return r;
}

struct RegionCase {
    const char* name;
    Region region;
    double rate;
    std::int64_t start;
    // No value means that the region has no end, which is not the same as an end at 0.
    std::optional<std::int64_t> end;
};

void expectRegions(const std::vector<RegionCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlayRegionSamples::start(c.region.song, c.rate), c.start);
        EXPECT_EQ(PlayRegionSamples::end(c.region.song, c.region.media, c.rate), c.end);
    }
}

TEST(PlayRegionSamplesTest, StartAndEndFollowTrimsDurationAndMedia) {
    // At 48000 Hz the smallest region of 50 ms is 2400 samples. A trim start of 30 s in a 20 s
    // song is pulled back to 20 * 48000 = 960000, and the end follows at 962400. With an offset,
    // the audio ends at offset plus length: 2 s + 10 s = 12 s, or 576000, which outlasts the
    // stored 11 s.
    expectRegions({
        {"trim start beyond the duration, no audio: 50 ms from the end of the duration", region(20, 30, std::nullopt),
         kRate, 960000, 962400},
        {"trim end 0.01 s after the start: 50 ms after the start", region(60, 10, 10.01, 2880000), kRate, 480000,
         482400},
        {"2 s offset and 10 s of audio reach past a duration of 11 s", region(11, 0, std::nullopt, 480000, kRate, 2),
         kRate, 0, 576000},
        {"a buffer 0.5 Hz off the playback rate keeps its frames", region(0, 0, std::nullopt, 480000, kRate + 0.5),
         kRate, 0, 480000},
        {"a buffer at another rate counts at the playback rate", region(0, 0, std::nullopt, 44100, 44100), kRate, 0,
         48000},
        {"the trim end within the media", region(30, 5, 25, 1440000), kRate, 240000, 1200000},
        {"a trim end beyond the media ends with the media", region(30, 0, 35, 1440000), kRate, 0, 1440000},
        {"a negative trim start counts as 0; the trim end still holds", region(30, -5, 25), kRate, 0, 1200000},
        {"no audio and no duration: no end", region(0, 0, std::nullopt), kRate, 0, std::nullopt},
        {"an empty buffer is no audio", region(0, 0, std::nullopt, 0), kRate, 0, std::nullopt},
        {"rate 0", region(20, 5, std::nullopt, 960000), 0, 0, std::nullopt},
        {"negative rate", region(20, 5, std::nullopt, 960000), -48000, 0, std::nullopt},
        {"rate not a number", region(20, 5, std::nullopt, 960000), std::nan(""), 0, std::nullopt},
    });
}

TEST(PlayRegionSamplesTest, NonFiniteAndHugeValuesSaturate) {
    // Converting a non-finite or too large double to an integer is undefined in C++, so such
    // values must be caught before the conversion. Trims that are not numbers give a start of 0
    // and an end at the 50 ms minimum, 2400, although there are 10 s of audio.
    expectRegions({
        {"duration not a number", region(std::nan(""), 1, std::nullopt, 48000), kRate, 0, 48000},
        {"infinite duration", region(inf, 0, std::nullopt), kRate, 0, maxSample},
        {"infinite trim start", region(inf, inf, std::nullopt), kRate, maxSample, maxSample},
        {"trims not numbers", region(10, std::nan(""), std::nan(""), 480000), kRate, 0, 2400},
        {"huge duration", region(1e300, 1e300, std::nullopt), kRate, maxSample, maxSample},
        {"huge rate", region(10, 1, std::nullopt), 1e308, maxSample, maxSample},
        {"infinite media offset", region(10, 0, std::nullopt, 48000, kRate, inf), kRate, 0, maxSample},
    });
}

TEST(PlayRegionSamplesTest, ClampKeepsAPositionInsideTheRegion) {
    // The trims give the bounds 5 * 48000 = 240000 and 25 * 48000 = 1200000. The endless region
    // has neither audio nor duration, so just its lower bound of 0 applies.
    const Region trimmed = region(30, 5, 25, 1440000);
    const Region endless = region(0, 0, std::nullopt);
    const struct {
        const Region* region;
        std::int64_t position, expected;
    } cases[] = {
        {&trimmed, 0, 240000},  {&trimmed, 480000, 480000},   {&trimmed, 5000000, 1200000},
        {&trimmed, -7, 240000}, {&endless, 5000000, 5000000}, {&endless, -7, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayRegionSamples::clamp(c.position, c.region->song, c.region->media, kRate), c.expected)
            << c.position;
}

TEST(PlayRegionSamplesTest, AllocatesNothing) {
    Region r = region(30, 5, 25, 1440000, kRate, 1.5);
    r.song.tracks.push_back(makeTrack(TrackKind::audioMono, "b.wav"));
    r.media.push_back(audio(r.song.tracks[1].id, 96000, 44100));
    std::int64_t sum = 0;
    // Counting begins after the song and its media are built, because building them allocates.
    testing::AllocationCounter counter;
    for (int i = 0; i < 100; ++i) {
        sum += PlayRegionSamples::start(r.song, kRate);
        sum += PlayRegionSamples::end(r.song, r.media, kRate).value_or(0);
        // The positions run from 0 to 9900000, so they fall before, inside and after the region of
        // 240000 to 1200000.
        sum += PlayRegionSamples::clamp(i * 100000, r.song, r.media, kRate);
    }
    EXPECT_EQ(counter.count(), 0u);
    // Using the sum keeps the results of the calls observable, so the loop cannot be dropped as
    // dead code.
    EXPECT_GT(sum, 0);
}

} // namespace
} // namespace cadenzio
