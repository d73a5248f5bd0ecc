/*
 * Runs the extractor on fixtures and on files made on the spot, then judges the result by decoding
 * it again, comparing packet checksums and reading the WAV header. AAC and Apple Lossless sound
 * must come out as the same packets in an .m4a file, the other sound tried here as 32-bit float
 * WAV. Where an extraction must fail, the tests also look at what it leaves in the target folder.
 * The tests of free space need a small disk of their own and are skipped where it cannot be
 * mounted.
 */
#include "audio/decoding/VideoAudioExtractor.hpp"

#include "audio/decoding/AudioFileDecoder.hpp"
#include "audio/decoding/SoundTooLongError.hpp"
#include "audio/decoding/VideoContainerAudioDecoder.hpp"
#include "audio/decoding/ffmpeg/AudioStreamReader.hpp"
#include "audio/support/HeldSoundLimit.hpp"
#include "audio/support/MediaFixtures.hpp"
#include "core/io/AtomicFile.hpp"
#include "core/io/NotEnoughSpaceError.hpp"
#include "support/SmallDisk.hpp"
#include "support/WaitFor.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <sstream>
#include <thread>

namespace cadenzio {
namespace {

using Probe = VideoAudioExtractor::Probe;
using ExtractError = VideoAudioExtractor::ExtractError;

TEST(VideoAudioExtractorTest, ProbeTellsWhatAFileOffers) {
    test::TempFolder folder;
    test::runTool({"sox", "-n", "-r", "44100", (folder / "tone.wav").string(), "synth", "0.1", "sine", "440"});
    // Missing sound has two answers: the .mov without any is noAudio, the .avi without any is
    // unsupported. The last path is never created, so a file that cannot be opened must give an
    // answer too, not an exception.
    const struct {
        std::filesystem::path file;
        Probe expected;
    } cases[] = {
        {test::mediaFixture("aac-stereo.mp4"), Probe::extractable},
        {test::mediaFixture("ac3-51.mp4"), Probe::extractable},
        {test::mediaFixture("alac-stereo.mov"), Probe::extractable},
        {test::mediaFixture("aac-mono.m4a"), Probe::extractable},
        {folder / "tone.wav", Probe::extractable},
        {test::mediaFixture("video-only.mov"), Probe::noAudio},
        {test::mediaFixture("video-only.avi"), Probe::unsupported},
        {test::mediaFixture("encrypted.mp4"), Probe::protectedContent},
        {test::mediaFixture("not-media.mp4"), Probe::unsupported},
        {folder / "missing.mp4", Probe::unsupported},
    };
    for (const auto& c : cases) EXPECT_EQ(VideoAudioExtractor::probe(c.file), c.expected) << c.file.filename();
}

// (size, checksum) of every sound packet, from ffmpeg's own stream copy.
std::vector<std::string> packetChecksums(const std::filesystem::path& file, const std::filesystem::path& listing) {
    // Copying keeps the packets encoded, so equal checksums mean equal encoded bytes, not merely
    // the same sound. The map takes the first sound stream alone and leaves the pictures out.
    test::ffmpeg({"-i", file.string(), "-map", "0:a:0", "-c", "copy", "-f", "framemd5", listing.string()});
    std::istringstream lines(test::readBytes(listing));
    std::vector<std::string> packets;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        // The last two columns are cut out from the right: "0, 1024, 1024, 1024, 371, ab12" leaves
        // " 371, ab12". The times before them are dropped, since two containers may count the same
        // packet in different units.
        const auto hash = line.rfind(',');
        const auto size = line.rfind(',', hash - 1);
        packets.push_back(line.substr(size + 1));
    }
    return packets;
}

// Stays all zeros when no format chunk is found, which matches none of the formats the tests
// expect.
struct WavFormat {
    int tag = 0; // 3: IEEE float, also as the sub-format of an extensible header
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
};

WavFormat readWavFormat(const std::string& bytes) {
    const auto u16 = [&](std::size_t at) {
        // A plain char may be signed: without the cast a byte such as 0x80 would turn negative and
        // its sign bits would spoil the OR. The low byte comes first, so 80 BB reads as 0xBB80,
        // which is 48000.
        return int(std::uint8_t(bytes[at])) | int(std::uint8_t(bytes[at + 1])) << 8;
    };
    const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 4), "WAVE");
    // Chunks begin after the 12 bytes of "RIFF", size and "WAVE". Each step passes the 8-byte
    // chunk header and the body: a 16-byte chunk at 12 leads to the next at 36. The bound keeps
    // the reading of a chunk header inside the bytes.
    for (std::size_t at = 12; at + 8 <= bytes.size(); at += 8 + static_cast<std::size_t>(u32(at + 4))) {
        if (bytes.substr(at, 4) != "fmt ") continue;
        const std::size_t body = at + 8;
        const int tag = u16(body);
        // An extensible header has 0xFFFE as its tag; the real one is in the first two bytes of
        // the sub-format, 24 bytes into the body.
        return {tag == 0xFFFE ? u16(body + 24) : tag, u16(body + 2), u32(body + 4), u16(body + 14)};
    }
    ADD_FAILURE() << "no format chunk";
    return {};
}

