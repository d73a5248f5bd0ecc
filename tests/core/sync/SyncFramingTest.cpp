/*
 * Checks the wire framing used for sync: a four-byte big-endian length followed by the payload.
 * The writer tests cover the byte layout and the refusal of an over-long payload. The decoder
 * tests feed framed bytes in many cuts and expect the same payloads back in order, with the
 * unfinished rest kept in the decoder between calls. A length over the limit makes a call return
 * nothing and empties the decoder.
 */
#include "core/sync/SyncFraming.hpp"
#include "core/sync/SyncFrameDecoder.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <string_view>
#include <sys/mman.h>

namespace cadenzio {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

Bytes concatenated(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Values start at 7 and wrap after 255, so patterned(255) ends in 5 and the next value would be 6.
Bytes patterned(std::size_t count) {
    Bytes bytes(count);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{7});
    return bytes;
}

TEST(SyncFraming, WritesBigEndianLengthThenPayload) {
    EXPECT_EQ(SyncFraming::frame(bytesOf("abc")), (Bytes{0, 0, 0, 3, 'a', 'b', 'c'}));
    EXPECT_EQ(SyncFraming::frame({}), (Bytes{0, 0, 0, 0}));
    // The size 0x010203 puts a different value in each length byte, so a wrong byte order cannot
    // pass unnoticed.
    const Bytes framed = SyncFraming::frame(patterned(0x010203));
    EXPECT_EQ(Bytes(framed.begin(), framed.begin() + 4), (Bytes{0x00, 0x01, 0x02, 0x03}));
    EXPECT_EQ(framed.size(), 4u + 0x010203);
}

TEST(SyncFraming, RefusesPayloadNoReaderAccepts) {
    // Address space only: the pages are never touched, so nothing is allocated.
    const std::size_t size = std::size_t{SyncFraming::maxFrameLength} + 1;
    void* region = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    // mmap reports failure with MAP_FAILED, not null. ASSERT stops here, since the span below
    // would otherwise point at nothing mapped.
    ASSERT_NE(region, MAP_FAILED);
    try {
        SyncFraming::frame({static_cast<const std::uint8_t*>(region), size});
        // Reached if frame returns normally. It records the failure without leaving the function,
        // so the region is still unmapped.
        ADD_FAILURE() << "an over-long frame was written";
    } catch (const SyncFrameTooLargeError& error) {
        EXPECT_EQ(error.payloadSize(), size);
        // The limit is 64 * 1024 * 1024 = 67108864 bytes, or 0x04000000, the length the decoder
        // tests below use as their boundary.
        EXPECT_STREQ(error.what(), "Message of 67108865 bytes not sent: longer than the frame limit of 67108864 bytes");
    }
    munmap(region, size);
}

// A stream of frames of every interesting size, fed to the decoder in many ways.
struct FrameStream {
    // Empty payloads sit between others to show that a zero length still yields a frame. The
    // 256-byte one needs the second-lowest length byte.
    std::vector<Bytes> payloads{
        bytesOf("abc"), {}, patterned(256), {}, bytesOf("{\"kind\":\"ping\",\"payload\":\"\"}")};
    Bytes wire() const {
        Bytes all;
        for (const Bytes& payload : payloads) {
            const Bytes framed = SyncFraming::frame(payload);
            all.insert(all.end(), framed.begin(), framed.end());
        }
        return all;
    }
};

/// Feeds the chunks one by one; checks each call gives a list and that the decoder never
/// holds more than one unfinished frame.
std::vector<Bytes> decodeInChunks(const Bytes& wire, const std::vector<std::size_t>& chunkSizes) {
    SyncFrameDecoder decoder;
    std::vector<Bytes> frames;
    std::size_t offset = 0, turn = 0;
    while (offset < wire.size()) {
        // Sizes are used in rotation and the last chunk is clipped to what remains: {5, 7} cuts at
        // 5, 12, 17 and so on.
        const std::size_t size = std::min(chunkSizes[turn++ % chunkSizes.size()], wire.size() - offset);
        auto got = decoder.append({wire.data() + offset, size});
        offset += size;
        EXPECT_TRUE(got.has_value());
        if (!got) return frames;
        frames.insert(frames.end(), got->begin(), got->end());
        // 256 bytes is the longest payload in FrameStream, and the 4 is its length header. A
        // larger rest would mean that finished frames stay in the buffer.
        EXPECT_LE(decoder.buffered().size(), 4u + 256u);
    }
    EXPECT_TRUE(decoder.buffered().empty());
    return frames;
}

TEST(SyncFrameDecoder, ReassemblesFramesHoweverTheStreamIsCut) {
    const FrameStream stream;
    const Bytes wire = stream.wire();
    // The small sizes split the length header at different places, while the large ones put
    // several frames or parts of frames into one call.
    const std::vector<std::vector<std::size_t>> chunkings = {{wire.size()}, {1}, {2},         {3},
                                                             {5, 7},        {4}, {255, 1, 9}, {64}};
    for (const auto& chunking : chunkings)
        EXPECT_EQ(decodeInChunks(wire, chunking), stream.payloads) << "first chunk size " << chunking.front();
    // The five payloads total 287 bytes and their headers 20, so all 306 places to cut the
    // 307-byte stream in two are tried.
    for (std::size_t cut = 1; cut < wire.size(); ++cut)
        EXPECT_EQ(decodeInChunks(wire, {cut, wire.size()}), stream.payloads) << "cut at " << cut;
}

TEST(SyncFrameDecoder, ReturnsEachFrameWithTheChunkThatCompletesIt) {
    SyncFrameDecoder decoder;
    EXPECT_EQ(decoder.append(Bytes{0, 0}), std::vector<Bytes>{});
    // The first two bytes complete the header begun by the previous call, giving length 3 and
    // "abc". Four zeros then form an empty frame, and the last two zeros wait as half a header.
    EXPECT_EQ(decoder.append(Bytes{0, 3, 'a', 'b', 'c', 0, 0, 0, 0, 0, 0}),
              (std::vector<Bytes>{bytesOf("abc"), Bytes{}}));
    EXPECT_EQ(decoder.buffered().size(), 2u);
    EXPECT_EQ(decoder.append(Bytes{0, 1, 'z'}), std::vector<Bytes>{bytesOf("z")});
    EXPECT_TRUE(decoder.buffered().empty());

    EXPECT_EQ(decoder.append(Bytes{0, 0, 1, 0}), std::vector<Bytes>{}) << "declares 256 bytes";
    EXPECT_EQ(decoder.append(patterned(255)), std::vector<Bytes>{});
    // The byte 6 continues the pattern and is the 256th, so the frame completes with this call.
    EXPECT_EQ(decoder.append(Bytes{6}), std::vector<Bytes>{concatenated({patterned(255), Bytes{6}})});
}

TEST(SyncFrameDecoder, AcceptsDeclaredLengthUpToTheLimit) {
    SyncFrameDecoder decoder;
    // The header declares exactly the limit, 0x04000000, with only two payload bytes behind it.
    const Bytes atLimit{0x04, 0x00, 0x00, 0x00, 'x', 'y'};
    EXPECT_EQ(decoder.append(atLimit), std::vector<Bytes>{});
    EXPECT_EQ(Bytes(decoder.buffered().begin(), decoder.buffered().end()), atLimit)
        << "waits for the payload without reserving it";
}

TEST(SyncFrameDecoder, EmptiesItselfOnALengthOverTheLimit) {
    const Bytes overLimit{0x04, 0x00, 0x00, 0x01};
    // In the middle stream a complete "abc" precedes the bad length. The whole call fails, so that
    // frame is lost with it, and the valid frame behind is not reached.
    const std::vector<Bytes> streams = {
        overLimit,
        concatenated({SyncFraming::frame(bytesOf("abc")), overLimit, SyncFraming::frame(bytesOf("d"))}),
        Bytes{0xFF, 0xFF, 0xFF, 0xFF},
    };
    for (const Bytes& stream : streams) {
        SyncFrameDecoder decoder;
        EXPECT_FALSE(decoder.append(stream).has_value()) << "a frame completed before it is not returned either";
        EXPECT_TRUE(decoder.buffered().empty());
    }

    SyncFrameDecoder split;
    // The bad header is split across two calls. The first call returns "a" and keeps 04 00, and
    // the length is judged once 00 01 completes it.
    EXPECT_EQ(split.append(Bytes{0, 0, 0, 1, 'a', 0x04, 0x00}), std::vector<Bytes>{bytesOf("a")});
    EXPECT_FALSE(split.append(Bytes{0x00, 0x01, 'b'}).has_value());
    EXPECT_TRUE(split.buffered().empty());
}

} // namespace
} // namespace cadenzio
