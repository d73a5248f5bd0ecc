/*
 * Checks the conversion from seconds to frame numbers, clock components and label text, and the
 * 80-bit linear timecode frame built from those components. Fixed examples pin single values; the
 * longer tests walk a whole day with libltc as the reference. For the bit comparison both sides
 * start from the same components, and libltc's packed frame is unpacked into the same kind of bit
 * array. Drop-frame numbering is compared with a libltc frame that is stepped one at a time.
 */
#include "core/timecode/SMPTETimecode.hpp"
#include "core/timecode/SMPTELinearTimecode.hpp"

#include <gtest/gtest.h>
#include <ltc.h>

#include <cstring>
#include <limits>
#include <string>
#include <tuple>

namespace cadenzio {
namespace {

using SMPTETimecode::Components;
constexpr TimecodeFrameRate fps24 = TimecodeFrameRate::fps24;
constexpr TimecodeFrameRate fps25 = TimecodeFrameRate::fps25;
constexpr TimecodeFrameRate fps2997DF = TimecodeFrameRate::fps2997DF;
constexpr TimecodeFrameRate fps30 = TimecodeFrameRate::fps30;

TEST(SMPTETimecodeTest, FrameNumbers) {
    // A frame counts only once it has begun: 1.999 s * 25 = 49.975 gives 49, and 60 s at
    // 30000/1001 frames a second is 1798.2, giving 1798.
    EXPECT_EQ(SMPTETimecode::frameNumber(1.999, fps25), 49);
    EXPECT_EQ(SMPTETimecode::frameNumber(60, fps2997DF), 1798);
    EXPECT_EQ(SMPTETimecode::linearFrames2997(60), 1798);
    EXPECT_EQ(SMPTETimecode::frameNumber(10, fps24), 240);
    for (TimecodeFrameRate rate : TimecodeFrameRate::allCases()) {
        // Times without a usable count are clamped: negative and NaN give 0, and 1e300 gives the
        // largest 64-bit value, since converting such a double directly would be undefined
        // behaviour.
        EXPECT_EQ(SMPTETimecode::frameNumber(-3, rate), 0);
        EXPECT_EQ(SMPTETimecode::frameNumber(std::numeric_limits<double>::quiet_NaN(), rate), 0);
        EXPECT_EQ(SMPTETimecode::frameNumber(1e300, rate), std::numeric_limits<std::int64_t>::max());
        // Any count, however large, gives components within their ranges.
        const Components far = SMPTETimecode::componentsFromSeconds(1e300, rate);
        EXPECT_TRUE(far.hours < 24 && far.minutes < 60 && far.seconds < 60 &&
                    far.frames < SMPTETimecode::nominalFramesPerSecond(rate));
    }
    const std::tuple<TimecodeFrameRate, int, bool> table[] = {
        {fps24, 24, false}, {fps25, 25, false}, {fps2997DF, 30, true}, {fps30, 30, false}};
    for (const auto& [rate, nominal, dropFrame] : table) {
        EXPECT_EQ(SMPTETimecode::nominalFramesPerSecond(rate), nominal);
        EXPECT_EQ(SMPTETimecode::isDropFrame(rate), dropFrame);
    }
    EXPECT_EQ(SMPTETimecode::framesPerSecondForLTCBitClock(fps2997DF), 30000.0 / 1001.0);
    EXPECT_EQ(SMPTETimecode::framesPerSecondForLTCBitClock(fps25), 25);
}

TEST(SMPTETimecodeTest, ComponentsAndLabels) {
    EXPECT_EQ(SMPTETimecode::componentsFromFrameNumber(24 * 3600 * 25 + 1, fps25), (Components{0, 0, 0, 1}));
    EXPECT_EQ(SMPTETimecode::componentsFromFrameNumber(-5, fps30), (Components{}));
    // Drop-frame labels leave out frames 0 and 1 of each minute except every tenth, so count 1800
    // is labelled 00:01:00;02. Ten minutes therefore hold 10 * 1800 - 9 * 2 = 17982 frames, and
    // that count lands on 00:10:00;00 with nothing left out.
    const std::pair<std::int64_t, Components> dropFrames[] = {
        {1799, {0, 0, 59, 29}}, {1800, {0, 1, 0, 2}},   {17981, {0, 9, 59, 29}},
        {17982, {0, 10, 0, 0}}, {17983, {0, 10, 0, 1}}, {-1, {0, 0, 0, 0}},
    };
    for (const auto& [frame, components] : dropFrames) {
        EXPECT_EQ(SMPTETimecode::dropFrameComponents(frame), components) << frame;
        EXPECT_EQ(SMPTETimecode::componentsFromFrameNumber(frame, fps2997DF), components) << frame;
    }

    struct Label {
        double seconds;
        TimecodeFrameRate rate;
        std::string text;
    };
    const Label labels[] = {
        {0, fps30, "00:00:00:00"},        {0, fps2997DF, "00:00:00;00"},   {3725.5, fps25, "01:02:05:12"},
        {60.1, fps2997DF, "00:01:00;03"}, {90061.5, fps24, "01:01:01:12"}, // hours wrap after 23
    };
    for (const Label& l : labels) EXPECT_EQ(SMPTETimecode::label(l.seconds, l.rate), l.text) << l.seconds;
}

/// libltc's standard for one of our rates.
LTC_TV_STANDARD standardOf(TimecodeFrameRate rate) {
    switch (rate) {
    case TimecodeFrameRate::fps24: return LTC_TV_FILM_24;
    case TimecodeFrameRate::fps25: return LTC_TV_625_50;
    case TimecodeFrameRate::fps2997DF: return LTC_TV_525_60;
    case TimecodeFrameRate::fps30: return LTC_TV_1125_60;
    }
    return LTC_TV_1125_60;
}

SMPTELinearTimecode::FrameBits bitsOf(const LTCFrame& frame) {
    unsigned char bytes[sizeof(LTCFrame)];
    std::memcpy(bytes, &frame, sizeof frame);
    SMPTELinearTimecode::FrameBits bits{};
    // Bit i is taken from byte i / 8, lowest bit first, so bit 10 is bit 2 of byte 1.
    for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = (bytes[i / 8] >> (i % 8)) & 1;
    return bits;
}

SMPTELinearTimecode::FrameBits libltcBits(const Components& c, TimecodeFrameRate rate) {
    LTCFrame frame;
    ltc_frame_reset(&frame);
    // The flag goes in after the reset, which would clear it, and before the time is written,
    // because that call also sets the parity bit, which depends on all the other bits.
    frame.dfbit = SMPTETimecode::isDropFrame(rate) ? 1 : 0;
    ::SMPTETimecode time{}; // libltc's record
    time.hours = static_cast<unsigned char>(c.hours);
    time.mins = static_cast<unsigned char>(c.minutes);
    time.secs = static_cast<unsigned char>(c.seconds);
    time.frame = static_cast<unsigned char>(c.frames);
    ltc_time_to_frame(&frame, &time, standardOf(rate), 0);
    return bitsOf(frame);
}

int zeros(const SMPTELinearTimecode::FrameBits& bits) {
    int count = 0;
    for (auto bit : bits) count += bit == 0;
    return count;
}

std::string ones(const SMPTELinearTimecode::FrameBits& bits) {
    std::string text;
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i]) text += std::to_string(i) + " ";
    return text;
}

