// A file of many tags costs a decode no more than its sound does: FFmpeg reads
// every tag of a block before the first sample, in time that grows with the
// square of their number (300,000 one-letter tags in a WAV took 40 s at every
// decode), so a block past what real files hold never reaches it. The file
// decodes as it does without the block, and the tags of ordinary blocks still
// reach FFmpeg as they did.
#include "audio/decoding/AudioFileDecoder.hpp"
#include "audio/decoding/ffmpeg/MediaInput.hpp"
#include "audio/support/MediaFixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

using test::ffmpeg;
using test::TempFolder;

/// The tags FFmpeg read from the file, of the file and of its streams.
int tagsReadByFfmpeg(const std::filesystem::path& file) {
    const media::MediaInput input(file);
    int count = av_dict_count(input.context()->metadata);
    for (unsigned i = 0; i < input.context()->nb_streams; ++i)
        count += av_dict_count(input.context()->streams[i]->metadata);
    return count;
}

TEST(ManyTagsDecoding, FfmpegIsNeverHandedABlockOfTooManyTagsAndTheSoundStaysTheSame) {
    const TempFolder folder;
    const std::string tone = "aevalsrc=0.5*sin(2*PI*440*t)|0.3*sin(2*PI*660*t):s=44100:d=1";
    const struct {
        const char* name;
        std::vector<std::string> encoding;
    } formats[] = {
        {"tone.wav", {}},
        {"tone.flac", {}},
        {"tone.mp3", {"-c:a", "libmp3lame", "-id3v2_version", "0"}},
        {"tone.m4a", {"-c:a", "aac"}},
        {"tone.aiff", {}},
        {"tone.caf", {}},
        {"tone.aac", {"-c:a", "aac"}},
        {"tone.w64", {}},
    };
    for (const auto& format : formats) {
        SCOPED_TRACE(format.name);
        const std::filesystem::path plain = folder / format.name;
        std::vector<std::string> arguments = {"-f", "lavfi", "-i", tone};
        arguments.insert(arguments.end(), format.encoding.begin(), format.encoding.end());
        arguments.push_back(plain.string());
        ffmpeg(arguments);
        const auto tagged = [&](const std::string& name, std::size_t count) {
            const std::filesystem::path file = folder / (name + plain.extension().string());
            std::filesystem::copy_file(plain, file);
            test::addTags(file, count);
            return file;
        };
        const std::filesystem::path few = tagged("few", 5), many = tagged("many", 5000);

        const int plainTags = tagsReadByFfmpeg(plain);
        EXPECT_EQ(tagsReadByFfmpeg(few), plainTags + 5) << "an ordinary block is read";
        EXPECT_EQ(tagsReadByFfmpeg(many), plainTags) << "the block of many tags is passed over";
        const PCMBuffer expected = AudioFileDecoder::decode(plain);
        const PCMBuffer decoded = AudioFileDecoder::decode(many);
        ASSERT_EQ(decoded.frames(), expected.frames());
        EXPECT_GT(decoded.frames(), 40000);
        EXPECT_TRUE(std::ranges::equal(decoded.interleavedSamples(), expected.interleavedSamples()));
    }
}

} // namespace
} // namespace cadenzio
