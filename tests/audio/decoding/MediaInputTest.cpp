// What FFmpeg may spend on a file: no block allocated past the ceiling, which
// leaves room for every real file, and no work past the time its reader allows.
#include "audio/decoding/ffmpeg/MediaInput.hpp"
#include "audio/decoding/DecodeStopped.hpp"
#include "audio/support/MediaFixtures.hpp"
#include "core/io/AtomicFile.hpp"

#include <gtest/gtest.h>

#include <ctime>
#include <stop_token>

namespace cadenzio {
namespace {

using test::TempFolder;

std::chrono::nanoseconds threadTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

/// Keeps the calling thread busy until it has run for `duration` from now.
void runFor(std::chrono::nanoseconds duration) {
    const auto until = threadTime() + duration;
    while (threadTime() < until) {
    }
}

TEST(MediaInput, TheTablesOfTheLongestSongFitUnderTheAllocationCeiling) {
    // An M4A file lists every packet of its sound in tables that FFmpeg turns into
    // an index of 24 bytes a packet, grown by doubling: 127 MiB for the 4 million
    // packets of AAC in the longest sound the decoder holds (2^32 frames, 27 hours).
    const TempFolder folder;
    const std::uint32_t packets = (std::uint32_t{1} << 22) - 1;
    test::writeBytes(folder / "long.m4a", test::m4aOfPackets(packets));
    const media::MediaInput input(folder / "long.m4a");
    EXPECT_EQ(avformat_index_get_entries_count(input.firstAudioStream()), packets);
}

TEST(MediaInput, ReadingEndsAsUnreadableOnceItsBudgetIsSpentAndAsStoppedOnceAStopIsRequested) {
    const TempFolder folder;
    test::ffmpeg({"-f", "lavfi", "-i", "sine=f=440:r=44100:d=10", (folder / "tone.wav").string()});
    media::PacketPtr packet(av_packet_alloc());
    {
        SCOPED_TRACE("budget spent");
        media::MediaInput input(folder / "tone.wav");
        media::ProcessorTimeBudget budget(std::chrono::milliseconds(1));
        input.limitTime(&budget);
        runFor(std::chrono::milliseconds(5));
        EXPECT_TRUE(input.outOfTime());
        EXPECT_THROW(input.read(packet.get()), FileError);
        input.limitTime(nullptr);
        EXPECT_FALSE(input.outOfTime());
        EXPECT_TRUE(input.read(packet.get())) << "without a limit it reads on";
    }
    {
        SCOPED_TRACE("stop requested, budget spent too");
        std::stop_source stop;
        media::MediaInput input(folder / "tone.wav", stop.get_token());
        media::ProcessorTimeBudget budget(std::chrono::milliseconds(1));
        input.limitTime(&budget);
        runFor(std::chrono::milliseconds(5));
        stop.request_stop();
        EXPECT_THROW(input.read(packet.get()), DecodeStopped);
    }
}

} // namespace
} // namespace cadenzio
