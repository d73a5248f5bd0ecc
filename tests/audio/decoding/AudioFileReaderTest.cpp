// Reading an audio file block by block: the blocks hold the samples the whole
// decode holds, one buffer per channel and never more than the block size, so
// that memory stays the same however long the file is. Files without readable
// sound are refused when opened; a stop ends the reading at the next block.
#include "audio/decoding/AudioFileReader.hpp"
#include "audio/decoding/AudioFileDecoder.hpp"
#include "audio/support/MediaFixtures.hpp"
#include "core/io/AtomicFile.hpp"
#include "support/HeapUsage.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;

/// A tone of whole seconds.
fs::path tone(const test::TempFolder& folder, const std::string& name, int seconds, int channels) {
    std::string expression = "0.4*sin(2*PI*440*t)";
    // Channels are joined by "|", each with its own frequency and a level that differs from the
    // first channel's, so swapped channels cannot compare equal. Four channels give 440, 400, 500
    // and 600 Hz.
    for (int c = 1; c < channels; ++c) expression += "|0.3*sin(2*PI*" + std::to_string(300 + 100 * c) + "*t)";
    const fs::path file = folder / name;
    test::ffmpeg(
        {"-f", "lavfi", "-i", "aevalsrc=" + expression + ":s=44100:d=" + std::to_string(seconds), file.string()});
    return file;
}

TEST(AudioFileReader, BlocksHoldTheDecodedSamplesOneBufferPerChannel) {
    test::TempFolder folder;
    // The first entry is spelled as a std::pair because the list's element type is deduced from
    // it; the braced entries after it convert to that type.
    for (const auto& [name, channels] : {std::pair{"tone.flac", 2}, {"tone.mp3", 2}, {"four.wav", 4}, {"one.m4a", 1}}) {
        SCOPED_TRACE(name);
        const fs::path file = tone(folder, name, 3, channels);
        const PCMBuffer whole = AudioFileDecoder::decode(file);

        AudioFileReader reader(file);
        EXPECT_EQ(reader.sampleRate(), 44100);
        EXPECT_EQ(reader.channelCount(), channels);
        std::vector<std::size_t> blocks;
        // Runs on across blocks, so a sample lost or repeated at a block's edge shifts every later
        // comparison against the whole decode.
        std::int64_t frame = 0;
        bool same = true;
        // The comparisons are gathered in one flag, since a check per sample would run 264,600
        // times for three seconds of stereo. ASSERT_EQ leaves only this callback, not the test.
        const auto outcome = reader.read(65'536, [&](std::span<const std::span<float>> buffers) {
            ASSERT_EQ(buffers.size(), static_cast<std::size_t>(channels));
            blocks.push_back(buffers[0].size());
            for (std::size_t i = 0; i < buffers[0].size(); ++i, ++frame)
                for (int c = 0; c < channels; ++c) same = same && buffers[c][i] == whole.frame(frame, c);
        });
        EXPECT_EQ(outcome, AudioFileReader::Outcome::completed);
        EXPECT_EQ(frame, whole.frames());
        EXPECT_TRUE(same) << "the samples of the whole decode, in order";
        // Three seconds are 132,300 frames: two blocks of 65,536 and a rest of 1,228. Only the
        // last block may be short.
        ASSERT_GE(blocks.size(), 3u);
        EXPECT_TRUE(std::all_of(blocks.begin(), blocks.end() - 1, [](std::size_t n) { return n == 65'536; }));
        EXPECT_LE(blocks.back(), 65'536u);
        // The length known from opening may differ from the decoded one by 2 ms, about 88 frames.
        EXPECT_NEAR(static_cast<double>(reader.frames()), static_cast<double>(whole.frames()), 0.002 * 44100)
            << "the header's length";
    }
}

TEST(AudioFileReader, MemoryStaysThatOfOneBlockHoweverLongTheFile) {
    test::TempFolder folder;
    const fs::path file = tone(folder, "long.flac", 150, 2);
    AudioFileReader reader(file);
    // Taken once the reader is open, so the difference counts what reading adds, not what opening
    // holds.
    const std::size_t before = testing::liveHeapBytes();
    // Starting at the baseline keeps the unsigned subtraction below from wrapping if the heap
    // shrinks.
    std::size_t most = before;
    std::int64_t frames = 0;
    reader.read(65'536, [&](std::span<const std::span<float>> buffers) {
        // Measured inside the callback, while the block's buffers are in use. One stereo block is
        // 65,536 × 2 × 4 bytes, half a MiB, well under the 4 MiB allowed.
        most = std::max(most, testing::liveHeapBytes());
        frames += static_cast<std::int64_t>(buffers[0].size());
    });
    EXPECT_EQ(frames, 150 * 44100);
    // The whole sound would take 150 s × 44,100 × 2 × 4 bytes, about 53 MB.
    EXPECT_LT(most - before, std::size_t{4} << 20);
}

TEST(AudioFileReader, AStopEndsTheReadingAtTheNextBlock) {
    test::TempFolder folder;
    const fs::path file = tone(folder, "tone.wav", 5, 2);
    AudioFileReader reader(file);
    std::stop_source stop;
    int blocks = 0;
    const auto outcome = reader.read(
        4096,
        [&](std::span<const std::span<float>>) {
            // Five seconds make about 54 blocks of 4,096 frames, so a count below ten shows that
            // the stop, not the file's end, ended the reading.
            if (++blocks == 2) stop.request_stop();
        },
        stop.get_token());
    EXPECT_EQ(outcome, AudioFileReader::Outcome::stopped);
    EXPECT_LT(blocks, 10);
    EXPECT_EQ(reader.read(4096, [](std::span<const std::span<float>>) {}), AudioFileReader::Outcome::readFailed)
        << "a reader reads once";
}

TEST(AudioFileReader, FilesWithoutReadableSoundAreRefusedWhenOpened) {
    test::TempFolder folder;
    const fs::path text = folder / "text.wav";
    test::writeBytes(text, "words, not sound");
    const fs::path empty = folder / "empty.flac";
    test::writeBytes(empty, "");
    // A WAV header claiming 696,425,564 Hz: nothing may be sized by that rate.
    const auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    const auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const fs::path hostile = folder / "hostile.wav";
    // The RIFF size counts what follows it: 36 bytes of header and 4,000 of samples. The samples
    // are really there, so the file is not refused for being cut short.
    test::writeBytes(hostile, "RIFF" + u32(36 + 4000) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) +
                                  u32(696'425'564u) + u32(2) + u16(2) + u16(16) + "data" + u32(4000) +
                                  std::string(4000, '\x10'));
    for (const fs::path& file :
         {text, empty, hostile, folder.path(), folder / "missing.mp3", test::mediaFixture("video-only.mov")}) {
        SCOPED_TRACE(file.filename().string());
        // The braces matter: with parentheses the statement would declare a new variable called
        // file instead of opening the path.
        EXPECT_THROW(AudioFileReader{file}, FileError);
    }
}

} // namespace
} // namespace cadenzio
