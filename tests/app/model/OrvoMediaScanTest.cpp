// Measuring one song's file: loudness and sample peak as libebur128 measures
// them (a mono song 3.0103 dB louder), the waveform over every channel, silence
// without a loudness, and samples that are not numbers counted as silence.
#include "app/model/OrvoMediaScan.hpp"
#include "app/model/support/ImportFixtures.hpp"
#include "audio/support/WavFile.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

// The reference is measured from the same written file as the scan, so what a lossy format such as
// MP3 or M4A does to the tone cannot part the two. The amplitude differs from case to case, so a
// fixed value could not pass.
TEST(OrvoMediaScan, LoudnessAndPeakAgreeWithLibebur128) {
    ScratchFolder folder;
    const struct {
        const char* name;
        int channels;
        double amplitude;
    } cases[] = {{"stereo.flac", 2, 0.3}, {"stereo.mp3", 2, 0.5}, {"stereo.m4a", 2, 0.2},
                 {"stereo.wav", 2, 0.05}, {"mono.wav", 1, 0.3},   {"mono.mp3", 1, 0.6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = testing::writeTone(folder / c.name, 6, c.channels, c.amplitude);
        const testing::ReferenceLoudness reference = testing::referenceLoudness(file);
        const bool mono = c.channels == 1;
        const std::optional<OrvoMediaScan::Result> result = OrvoMediaScan::scan(file, mono);
        ASSERT_TRUE(result);
        // Both loudnesses are optional and must be there before they are dereferenced below.
        ASSERT_TRUE(result->lufs && reference.lufs);
        // 3.0103 is 10·log10(2): one channel's signal on two channels has twice the energy. The
        // peak below gets no such offset.
        EXPECT_NEAR(*result->lufs, *reference.lufs + (mono ? 3.0103 : 0), 0.01);
        EXPECT_NEAR(result->peakDBFS, reference.peakDBFS, 0.01);
    }
}

TEST(OrvoMediaScan, SilenceAndShortFilesHaveNoLoudness) {
    ScratchFolder folder;
    // Three seconds are far longer than one 400 ms block, so it is the silence, not the length,
    // that leaves no loudness here.
    testing::writeFloatWav(folder / "silence.wav", 48000, 2, std::vector<float>(2 * 48000 * 3, 0.0f));
    testing::writeFloatWav(folder / "short.wav", 48000, 2, testing::constantSamples(0.35, 48000, 2, 0.5f));
    const auto silence = OrvoMediaScan::scan(folder / "silence.wav", false);
    ASSERT_TRUE(silence);
    EXPECT_FALSE(silence->lufs);
    // An exact comparison is needed: infinity minus infinity is not a number, so EXPECT_NEAR would
    // fail.
    EXPECT_EQ(silence->peakDBFS, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(silence->waveform.peaks, std::vector<float>(2000, 0.0f));

    // The mono flag is set for a stereo file here, and the peak still has to be that of 0.5, about
    // -6.02 dBFS.
    const auto tooShort = OrvoMediaScan::scan(folder / "short.wav", true);
    ASSERT_TRUE(tooShort);
    EXPECT_FALSE(tooShort->lufs) << "shorter than one 400 ms block";
    EXPECT_NEAR(tooShort->peakDBFS, 20 * std::log10(0.5), 1e-6);
}

TEST(OrvoMediaScan, LoudnessAndPeakComeFromTheFirstTwoChannelsTheWaveformFromAll) {
    ScratchFolder folder;
    constexpr int rate = 48000;
    std::vector<float> samples;
    // The sign turns every frame while each channel keeps its magnitude, so every bucket has the
    // same peak and RMS, and any index can stand for the rest. Counting all channels, the peak
    // would be about -0.92 dBFS from 0.9, instead of -13.98 from 0.2.
    for (int frame = 0; frame < rate * 2; ++frame)
        for (const float level : {0.2f, -0.2f, 0.9f, 0.6f}) samples.push_back(frame % 2 == 0 ? level : -level);
    testing::writeFloatWav(folder / "four.wav", rate, 4, samples);
    const auto result = OrvoMediaScan::scan(folder / "four.wav", false);
    ASSERT_TRUE(result);
    EXPECT_NEAR(result->peakDBFS, 20 * std::log10(0.2), 1e-5);
    ASSERT_EQ(result->waveform.peaks.size(), 2000u);
    EXPECT_FLOAT_EQ(result->waveform.peaks[1000], 0.9f);
    EXPECT_NEAR(result->waveform.rms[1000], std::sqrt((0.04 + 0.04 + 0.81 + 0.36) / 4), 1e-6);
}

TEST(OrvoMediaScan, SamplesThatAreNotNumbersCountAsSilence) {
    ScratchFolder folder;
    std::vector<float> zeroed = testing::noiseSamples(2, 48000, 2, 0.25f, 11);
    std::vector<float> poisoned = zeroed;
    const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    // The step is odd, so the replaced samples fall on both interleaved channels in turn, and k
    // goes through the three odd values.
    for (std::size_t i = 0, k = 0; i < poisoned.size(); i += 997, ++k) {
        poisoned[i] = odd[k % 3];
        zeroed[i] = 0;
    }
    testing::writeFloatWav(folder / "poisoned.wav", 48000, 2, poisoned);
    testing::writeFloatWav(folder / "zeroed.wav", 48000, 2, zeroed);
    const auto result = OrvoMediaScan::scan(folder / "poisoned.wav", false);
    const auto expected = OrvoMediaScan::scan(folder / "zeroed.wav", false);
    ASSERT_TRUE(result && expected);
    ASSERT_TRUE(result->lufs && expected->lufs);
    // Equality is exact because the files differ only in the replaced samples. A NaN that leaked
    // into the sum would fail too, as it equals nothing.
    EXPECT_EQ(*result->lufs, *expected->lufs);
    EXPECT_EQ(result->peakDBFS, expected->peakDBFS);
    EXPECT_TRUE(result->waveform == expected->waveform);
}

TEST(OrvoMediaScan, TheWaveformHasOneValuePerBucketOfTheFile) {
    ScratchFolder folder;
    // The counts fit a bucket of frames / 2000 rounded down, at least one frame, with a last one
    // for the remainder. 3999 frames give buckets of one frame, so 3999; 4000 give two each, so
    // 2000; 74036 give 37 each, so 2000 full ones and one of 36.
    const struct {
        int frames;
        std::size_t buckets;
    } cases[] = {{1, 1}, {3999, 3999}, {4000, 2000}, {2000 * 37, 2000}, {2000 * 37 + 36, 2001}, {2000 * 37 + 37, 2001}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        testing::writeFloatWav(folder / "tone.wav", 8000, 1,
                               std::vector<float>(static_cast<std::size_t>(c.frames), 0.5f));
        const auto result = OrvoMediaScan::scan(folder / "tone.wav", true);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->waveform.peaks.size(), c.buckets);
        EXPECT_EQ(result->waveform.rms.size(), c.buckets);
    }
}

TEST(OrvoMediaScan, AFileThatCannotBeReadOrAStopGivesNoResult) {
    ScratchFolder folder;
    testing::writeFile(folder / "text.wav", "no sound here");
    EXPECT_FALSE(OrvoMediaScan::scan(folder / "text.wav", false));
    EXPECT_FALSE(OrvoMediaScan::scan(folder / "missing.flac", false));
    const fs::path tone = testing::writeTone(folder / "tone.flac", 3);
    // The stop is requested before the scan begins, so the outcome does not hang on timing.
    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(OrvoMediaScan::scan(tone, false, stop.get_token()));
}

} // namespace
} // namespace cadenzio
