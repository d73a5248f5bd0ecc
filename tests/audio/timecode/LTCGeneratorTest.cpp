/*
 * Checks the LTC signal from two sides: libltc decodes whole streams at each frame rate, and a
 * sample-by-sample test compares the cells at 25 fps with the bits from SMPTELinearTimecode. Each
 * render call gets the absolute start frame, so buffers written one after another must join into
 * one unbroken signal. The remaining tests cover arguments that must leave the buffer untouched,
 * mixing into existing audio, and rendering without allocation.
 */
#include "audio/timecode/LTCGenerator.hpp"

#include "core/timecode/SMPTELinearTimecode.hpp"
#include "core/timecode/SMPTETimecode.hpp"

#include "support/AllocationCounter.hpp"

#include <gtest/gtest.h>
#include <ltc.h>

#include <cmath>
#include <limits>
#include <vector>

namespace cadenzio {
namespace {

constexpr double sampleRate = 48000;

/// `seconds` of LTC written buffer by buffer into channel 1 of a stereo stream.
std::vector<float> renderStereo(TimecodeFrameRate rate, double offset, double seconds, std::int64_t bufferFrames) {
    const auto frames = static_cast<std::int64_t>(seconds * sampleRate);
    std::vector<float> stereo(static_cast<std::size_t>(frames * 2), 0.0f);
    const LTCGenerator generator;
    // Frames are interleaved in pairs, hence start * 2. The last buffer may be shorter: 3 s are
    // 144000 frames, which make 562 buffers of 256 and one of 128.
    for (std::int64_t start = 0; start < frames; start += bufferFrames)
        generator.render(stereo.data() + start * 2, std::min(bufferFrames, frames - start), start, rate, offset, 1, 2,
                         sampleRate, 1.0f);
    return stereo;
}

std::vector<float> channel(const std::vector<float>& stereo, std::size_t which) {
    std::vector<float> mono;
    for (std::size_t i = which; i < stereo.size(); i += 2) mono.push_back(stereo[i]);
    return mono;
}

// What libltc reads from our signal: every frame in order, each the next one.
TEST(LTCGenerator, DecodesAsConsecutiveFramesWithLibltc) {
    for (const auto rate : TimecodeFrameRate::allCases())
        for (const double offset : {0.0, 3600.0}) {
            SCOPED_TRACE(::testing::Message() << "rate " << rate.rawValue() << ", offset " << offset);
            const auto stereo = renderStereo(rate, offset, 3.0, 256);
            auto mono = channel(stereo, 1);
            // A wrong channel index or stride would leave signal in channel 0.
            for (float sample : channel(stereo, 0)) ASSERT_EQ(sample, 0.0f);

            const double fps = SMPTETimecode::framesPerSecondForLTCBitClock(rate);
            // The first argument is the samples per timecode frame, 1920 at 25 fps. The second is
            // the decoder's queue length: everything is written before anything is read, so the
            // queue must hold the whole run, and 3 s at 30 fps are 90 frames.
            LTCDecoder* decoder = ltc_decoder_create(static_cast<int>(sampleRate / fps), 128);
            ltc_decoder_write_float(decoder, mono.data(), mono.size(), 0);
            LTCFrameExt frame;
            std::vector<SMPTETimecode::Components> decoded;
            std::vector<ltc_off_t> starts;
            while (ltc_decoder_read(decoder, &frame)) {
                ::SMPTETimecode time{};
                // The global ::SMPTETimecode is libltc's struct, while the plain name means the
                // class of this project.
                ltc_frame_to_time(&time, &frame.ltc, 0);
                decoded.push_back({time.hours, time.mins, time.secs, time.frame});
                starts.push_back(frame.off_start);
                EXPECT_EQ(frame.ltc.dfbit, SMPTETimecode::isDropFrame(rate) ? 1u : 0u);
            }
            ltc_decoder_free(decoder);

            // Up to two frames may be absent, so 73 of 75 are enough at 25 fps.
            ASSERT_GE(decoded.size(), static_cast<std::size_t>(3 * fps) - 2);
            // The expected number comes from where the first decoded frame lies in the stream, so
            // a wrong position fails even if the frames are consecutive. Half a frame is added to
            // look up its middle: a start at sample 1920 at 25 fps gives 0.06 s, well inside frame
            // 1, and a few samples of error do not matter.
            const auto first =
                SMPTETimecode::frameNumber(offset + (starts[0] + 0.5 * sampleRate / fps) / sampleRate, rate);
            for (std::size_t k = 0; k < decoded.size(); ++k)
                ASSERT_EQ(decoded[k],
                          SMPTETimecode::componentsFromFrameNumber(first + static_cast<std::int64_t>(k), rate))
                    << "frame " << k;
        }
}

// At 25 fps and 48 kHz a bit cell is 24 samples: the level turns at every cell and
// once more after 12 samples in a cell holding 1, and each frame starts alike.
TEST(LTCGenerator, BiphaseMarkCellsAt25FramesPerSecond) {
    std::vector<float> mono(1920 * 2, 0.0f);
    LTCGenerator().render(mono.data(), 3840, 0, TimecodeFrameRate::fps25, 0, 0, 1, sampleRate, 1.0f);

    for (int frame = 0; frame < 2; ++frame) {
        const auto bits = SMPTELinearTimecode::logicalBits(
            SMPTETimecode::componentsFromFrameNumber(frame, TimecodeFrameRate::fps25), TimecodeFrameRate::fps25);
        for (int cell = 0; cell < 80; ++cell) {
            const std::size_t start = static_cast<std::size_t>(frame * 1920 + cell * 24);
            for (std::size_t i = start; i < start + 24; ++i) {
                ASSERT_EQ(std::fabs(mono[i]), 0.45f);
                // Levels are compared with the first sample of the cell, so either polarity passes
                // here; the check below ties each cell to the one before.
                const float expected =
                    i < start + 12 || bits[static_cast<std::size_t>(cell)] == 0 ? mono[start] : -mono[start];
                ASSERT_EQ(mono[i], expected) << "frame " << frame << " cell " << cell << " sample " << i - start;
            }
            // The very first cell has no sample before it. The check also crosses the frame
            // border, from sample 1919 to 1920.
            if (start > 0) {
                ASSERT_EQ(mono[start], -mono[start - 1]) << "no turn at cell " << cell;
            }
        }
    }
    // Both frames begin at the same level only if the number of turns between them is even: 80 at
    // the cell starts plus one for each 1, so the count of ones must be even.
    EXPECT_EQ(mono[0], mono[1920]);
}

TEST(LTCGenerator, AddsToTheBufferOnlyWhereItShould) {
    const LTCGenerator generator;
    const auto render = [&](double rate, int channel, float gain, double offset = 0) {
        // Filled with 0.25 rather than silence, so that overwriting can be told from adding.
        std::vector<float> buffer(512, 0.25f);
        generator.render(buffer.data(), 256, 0, TimecodeFrameRate::fps30, offset, channel, 2, rate, gain);
        return buffer;
    };
    const std::vector<float> untouched(512, 0.25f);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each of these calls spoils one argument: the rate, then the channel, which must be 0 or 1
    // here, then the offset.
    EXPECT_EQ(render(0, 0, 1), untouched);
    EXPECT_EQ(render(-48000, 0, 1), untouched);
    EXPECT_EQ(render(nan, 0, 1), untouched);
    EXPECT_EQ(render(48000, 2, 1), untouched);
    EXPECT_EQ(render(48000, -1, 1), untouched);
    EXPECT_EQ(render(48000, 0, 1, nan), untouched);
    EXPECT_EQ(render(48000, 0, 1, std::numeric_limits<double>::infinity()), untouched);
    for (float gain : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_EQ(render(48000, 0, gain), untouched) << gain;

    // A gain of 2 doubles the level of 0.45 to 0.9, so channel 1 holds 1.15 or -0.65: the sum is
    // not clipped at 1. The sign is taken from the sample itself, so the test does not depend on
    // polarity.
    const auto written = render(48000, 1, 2.0f);
    for (std::size_t i = 0; i < written.size(); ++i)
        ASSERT_EQ(written[i], i % 2 == 0 ? 0.25f : (written[i] > 0.25f ? 0.25f + 0.9f : 0.25f - 0.9f)) << i;
}

TEST(LTCGenerator, AllocatesNothing) {
    std::vector<float> buffer(4096 * 2, 0.0f);
    const LTCGenerator generator;
    // Starts after the buffer exists, so that its memory is not counted; the count is read before
    // the assertion runs.
    testing::AllocationCounter counter;
    for (const auto rate : TimecodeFrameRate::allCases())
        generator.render(buffer.data(), 4096, 123456, rate, 3600, 0, 2, sampleRate, 1.0f);
    const std::size_t allocations = counter.count();
    EXPECT_EQ(allocations, 0u);
}

} // namespace
} // namespace cadenzio
