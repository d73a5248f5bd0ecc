// A file of many tags costs a decode no more than its sound does: FFmpeg reads
// every tag of a block before the first sample, in time that grows with the
// square of their number (300,000 one-letter tags in a WAV took 40 s at every
// decode), so a block past what real files hold never reaches it. The file
// decodes as it does without the block, and the tags of ordinary blocks still
// reach FFmpeg as they did, but for ID3v2 tags, which never reach it. A block
// FFmpeg inflates first counts with what it inflates to; what FFmpeg would
// inflate or read beyond that is bounded by its largest allocation and by the
// time an opening and a decode may take.
#include "audio/decoding/AudioFileDecoder.hpp"
#include "audio/decoding/ffmpeg/MediaInput.hpp"
#include "audio/support/MediaFixtures.hpp"
#include "core/io/AtomicFile.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

using test::ffmpeg;
using test::TempFolder;

constexpr std::uint64_t mebibyte = 1024 * 1024;

/// The tags FFmpeg read from the file, of the file and of its streams.
int tagsReadByFfmpeg(const std::filesystem::path& file) {
    const media::MediaInput input(file);
    int count = av_dict_count(input.context()->metadata);
    for (unsigned i = 0; i < input.context()->nb_streams; ++i)
        count += av_dict_count(input.context()->streams[i]->metadata);
    return count;
}

std::int64_t statusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field)) return std::stoll(line.substr(field.size())) * 1024;
    }
    throw std::runtime_error("no " + field + " in /proc/self/status");
}

/// The most memory the process held while `work` ran beyond what it held before,
/// in bytes: the peak is started anew at the present size first (Linux: clear_refs 5).
std::int64_t peakMemoryGrowth(const std::function<void()>& work) {
    if (!(std::ofstream("/proc/self/clear_refs") << "5").flush()) throw std::runtime_error("the peak stays");
    const std::int64_t before = statusBytes("VmRSS:");
    work();
    return statusBytes("VmHWM:") - before;
}

/// A stereo tone of `seconds`, encoded into `file` as its extension asks, with the
/// encoder's arguments.
std::filesystem::path toneFile(const std::filesystem::path& file, int seconds, std::vector<std::string> encoding = {}) {
    std::vector<std::string> arguments = {
        "-f", "lavfi", "-i", "aevalsrc=0.5*sin(2*PI*440*t)|0.3*sin(2*PI*660*t):s=44100:d=" + std::to_string(seconds)};
    arguments.insert(arguments.end(), encoding.begin(), encoding.end());
    arguments.push_back(file.string());
    ffmpeg(arguments);
    return file;
}

void expectSameSamples(const PCMBuffer& decoded, const PCMBuffer& expected) {
    ASSERT_EQ(decoded.frames(), expected.frames());
    EXPECT_GT(decoded.frames(), 40000);
    EXPECT_TRUE(std::ranges::equal(decoded.interleavedSamples(), expected.interleavedSamples()));
}

TEST(ManyTagsDecoding, FfmpegIsNeverHandedABlockOfTooManyTagsAndTheSoundStaysTheSame) {
    const TempFolder folder;
    const std::string tone = "aevalsrc=0.5*sin(2*PI*440*t)|0.3*sin(2*PI*660*t):s=44100:d=1";
    const struct {
        const char* name;
        std::vector<std::string> encoding;
        bool ordinaryBlockIsRead = true;
    } formats[] = {
        {"tone.wav", {}},
        {"tone.flac", {}},
        {"tone.mp3", {"-c:a", "libmp3lame", "-id3v2_version", "0"}, false},
        {"tone.m4a", {"-c:a", "aac"}},
        {"tone.aiff", {}, false},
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
        EXPECT_EQ(tagsReadByFfmpeg(few), plainTags + (format.ordinaryBlockIsRead ? 5 : 0))
            << "an ordinary block is read, an ID3v2 tag never";
        EXPECT_EQ(tagsReadByFfmpeg(many), plainTags) << "the block of many tags is passed over";
        const PCMBuffer expected = AudioFileDecoder::decode(plain);
        const PCMBuffer decoded = AudioFileDecoder::decode(many);
        ASSERT_EQ(decoded.frames(), expected.frames());
        EXPECT_GT(decoded.frames(), 40000);
        EXPECT_TRUE(std::ranges::equal(decoded.interleavedSamples(), expected.interleavedSamples()));
    }
}