TEST(SMPTELinearTimecodeTest, FrameLayouts) {
    const auto midnight = SMPTELinearTimecode::logicalBits({0, 0, 0, 0}, fps30);
    // Bits 66 to 77 and 79 are the ones of the fixed sync word. At midnight the only other one is
    // parity bit 27: it turns 67 zeros into 66, an even count.
    EXPECT_EQ(ones(midnight), "27 66 67 68 69 70 71 72 73 74 75 76 77 79 ");
    EXPECT_EQ(zeros(midnight), 66);

    const auto at25 = SMPTELinearTimecode::logicalBits({12, 34, 56, 23}, fps25);
    // At 25 fps the parity bit is 59 instead of 27. Digits are stored units first: frame 23 sets
    // bits 0 and 1 for the 3 and bit 9 for the 2.
    EXPECT_EQ(ones(at25), "0 1 9 17 18 24 26 34 40 41 49 56 59 66 67 68 69 70 71 72 73 74 75 76 77 79 ");
    EXPECT_EQ(zeros(at25), 54);

    for (int frame = 0; frame < 30; ++frame)
        EXPECT_EQ(SMPTELinearTimecode::logicalBits({1, 2, 3, frame}, fps2997DF)[10], 1);
}

// Every frame of a day at every rate, sampled, and the frames around each minute.
TEST(SMPTELinearTimecodeTest, AgreesWithLibltcAtAllRates) {
    for (TimecodeFrameRate rate : TimecodeFrameRate::allCases()) {
        SCOPED_TRACE(rate.rawValue());
        // A drop-frame day is 144 blocks of ten minutes, 144 * 17982 = 2589408 frames.
        const std::int64_t framesPerDay =
            SMPTETimecode::isDropFrame(rate) ? 2589408 : 86400LL * SMPTETimecode::nominalFramesPerSecond(rate);
        int mismatches = 0;
        for (std::int64_t n = 0; n < framesPerDay; n += (n % 1800 < 3 || n % 1800 > 1796) ? 1 : 101) {
            const Components c = SMPTETimecode::componentsFromFrameNumber(n, rate);
            const auto ours = SMPTELinearTimecode::logicalBits(c, rate);
            const auto theirs = libltcBits(c, rate);
            // The counter grows on each mismatch, but only the first three are printed; the check
            // after the loop still reports the full number.
            if (ours != theirs && ++mismatches <= 3)
                ADD_FAILURE() << "frame " << n << ": ours " << ones(ours) << "\nlibltc " << ones(theirs);
            if (zeros(ours) % 2 != 0 && ++mismatches <= 3) ADD_FAILURE() << "odd count of zeros at frame " << n;
        }
        EXPECT_EQ(mismatches, 0);
    }
}

// libltc counts drop-frame timecode by stepping one frame at a time; our numbering
// from a linear count must land on the same label for every frame of a day and
// across midnight.
TEST(SMPTETimecodeTest, DropFrameNumberingAgreesWithLibltc) {
    LTCFrame frame;
    ltc_frame_reset(&frame);
    // With this flag set, the increment skips the dropped labels itself. The reset frame stands
    // for count 0, so each pass compares first and steps afterwards.
    frame.dfbit = 1;
    int mismatches = 0;
    for (std::int64_t n = 0; n < 2589408 + 3600; ++n) {
        ::SMPTETimecode time{}; // libltc's record
        ltc_frame_to_time(&time, &frame, 0);
        const Components theirs{time.hours, time.mins, time.secs, time.frame};
        const Components ours = SMPTETimecode::dropFrameComponents(n);
        if (!(ours == theirs) && ++mismatches <= 3)
            ADD_FAILURE() << "frame " << n << ": ours " << ours.hours << ":" << ours.minutes << ":" << ours.seconds
                          << ";" << ours.frames << ", libltc " << theirs.hours << ":" << theirs.minutes << ":"
                          << theirs.seconds << ";" << theirs.frames;
        ltc_frame_increment(&frame, 30, LTC_TV_525_60, 0);
    }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
} // namespace cadenzio
