/*
 * Checks the decoder for the sound of video containers, with AudioFileDecoder as its reference.
 * Where no rate change is needed, the two must agree sample for sample on the channels that are
 * kept. The other cases cover the resulting rate and length, files that give no sound, and a stop
 * requested before decoding begins.
 */
#include "audio/decoding/VideoContainerAudioDecoder.hpp"

#include "audio/decoding/AudioFileDecoder.hpp"
#include "audio/decoding/DecodeStopped.hpp"
#include "audio/support/MediaFixtures.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

TEST(VideoContainerAudioDecoderTest, GivesTwoChannelsAtTheTargetRate) {
    const struct {
        const char* file;
        double target;
        double rate;
    } cases[] = {
        {"aac-mono.m4a", 48000, 48000},
        {"aac-stereo.mp4", 48000, 48000},
        {"ac3-51.mp4", 44100, 44100},
        // Not a rate a converter takes; within 0.5 Hz of the source it is kept as it is.
        {"aac-mono.m4a", 44100.4, 44100},
    };
    for (const auto& c : cases) {
        const auto sound = VideoContainerAudioDecoder::decode(test::mediaFixture(c.file), c.target);
        ASSERT_TRUE(sound) << c.file;
        EXPECT_EQ(sound->channelCount(), 2) << c.file;
        EXPECT_EQ(sound->sampleRate(), c.rate) << c.file << " at " << c.target;
        // Frames over rate is the length in seconds, so a result labelled with the new rate but
        // not converted to it would fail. At 48000 Hz, 22800 to 26400 frames pass.
        EXPECT_NEAR(static_cast<double>(sound->frames()) / c.rate, 0.5, 0.05) << c.file;
    }
}

TEST(VideoContainerAudioDecoderTest, MonoIsDoubledAndChannelsPastTheSecondAreDropped) {
    const auto mono = VideoContainerAudioDecoder::decode(test::mediaFixture("aac-mono.m4a"), 44100);
    ASSERT_TRUE(mono);
    // Decoded without a target rate. The exact comparison below works only because 44100 is the
    // fixture's own rate; any other target would bring in a converter and change the samples.
    const PCMBuffer source = AudioFileDecoder::decode(test::mediaFixture("aac-mono.m4a"));
    ASSERT_EQ(mono->frames(), source.frames());
    for (std::int64_t f = 0; f < source.frames(); ++f) {
        ASSERT_EQ(mono->frame(f, 0), source.frame(f, 0));
        ASSERT_EQ(mono->frame(f, 1), source.frame(f, 0));
    }

    const auto surround = VideoContainerAudioDecoder::decode(test::mediaFixture("ac3-51.mp4"), 48000);
    const PCMBuffer six = AudioFileDecoder::decode(test::mediaFixture("ac3-51.mp4"));
    ASSERT_TRUE(surround);
    // Without six channels in the source, the loop below would not show that any are dropped.
    ASSERT_EQ(six.channelCount(), 6);
    ASSERT_EQ(surround->frames(), six.frames());
    for (std::int64_t f = 0; f < six.frames(); ++f) {
        ASSERT_EQ(surround->frame(f, 0), six.frame(f, 0));
        ASSERT_EQ(surround->frame(f, 1), six.frame(f, 1));
    }
}

TEST(VideoContainerAudioDecoderTest, NoReadableSoundGivesNone) {
    for (const char* name : {"video-only.mov", "not-media.mp4"}) {
        // A file without usable sound has to give an empty result; an exception would fail this
        // test too.
        EXPECT_FALSE(VideoContainerAudioDecoder::decode(test::mediaFixture(name), 48000)) << name;
    }
}

TEST(VideoContainerAudioDecoderTest, AStopRequestedEndsEitherDecoderWithDecodeStoppedNotWithAResult) {
    // Neither gives a part of the sound, nor takes the stop for a file it cannot read.
    std::stop_source stop;
    // Requested before any decoding, so the outcome does not depend on timing.
    stop.request_stop();
    for (const char* name : {"aac-mono.m4a", "aac-stereo.mp4", "ac3-51.mp4", "mp3-mono.mp4", "alac-stereo.mov"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path& file = test::mediaFixture(name);
        EXPECT_THROW(AudioFileDecoder::decode(file, 48000, stop.get_token()), DecodeStopped);
        EXPECT_THROW(VideoContainerAudioDecoder::decode(file, 48000, stop.get_token()), DecodeStopped);
        // The same file with a token that is never stopped: this shows that the exceptions above
        // come from the stop and not from the file.
        EXPECT_NO_THROW(AudioFileDecoder::decode(file, 48000, std::stop_source().get_token()));
    }
}

} // namespace
} // namespace cadenzio
