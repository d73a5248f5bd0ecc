// The synthesized songs of the demonstration playlist: eight stereo pieces of
// 30 to 42 s that differ in sound and loudness, the same samples every time,
// written as WAV files that read back as they were made.
#include "audio/synthesis/OrvoDemoSongs.hpp"
#include "audio/decoding/AudioFileDecoder.hpp"
#include "audio/support/MediaFixtures.hpp"
#include "core/loudness/LoudnessMeter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace cadenzio {
namespace {

// Expects a stereo buffer. The meter takes one span per channel, so the interleaved frames are
// split first. A song without an integrated value counts as -100, which keeps the list of levels
// plain numbers.
double loudness(const PCMBuffer& buffer) {
    std::vector<float> left;
    std::vector<float> right;
    for (std::int64_t frame = 0; frame < buffer.frames(); ++frame) {
        left.push_back(buffer.frame(frame, 0));
        right.push_back(buffer.frame(frame, 1));
    }
    LoudnessMeter meter(buffer.sampleRate(), 2);
    const std::span<const float> channels[] = {left, right};
    meter.process(channels);
    return meter.integratedLUFS().value_or(-100);
}

TEST(OrvoDemoSongs, EightStereoSongsThatDifferInSoundAndLoudness) {
    constexpr double rate = 8000;
    std::vector<double> levels;
    std::vector<PCMBuffer> songs;
    for (std::size_t i = 0; i < OrvoDemoSongs::titles.size(); ++i) {
        SCOPED_TRACE(i);
        songs.push_back(OrvoDemoSongs::render(i, rate));
        const PCMBuffer& song = songs.back();
        EXPECT_EQ(song.channelCount(), 2);
        EXPECT_EQ(song.sampleRate(), rate);
        // At 8 kHz the limits are 240000 and 336000 frames.
        EXPECT_GE(song.frames(), 30 * rate);
        EXPECT_LE(song.frames(), 42 * rate);
        const auto samples = song.interleavedSamples();
        // The comparison ignores the sign, so -0.8 beats 0.5; the outer abs is needed because the
        // element found may be negative.
        const float peak = std::abs(*std::max_element(samples.begin(), samples.end(),
                                                      [](float a, float b) { return std::abs(a) < std::abs(b); }));
        EXPECT_GT(peak, 0.2f);
        EXPECT_LT(peak, 1.0f);
        EXPECT_EQ(song.frame(0, 0), 0.0f) << "it fades in";
        EXPECT_NE(song.frame(song.frames() / 2, 0), song.frame(song.frames() / 2, 1)) << "the sides differ";
        levels.push_back(loudness(song));
    }
    // Rendered again after all eight songs, so anything carried over from one call to the next
    // would show as a difference.
    const PCMBuffer again = OrvoDemoSongs::render(3, rate);
    EXPECT_TRUE(std::ranges::equal(again.interleavedSamples(), songs[3].interleavedSamples()))
        << "the same samples every time";
    EXPECT_GT(*std::max_element(levels.begin(), levels.end()) - *std::min_element(levels.begin(), levels.end()), 4)
        << "loudness evening has something to do";
    // Frame 4000 is half a second in.
    EXPECT_NE(songs[0].frame(4000, 0), songs[1].frame(4000, 0));
}

TEST(OrvoDemoSongs, TheFilesReadBackAsTheSongsWereMade) {
    test::TempFolder folder;
    // The returned paths must follow the order of the titles, because one index picks the file,
    // its title and the song rendered for comparison.
    const auto files = OrvoDemoSongs::write(folder.path() / "Demo", 8000);
    ASSERT_EQ(files.size(), 8u);
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].filename().string());
        EXPECT_EQ(files[i].filename().string(), std::string(OrvoDemoSongs::titles[i]) + ".wav");
        const PCMBuffer read = AudioFileDecoder::decode(files[i]);
        const PCMBuffer made = OrvoDemoSongs::render(i, 8000);
        // Must stop on a mismatch, since the loop below reads both buffers up to the length of the
        // rendered one.
        ASSERT_EQ(read.frames(), made.frames());
        EXPECT_EQ(read.channelCount(), 2);
        // Checks every 997th frame of the right channel, about 241 in a 30 s song. The tolerance
        // of 1/32768 is one step of a 16-bit sample, which leaves room for rounding in the file.
        for (std::int64_t frame = 0; frame < made.frames(); frame += 997)
            ASSERT_NEAR(read.frame(frame, 1), made.frame(frame, 1), 1.0 / 32768) << frame;
    }
}

} // namespace
} // namespace cadenzio
