#include "audio/timecode/MTCGenerator.hpp"

#include "core/timecode/SMPTETimecode.hpp"

#include "audio/support/RecordingMIDISink.hpp"
#include "support/AllocationCounter.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace cadenzio {
namespace {

using testing::Bytes;

constexpr std::uint32_t endpoint = 9;
constexpr double rate = 48000;

struct MTCFixture : ::testing::Test {
    testing::RecordingMIDISink sink;
    MTCGenerator generator{&sink};

    void SetUp() override { generator.setDestinationEndpoint(endpoint); }

    std::vector<Bytes> take() {
        auto bytes = sink.sentBytes();
        sink.clear();
        return bytes;
    }
    /// Plays `seconds` from `start` in buffers of 256 frames.
    std::vector<Bytes> play(std::int64_t start, double seconds) {
        for (std::int64_t p = start; p < start + static_cast<std::int64_t>(seconds * rate); p += 256)
            generator.process(p, 256, rate);
        return take();
    }
};

/// The timecode that eight quarter frames starting at piece 0 spell out.
SMPTETimecode::Components assemble(const std::vector<Bytes>& pieces, std::size_t first) {
    int nibbles[8];
    for (int piece = 0; piece < 8; ++piece) {
        const Bytes& message = pieces[first + static_cast<std::size_t>(piece)];
        EXPECT_EQ(message[0], 0xF1);
        EXPECT_EQ(message[1] >> 4, piece);
        nibbles[piece] = message[1] & 0x0F;
    }
    return {(nibbles[7] & 1) << 4 | nibbles[6], nibbles[5] << 4 | nibbles[4], nibbles[3] << 4 | nibbles[2],
            nibbles[1] << 4 | nibbles[0]};
}

TEST_F(MTCFixture, FullFrameOnStartThenQuarterFramesInOrder) {
    generator.setPlaying(true, 0, rate);
    EXPECT_EQ(take(), (std::vector<Bytes>{{0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x20, 0x00, 0x00, 0x00, 0xF7}}));

    const auto quarters = play(0, 2.0);
    ASSERT_GE(quarters.size(), 200u); // 100 a second at 25 fps
    EXPECT_EQ(quarters[0], (Bytes{0xF1, 0x00}));
    // Every eight spell out the even frame they began on.
    for (std::size_t group = 0; group + 8 <= quarters.size(); group += 8) {
        const auto expected =
            SMPTETimecode::componentsFromFrameNumber(static_cast<std::int64_t>(group / 4), TimecodeFrameRate::fps25);
        ASSERT_EQ(assemble(quarters, group), expected) << "group " << group;
    }

    generator.setPlaying(false, 96000, rate);
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(play(96000, 0.5).empty());

    // An offset of an hour starts at 01:00:00:00.
    generator.configure(TimecodeFrameRate::fps25, 3600);
    generator.setPlaying(true, 0, rate);
    EXPECT_EQ(take(), (std::vector<Bytes>{{0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0x00, 0x00, 0x00, 0xF7}}));
    const auto hourLater = play(0, 0.1);
    ASSERT_GE(hourLater.size(), 8u);
    EXPECT_EQ(assemble(hourLater, 0), (SMPTETimecode::Components{1, 0, 0, 0}));
}

TEST(MTCGenerator, RateCodesAndHoursInBothMessages) {
    const struct {
        TimecodeFrameRate rate;
        double seconds;
        std::array<std::uint8_t, 10> fullFrame;
        std::uint8_t piece7;
    } cases[] = {
        {TimecodeFrameRate::fps24, 0, {0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0xF7}, 0x70},
        {TimecodeFrameRate::fps25, 3600, {0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0x00, 0x00, 0x00, 0xF7}, 0x72},
        {TimecodeFrameRate::fps30,
         23 * 3600 + 59 * 60 + 58.5,
         {0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x77, 0x3B, 0x3A, 0x0F, 0xF7},
         0x77},
        // 61200 s is linear frame 1834165 at 29.97 fps: 17:00:00;01 in drop-frame numbering.
        {TimecodeFrameRate::fps2997DF, 61200, {0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x51, 0x00, 0x00, 0x01, 0xF7}, 0x75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate.rawValue());
        EXPECT_EQ(MTCGenerator::fullFrameMessage(c.seconds, c.rate), c.fullFrame);
        const auto evenFrame = SMPTETimecode::frameNumber(c.seconds, c.rate) / 2 * 2; // piece 0 falls on even frames
        EXPECT_EQ(MTCGenerator::quarterFrameMessage(evenFrame * 4 + 7, c.rate),
                  (std::array<std::uint8_t, 2>{0xF1, c.piece7}));
    }
}

TEST_F(MTCFixture, JumpsSkipMissedQuarterFramesAndResetsRealign) {
    generator.setPlaying(true, 0, rate);
    play(0, 0.1);
    generator.process(4800, 10, rate); // too short to reach the next quarter frame
    EXPECT_TRUE(take().empty());

    // Five seconds ahead without a reset: carry on from the quarter frame there (serial 500).
    generator.process(5 * 48000, 256, rate);
    EXPECT_EQ(take(), (std::vector<Bytes>{{0xF1, 0x40}})); // piece 4 of 00:00:05:00

    // Back to 1 s with a reset: the quarter frames start again at serial 100.
    generator.resetTransportSync(48000, rate);
    EXPECT_TRUE(take().empty());
    generator.process(48000, 256, rate);
    EXPECT_EQ(take(), (std::vector<Bytes>{{0xF1, 0x40}})); // piece 4 of 00:00:01:00

    generator.resetTransportSync(0, 0); // no rate: nothing moves
    generator.process(48256, 256, rate);
    EXPECT_EQ(take(), (std::vector<Bytes>{{0xF1, 0x50}})); // piece 5

    generator.configure(TimecodeFrameRate::fps25, 0); // forgets: the next buffer starts at its own first serial
    generator.process(96000, 256, rate);
    EXPECT_EQ(take(), (std::vector<Bytes>{{0xF1, 0x00}})); // piece 0 of 00:00:02:00
}

TEST(MTCGenerator, NothingWithoutDestinationOrOutput) {
    testing::RecordingMIDISink sink;
    MTCGenerator nowhere(&sink);
    nowhere.setPlaying(true, 0, rate);
    nowhere.process(0, 4800, rate);
    EXPECT_TRUE(sink.sent().empty());

    MTCGenerator withoutOutput(nullptr);
    withoutOutput.setDestinationEndpoint(endpoint);
    withoutOutput.setPlaying(true, 0, rate);
    withoutOutput.process(0, 4800, rate);
}

TEST(MTCGenerator, QuarterFramePieces) {
    // 01:23:45:16 at 30 fps is frame ((1 × 60 + 23) × 60 + 45) × 30 + 16; pieces 4 to 7
    // fall on the next frame, with the same minutes and hours.
    const std::int64_t frame = ((1 * 60 + 23) * 60 + 45) * 30 + 16;
    const std::uint8_t expected[] = {0x00, 0x11, 0x2D, 0x32, 0x47, 0x51, 0x61, 0x76};
    for (int piece = 0; piece < 8; ++piece)
        EXPECT_EQ(MTCGenerator::quarterFrameMessage(frame * 4 + piece, TimecodeFrameRate::fps30),
                  (std::array<std::uint8_t, 2>{0xF1, expected[piece]}))
            << "piece " << piece;
    EXPECT_EQ(MTCGenerator::quarterFrameSerial(-3, TimecodeFrameRate::fps25), 0);
    EXPECT_EQ(MTCGenerator::quarterFrameSerial(1.0, TimecodeFrameRate::fps2997DF), 119);
}

TEST_F(MTCFixture, ProcessAllocatesNothing) {
    generator.setPlaying(true, 0, rate);
    testing::AllocationCounter counter;
    for (std::int64_t p = 0; p < 48000 * 4; p += 256) generator.process(p, 256, rate);
    generator.resetTransportSync(0, rate);
    generator.setPlaying(true, 0, rate);
    const std::size_t allocations = counter.count();
    EXPECT_EQ(allocations, 0u);
    EXPECT_GE(sink.sent().size(), 400u);
}

} // namespace
} // namespace cadenzio
