// What FFmpeg may spend on a file: no block allocated past the ceiling, which
// leaves room for every real file.
#include "audio/decoding/ffmpeg/MediaInput.hpp"
#include "audio/support/MediaFixtures.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

using test::TempFolder;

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

} // namespace
} // namespace cadenzio