TEST(VideoAudioExtractorTest, AacAndAppleLosslessAreCopiedUnchanged) {
    test::TempFolder folder;
    for (const char* name : {"aac-stereo.mp4", "alac-stereo.mov", "aac-mono.m4a"}) {
        const auto& video = test::mediaFixture(name);
        // The test makes neither of the two nested folders, so the extraction has to. Every pass
        // uses the same name, so the later ones also write over the file before.
        const auto written = VideoAudioExtractor::extract(video, folder / "media" / "sound", "Song 1");
        EXPECT_EQ(written, folder / "media" / "sound" / "Song 1.m4a") << name;
        EXPECT_EQ(packetChecksums(written, folder / "copy.md5"), packetChecksums(video, folder / "source.md5")) << name;
        // Equal packets say nothing of how much a player trims at either end, which the container
        // states; only decoding both files shows it.
        const PCMBuffer source = AudioFileDecoder::decode(video), copy = AudioFileDecoder::decode(written);
        EXPECT_EQ(copy.frames(), source.frames()) << name << ": the same start and end trimming";
        EXPECT_TRUE(std::equal(copy.interleavedSamples().begin(), copy.interleavedSamples().end(),
                               source.interleavedSamples().begin(), source.interleavedSamples().end()))
            << name;
    }
}

TEST(VideoAudioExtractorTest, TheSoundOfAVideoEndsAtTheContainersLength) {
    test::TempFolder folder;
    // Four seconds of H.264 and AAC: the encoder primes and pads the sound.
    const auto video = folder / "clip.mp4";
    test::ffmpeg({"-f", "lavfi", "-i", "color=c=gray:s=32x32:r=25:d=4", "-f", "lavfi", "-i", "sine=f=440:r=48000:d=4",
                  "-c:v", "libx264", "-c:a", "aac", "-shortest", video.string()});
    const auto written = VideoAudioExtractor::extract(video, folder / "media", "clip");
    ASSERT_EQ(written.extension(), ".m4a");
    // 4 s at 48000 Hz are 192000 frames, or 187.5 AAC packets of 1024. Whole packets cannot give
    // this number: 188 of them hold 192512 frames even before any priming, so the count is right
    // only when the end is trimmed.
    EXPECT_EQ(AudioFileDecoder::decode(written).frames(), 192000) << "the copy";
    EXPECT_EQ(AudioFileDecoder::decode(video).frames(), 192000) << "the video";
    const std::optional<PCMBuffer> sound = VideoContainerAudioDecoder::decode(video, 48000);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->frames(), 192000) << "decoded straight from the video";
}

TEST(VideoAudioExtractorTest, OtherSoundBecomesFloatWavOfAtMostTwoChannels) {
    test::TempFolder folder;
    const struct {
        const char* video;
        int channels;
        int sampleRate;
    } cases[] = {{"ac3-51.mp4", 2, 48000}, {"aac-6ch.mp4", 2, 48000}, {"mp3-mono.mp4", 1, 44100}};
    for (const auto& c : cases) {
        const auto written = VideoAudioExtractor::extract(test::mediaFixture(c.video), folder.path(), c.video);
        // The extension is added to the base name, not put in place of one: "ac3-51.mp4" becomes
        // "ac3-51.mp4.wav".
        EXPECT_EQ(written, folder / (std::string(c.video) + ".wav"));
        const WavFormat format = readWavFormat(test::readBytes(written));
        EXPECT_EQ(format.tag, 3) << c.video;
        EXPECT_EQ(format.bits, 32) << c.video;
        EXPECT_EQ(format.channels, c.channels) << c.video;
        EXPECT_EQ(format.sampleRate, c.sampleRate) << c.video;
        const PCMBuffer sound = AudioFileDecoder::decode(written);
        // The tolerance of 0.05 s, 2400 frames at 48000 Hz, leaves room for what a lossy codec
        // adds at the ends.
        EXPECT_NEAR(static_cast<double>(sound.frames()) / c.sampleRate, 0.5, 0.05) << c.video;
        float peak = 0;
        for (float s : sound.interleavedSamples()) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.2f) << c.video << " is not silent";
    }
}