TEST(ManyTagsDecoding, ACompressedBlockCountsWithWhatItInflatesTo) {
    // 100,000 tags in a compressed movie atom of 806 KB took 199 s at every decode,
    // and a compressed ID3v2 frame of 646 KB made FFmpeg hold 1 GB: it inflates
    // both before the first sample. An ordinary compressed movie is still read; one
    // past the limits is stepped over with what it says of the sound, which leaves
    // such a file no sound to decode. A compressed frame, as any ID3v2 tag, never
    // reaches FFmpeg.
    const TempFolder folder;
    const std::vector<std::string> tone = {"-f", "lavfi", "-i",
                                           "aevalsrc=0.5*sin(2*PI*440*t)|0.3*sin(2*PI*660*t):s=44100:d=1"};
    const auto encoded = [&](const std::string& name, std::vector<std::string> encoding) {
        std::vector<std::string> arguments = tone;
        arguments.insert(arguments.end(), encoding.begin(), encoding.end());
        arguments.push_back((folder / name).string());
        ffmpeg(arguments);
        return folder / name;
    };
    const auto copied = [&](const std::filesystem::path& from, const std::string& name) {
        std::filesystem::copy_file(from, folder / name);
        return folder / name;
    };
    const auto expectSameSound = [](const std::filesystem::path& file, const std::filesystem::path& plain) {
        const PCMBuffer expected = AudioFileDecoder::decode(plain);
        const PCMBuffer decoded = AudioFileDecoder::decode(file);
        ASSERT_EQ(decoded.frames(), expected.frames());
        EXPECT_GT(decoded.frames(), 40000);
        EXPECT_TRUE(std::ranges::equal(decoded.interleavedSamples(), expected.interleavedSamples()));
    };

    const std::filesystem::path movie = encoded("tone.m4a", {"-c:a", "aac"});
    const std::filesystem::path fewInMovie = copied(movie, "few.m4a"), manyInMovie = copied(movie, "many.m4a"),
                                largeMovie = copied(movie, "large.m4a");
    test::addTags(fewInMovie, 5);
    test::addTags(manyInMovie, 5000);
    for (const std::filesystem::path& file : {fewInMovie, manyInMovie}) test::compressMovie(file);
    test::compressMovie(largeMovie, 17 * 1024 * 1024);
    {
        SCOPED_TRACE("compressed movie of a few tags");
        EXPECT_EQ(tagsReadByFfmpeg(fewInMovie), tagsReadByFfmpeg(movie) + 5);
        expectSameSound(fewInMovie, movie);
    }
    for (const std::filesystem::path& refused : {manyInMovie, largeMovie}) {
        SCOPED_TRACE(refused.filename());
        EXPECT_THROW(AudioFileDecoder::decode(refused), FileError);
    }

    const std::filesystem::path song = encoded("tone.mp3", {"-c:a", "libmp3lame", "-id3v2_version", "0"});
    const std::filesystem::path smallFrame = copied(song, "small.mp3"), largeFrame = copied(song, "large.mp3");
    test::addCompressedFrame(smallFrame, 1000);
    test::addCompressedFrame(largeFrame, 20 * 1024 * 1024);
    for (const std::filesystem::path& file : {smallFrame, largeFrame}) {
        SCOPED_TRACE(file.filename());
        EXPECT_EQ(tagsReadByFfmpeg(file), tagsReadByFfmpeg(song));
        expectSameSound(file, song);
    }
}

