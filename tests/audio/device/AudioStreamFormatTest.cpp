/*
 * Checks the text and the arithmetic that AudioStreamFormat derives from a stream description. A
 * helper fills in descriptions field by field, one test compares their one-line summaries, and the
 * other lays buffer lists over a small float array and counts frames and channels. Nothing here
 * opens a device, and the tests share no state.
 */
#include "audio/device/AudioStreamFormat.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

// A packet holds one frame here, so bytesPerPacket has to equal bytesPerFrame.
AudioStreamDescription description(std::uint32_t formatID, std::uint32_t flags, std::uint32_t bytesPerFrame,
                                   std::uint32_t bits, std::uint32_t channels, double rate = 48000) {
    AudioStreamDescription format;
    format.sampleRate = rate;
    format.formatID = formatID;
    format.formatFlags = flags;
    format.bytesPerFrame = bytesPerFrame;
    format.bytesPerPacket = bytesPerFrame;
    format.framesPerPacket = 1;
    format.channelsPerFrame = channels;
    format.bitsPerChannel = bits;
    return format;
}

TEST(AudioStreamFormatTest, SummaryNamesKindLayoutAndSizes) {
    using D = AudioStreamDescription;
    // The rate prints as a whole number, 44100.4 as 44100. "pcm?" stands both for linear PCM with
    // neither the float nor the signed flag and for another format ID, even with the float flag
    // set.
    const struct {
        AudioStreamDescription format;
        const char* summary;
    } cases[] = {
        {description(D::linearPCM, D::isFloat | D::isPacked, 8, 32, 2), "48000 Hz float 8bpf 32bit ch=2 interleaved"},
        {description(D::linearPCM, D::isFloat | D::isPacked | D::isNonInterleaved, 4, 32, 8, 44100.4),
         "44100 Hz float 4bpf 32bit ch=8 non-interleaved"},
        {description(D::linearPCM, D::isSignedInteger | D::isPacked, 4, 16, 2),
         "48000 Hz int 4bpf 16bit ch=2 interleaved"},
        {description(D::linearPCM, D::isPacked, 6, 24, 2), "48000 Hz pcm? 6bpf 24bit ch=2 interleaved"},
        {description(0x61616320, D::isFloat, 0, 0, 2), "48000 Hz pcm? 0bpf 0bit ch=2 interleaved"},
    };
    for (const auto& c : cases) EXPECT_EQ(AudioStreamFormat::summary(c.format), c.summary);
}

TEST(AudioStreamFormatTest, FramesAndChannelsOfABufferList) {
    using D = AudioStreamDescription;
    const auto interleaved = description(D::linearPCM, D::isFloat, 8, 32, 2);
    const auto split = description(D::linearPCM, D::isFloat | D::isNonInterleaved, 4, 32, 3);
    float data[12] = {};
    // The buffers differ in size: 32 bytes at 4 bytes per frame make 8 frames, the second's 16
    // bytes only 4. The split case expects 8, so the sizes are neither added up nor cut to the
    // shortest.
    AudioBuffer buffers[] = {{2, 32, data}, {1, 16, data + 8}};

    EXPECT_EQ(AudioStreamFormat::frameCount({buffers, 1}, interleaved), 4u);
    EXPECT_EQ(AudioStreamFormat::frameCount({buffers, 2}, split), 8u);
    EXPECT_EQ(AudioStreamFormat::frameCount({buffers, 0}, interleaved), 0u);
    // Zero bytes per frame must give no frames instead of a division by zero.
    EXPECT_EQ(AudioStreamFormat::frameCount({buffers, 1}, description(D::linearPCM, D::isFloat, 0, 32, 2)), 0u);
    // The size claims 4 frames, but without data there are none to fill.
    AudioBuffer empty{2, 32, nullptr};
    EXPECT_EQ(AudioStreamFormat::frameCount({&empty, 1}, interleaved), 0u);

    EXPECT_EQ(AudioStreamFormat::logicalChannelCount({buffers, 2}, interleaved), 2u) << "per frame when interleaved";
    EXPECT_EQ(AudioStreamFormat::logicalChannelCount({buffers, 2}, split), 3u) << "summed over the buffers";
}

} // namespace
} // namespace cadenzio
