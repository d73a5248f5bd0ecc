#include "audio/decoding/PCMBuffer.hpp"

#include "core/preflight/ProcessMemory.hpp"
#include "support/UnmapCounter.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace cadenzio {
namespace {

TEST(PCMBufferTest, FramesCountWholeFramesOnly) {
    struct Case {
        std::int64_t channels;
        std::size_t samples;
        std::int64_t frames;
    };
    for (const Case& c : {Case{2, 7, 3}, Case{2, 8, 4}, Case{1, 5, 5}, Case{3, 2, 0}, Case{0, 7, 0}, Case{-1, 7, 0}}) {
        const PCMBuffer buffer(48000, c.channels, PCMSamples(c.samples, 0.5f));
        EXPECT_EQ(buffer.frames(), c.frames) << c.channels << " channels, " << c.samples << " samples";
        EXPECT_EQ(buffer.interleavedSamples().size(), c.samples) << "a partial frame stays in the array";
    }
}

TEST(PCMBufferTest, FrameReadsInterleavedSamplesAndZeroOutside) {
    const PCMBuffer buffer(44100, 2, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f});
    EXPECT_EQ(buffer.frame(0, 0), 0.1f);
    EXPECT_EQ(buffer.frame(0, 1), 0.2f);
    EXPECT_EQ(buffer.frame(2, 1), 0.6f);
    struct Outside {
        std::int64_t at, channel;
    };
    for (const Outside& o : {Outside{-1, 0}, Outside{3, 0}, Outside{0, -1}, Outside{0, 2}}) {
        EXPECT_EQ(buffer.frame(o.at, o.channel), 0.0f) << "frame " << o.at << ", channel " << o.channel;
    }
}

TEST(PCMBufferTest, CopiesShareTheirSamples) {
    const PCMBuffer buffer(48000, 1, PCMSamples(1000, 0.25f));
    const PCMBuffer copy = buffer;
    EXPECT_EQ(copy.interleavedSamples().data(), buffer.interleavedSamples().data());
    EXPECT_EQ(copy.sampleRate(), 48000);
}

TEST(PCMBufferTest, TheSamplesOfASongLetGoOnADecodingThreadLeaveTheProcessAtOnce) {
    // After a first large block is freed, the C library serves blocks of its size
    // from the allocating thread's own heap and keeps that heap's top when they are
    // freed; a sanitizer's allocator holds freed blocks back on purpose.
    constexpr std::size_t samples = 6 * 1024 * 1024; // 24 MB
    constexpr std::int64_t slack = 4 * 1024 * 1024;
    const std::int64_t before = *ProcessMemory::residentBytes();
    for (int song = 0; song < 3; ++song) {
        std::int64_t whileHeld = 0;
        std::thread([&] {
            const PCMBuffer buffer(48000, 2, PCMSamples(samples, 0.25f));
            whileHeld = *ProcessMemory::residentBytes() - before;
        }).join();
        ASSERT_GT(whileHeld, static_cast<std::int64_t>(samples * sizeof(float)) - slack) << "song " << song;
        EXPECT_LT(*ProcessMemory::residentBytes() - before, slack) << "song " << song;
    }
}

TEST(PCMBufferTest, ALargeBlockGoesBackToTheSystemInPiecesOfAtMostTwoMebibytes) {
    // While the system unmaps, every other thread that maps or unmaps memory
    // waits for the address space: a bounded piece bounds that wait.
    for (const std::size_t samples : {std::size_t{100'000}, std::size_t{6 * 1024 * 1024 + 123}}) {
        const testing::UnmapCounter counter;
        { const PCMBuffer buffer(48000, 2, PCMSamples(samples, 0.25f)); }
        const std::size_t pages = (samples * sizeof(float) + 4095) / 4096 * 4096;
        EXPECT_GE(counter.bytes(), samples * sizeof(float)) << samples << " samples";
        EXPECT_LE(counter.bytes(), pages) << samples << " samples";
        EXPECT_LE(counter.largestCall(), std::size_t{2} << 20) << samples << " samples";
    }
}

} // namespace
} // namespace cadenzio