TEST(ManyTagsDecoding, TagsFfmpegWouldInflateCostADecodeNoMoreThanItsSound) {
    // FFmpeg reads an ID3v2 tag in ways no reader foretells in full, and inflates
    // the frames and movie atoms a file stores compressed before it looks at the
    // sound: an MP3 of 889 KB whose tag it read otherwise than its mask made it hold
    // 850 MB for 22 s, ID3 tags between the frames of an ADTS stream 659 MB for a
    // minute, a compressed movie atom in a protection box 1 GB for 15 s, at every
    // decode. Each decodes as the plain file does, within the memory of a decode,
    // and FFmpeg reads none of their tags.
    const TempFolder folder;
    const std::string readTwoWays = test::id3TagReadTwoWays(200 * mebibyte);
    const std::string compressedTag = test::compressedFrameTag(200 * mebibyte);
    const std::vector<std::string> mp4 = {"-c:a", "aac"};
    const struct {
        const char* name;
        std::vector<std::string> encoding;
        std::function<void(const std::filesystem::path&)> addTags;
    } cases[] = {
        {"tag.mp3",
         {"-c:a", "libmp3lame", "-id3v2_version", "0"},
         [&](const auto& file) { test::addId3Tag(file, readTwoWays); }},
        {"tag.wav", {}, [&](const auto& file) { test::addId3Tag(file, readTwoWays); }},
        {"tag.aiff", {}, [&](const auto& file) { test::addId3Tag(file, readTwoWays); }},
        {"tag.flac", {}, [&](const auto& file) { test::addId3Tag(file, readTwoWays); }},
        // ADTS under the name of an M4A file: FFmpeg tells the container by its bytes.
        {"adts.m4a",
         {"-c:a", "aac", "-f", "adts"},
         [&](const auto& file) {
             test::interleaveId3Tags(file, {compressedTag, compressedTag}, 150);
         }},
        {"sinf.m4a", mp4, [](const auto& file) { test::addCompressedMovieInBoxes(file, {"sinf"}, 200 * mebibyte); }},
        {"schi.m4a", mp4,
         [](const auto& file) {
             test::addCompressedMovieInBoxes(file, {"sinf", "schi"}, 200 * mebibyte);
         }},
        {"wave.m4a", mp4, [](const auto& file) { test::addCompressedMovieInBoxes(file, {"wave"}, 200 * mebibyte); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path plain = toneFile(folder / (std::string("plain-") + c.name), 10, c.encoding);
        const std::filesystem::path tagged = folder / c.name;
        std::filesystem::copy_file(plain, tagged);
        c.addTags(tagged);
        const PCMBuffer expected = AudioFileDecoder::decode(plain);

        std::optional<PCMBuffer> decoded;
        EXPECT_LT(peakMemoryGrowth([&] { decoded = AudioFileDecoder::decode(tagged); }), 100 * 1000 * 1000);
        expectSameSamples(*decoded, expected);
        EXPECT_EQ(tagsReadByFfmpeg(tagged), tagsReadByFfmpeg(plain));
    }
}

TEST(ManyTagsDecoding, AFileWhoseTagsTakeLongerThanItsOpeningOrSoundAllowsIsRefused) {
    // Within the largest allocation a compressed text still takes FFmpeg a while:
    // 16 MiB of text, stored compressed in 16 KB, takes it most of a second to
    // inflate and read. A file that makes FFmpeg spend more than its opening or its
    // sound allows is refused as one that cannot be read, instead of decoding for
    // minutes. Each file holds twenty such tags after each of forty frames of its
    // ten seconds: minutes of work on any processor, many times what the opening
    // (10 s) or the decode (about 2.5 s) allows, so that the file is refused however
    // fast the processor, and only while the budgets hold. FFmpeg reads about the
    // first second while it opens the file: tags after the first frames are met
    // then, tags past the first hundred frames while the sound is decoded.
    const TempFolder folder;
    const std::string tag = test::compressedFrameTag(16 * mebibyte);
    std::string twentyTags;
    for (int i = 0; i < 20; ++i) twentyTags += tag;
    const struct {
        const char* name;
        std::size_t framesBefore;
    } cases[] = {{"opening", 0}, {"decode", 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = toneFile(folder / (std::string(c.name) + ".aac"), 10, {"-c:a", "aac"});
        test::interleaveId3Tags(file, std::vector<std::string>(40, twentyTags), 1, c.framesBefore);
        EXPECT_THROW(AudioFileDecoder::decode(file), FileError);
    }
}

TEST(ManyTagsDecoding, WhatFfmpegGathersOfTagsWhileReadingIsLetGo) {
    // FFmpeg keeps the tags of each ID3v2 tag between ADTS frames beside those
    // before: over a long stream they would pile up without bound.
    const TempFolder folder;
    const std::filesystem::path file = toneFile(folder / "tags.aac", 10, {"-c:a", "aac"});
    std::vector<std::string> tags;
    for (int i = 0; i < 20; ++i) tags.push_back(test::compressedFrameTag(1000, "K" + std::to_string(i)));
    test::interleaveId3Tags(file, tags, 10);
    media::MediaInput input(file);
    media::PacketPtr packet(av_packet_alloc());
    int packets = 0, mostTagsHeld = 0;
    while (input.read(packet.get())) {
        ++packets;
        mostTagsHeld = std::max(mostTagsHeld, av_dict_count(input.context()->metadata));
    }
    EXPECT_GT(packets, 400);
    EXPECT_EQ(mostTagsHeld, 0);
}

} // namespace
} // namespace cadenzio