TEST(VideoAudioExtractorTest, AnExistingFileOfThatNameIsReplaced) {
    test::TempFolder folder;
    // This text is no sound, so decoding the returned file could not succeed if the old content
    // were still in it.
    test::writeBytes(folder / "take.wav", "old content");
    const auto written = VideoAudioExtractor::extract(test::mediaFixture("ac3-51.mp4"), folder.path(), "take");
    EXPECT_EQ(AudioFileDecoder::decode(written).channelCount(), 2);
}

TEST(VideoAudioExtractorTest, SourcesWithoutReadableSoundAreUnreadable) {
    test::TempFolder folder;
    for (const char* name : {"video-only.mov", "not-media.mp4"}) {
        try {
            VideoAudioExtractor::extract(test::mediaFixture(name), folder.path(), "out");
            ADD_FAILURE() << name << " was extracted";
        } catch (const ExtractError& error) {
            EXPECT_EQ(error.code(), ExtractError::Code::unreadable) << name;
            EXPECT_STREQ(error.what(), "The sound of the video cannot be read.");
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "nothing is left behind";
}

TEST(VideoAudioExtractorTest, ABaseNameCannotLeaveTheFolder) {
    test::TempFolder folder;
    // Taken as a path from "in", the first name would end up as escape.m4a in the folder above,
    // which is what the last check looks for.
    for (const char* name : {"../escape", "a/b", ""}) {
        EXPECT_THROW(VideoAudioExtractor::extract(test::mediaFixture("aac-stereo.mp4"), folder / "in", name),
                     ExtractError)
            << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "escape.m4a"));
}

TEST(VideoAudioExtractorTest, SoundASongCouldNotHoldIsNeverWrittenOut) {
    // Stated as twenty hours: refused before anything is written. Stated as one
    // second but four long: written only as far as a song may hold, then removed.
    test::TempFolder folder;
    const std::filesystem::path source = folder / "sound.flac";
    test::ffmpeg({"-f", "lavfi", "-i", "sine=f=440:r=48000:d=4", "-ac", "2", "-c:a", "flac", source.string()});
    const auto limit = test::HeldSoundLimit::ofStereoSeconds(2);
    // Twenty hours are 3,456,000,000 frames, more than a signed 32-bit int holds, hence the ull.
    for (const std::uint64_t stated : {20ull * 3600 * 48000, 48000ull}) {
        SCOPED_TRACE(stated);
        test::stateFlacLength(source, stated);
        try {
            VideoAudioExtractor::extract(source, folder / "out", "take");
            ADD_FAILURE() << "written out";
        } catch (const SoundTooLongError& error) {
            // The error carries a length only when the stated one was the reason to refuse. With
            // one second stated, the limit is met while writing, and no stated length explains it.
            EXPECT_EQ(error.statedSeconds().has_value(), stated != 48000);
        }
        // A missing path makes is_empty throw, so the folder itself has to exist even after the
        // refusal.
        EXPECT_TRUE(std::filesystem::is_empty(folder / "out")) << "nothing is left behind";
    }
}

TEST(VideoAudioExtractorTest, TwoSoundsWrittenOutAtOnceNeverCountOnTheSameFreeSpace) {
    // Each sound (21 MB) fits beside the disk's reserve alone, not both. The second
    // is judged once the first has begun its file, that is while it is written.
    test::TempFolder folder;
    // Declared after the folder, the disk is destroyed before it, while the path it lies on still
    // exists.
    testing::SmallDisk disk(folder / "disk", 32 << 20);
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    // A twentieth of 32 MiB is about 1.7 MB: with one sound that makes 23 MB of the 33.5 MB, while
    // two sounds alone would need 42 MB.
    const std::uint64_t reserve = std::filesystem::space(disk.path()).capacity / 20;
    const auto first = test::writeSilentVideo(folder / "First.mp4", 55),
               second = test::writeSilentVideo(folder / "Second.mp4", 55);

    std::atomic<bool> firstDone{false};
    std::exception_ptr firstFailure;
    std::thread writing([&] {
        try {
            VideoAudioExtractor::extract(first, disk / "first", "First");
        } catch (...) {
            // An exception leaving the thread's function would end the whole process. It is kept
            // here and read only after the join, so it needs no lock.
            firstFailure = std::current_exception();
        }
        // Set after a failure too, so that the wait below ends at once instead of lasting its full
        // 60 seconds.
        firstDone = true;
    });
    EXPECT_TRUE(testing::waitFor([&] { return firstDone || std::filesystem::exists(disk / "first" / "First.wav"); },
                                 std::chrono::seconds(60)));
    // An ASSERT would return from the test on failure and destroy a thread not yet joined, which
    // ends the process.
    EXPECT_THROW(VideoAudioExtractor::extract(second, disk / "second", "Second"), NotEnoughSpaceError);
    writing.join();

    EXPECT_FALSE(firstFailure) << "the first sound is written whole";
    EXPECT_TRUE(std::filesystem::exists(disk / "first" / "First.wav"));
    EXPECT_FALSE(std::filesystem::exists(disk / "second" / "Second.wav"));
    EXPECT_GE(disk.available(), reserve);
}

TEST(VideoAudioExtractorTest, ADiskThatTellsNoSizeIsNotJudged) {
    // A tmpfs of size 0 has no limit and reports no blocks at all, as a FUSE file
    // system without statfs does.
    test::TempFolder folder;
    testing::SmallDisk disk(folder / "disk", 0);
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    // One video of each kind: the first sound is copied, the second is converted to WAV, and
    // neither may be refused for a capacity of 0.
    for (const char* video : {"aac-stereo.mp4", "ac3-51.mp4"}) {
        SCOPED_TRACE(video);
        ASSERT_EQ(std::filesystem::space(disk.path()).capacity, 0u);
        const auto written = VideoAudioExtractor::extract(test::mediaFixture(video), disk.path(), video);
        EXPECT_GT(std::filesystem::file_size(written), 0u);
    }
}

TEST(VideoAudioExtractorTest, ACopiedSoundIsJudgedByItsOwnSizeNotTheVideos) {
    // Two seconds of AAC beside 31 MB of pictures, and three beside 13 MB of
    // pictures in a fragmented MP4 (as cameras write them, so that a crash loses
    // little), whose header counts no packets: its index cannot tell whether it
    // lists them all. Into a disk of 8 MB.
    const struct {
        const char* name;
        std::string pictures;
        std::vector<std::string> options;
        // Whether the reader is expected to give a packet count from the file's index.
        bool indexed;
    } cases[] = {
        {"clip.mov", "testsrc=s=640x480:r=25:d=2", {"-c:v", "rawvideo", "-pix_fmt", "uyvy422"}, true},
        {"camera.mp4",
         "testsrc=s=640x480:r=25:d=3,noise=alls=100:allf=t+u",
         {"-c:v", "mpeg4", "-q:v", "1", "-g", "25", "-movflags", "frag_keyframe+empty_moov"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        testing::SmallDisk disk(folder / "disk", 8 << 20);
        if (!disk.mounted()) GTEST_SKIP() << disk.why();
        const auto video = folder / c.name;
        std::vector<std::string> arguments = {"-f", "lavfi", "-i", c.pictures,
                                              "-f", "lavfi", "-i", "sine=f=440:r=48000:d=3"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.insert(arguments.end(), {"-c:a", "aac", "-shortest", video.string()});
        test::ffmpeg(arguments);
        // 12 MiB is more than the whole 8 MiB disk, so a judgement by the video's size would
        // refuse both cases.
        ASSERT_GT(std::filesystem::file_size(video), std::uint64_t{12} << 20);
        // Makes sure that the two files really differ as meant; otherwise both could pass by the
        // same way of estimating the size.
        ASSERT_EQ(media::AudioStreamReader(video).indexedPackets().has_value(), c.indexed);
        const auto written = VideoAudioExtractor::extract(video, disk.path(), "clip");
        EXPECT_EQ(written.extension(), ".m4a");
        // The listings go into the folder beside the disk and take none of its space.
        EXPECT_EQ(packetChecksums(written, folder / "copy.md5"), packetChecksums(video, folder / "source.md5"));
    }
}

} // namespace
} // namespace cadenzio
