// Reading a show's media files to their ends: files that play, files that are
// missing, and files that are damaged in the ways copies get damaged (cut short,
// overwritten, not media at all), and a reading that is stopped.
#include "audio/preflight/PreflightFileReader.hpp"
#include "audio/support/MediaFixtures.hpp"
#include "audio/support/WavFile.hpp"
#include "support/CollidingStringKeys.hpp"

#include <gtest/gtest.h>

#include <cstdio>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using test::ffmpeg;
using test::readBytes;
using test::writeBytes;

/// A Standard MIDI File with one note.
const std::string oneNoteMIDI = std::string("MThd\0\0\0\6\0\0\0\1\0\x60", 14) +
                                std::string("MTrk\0\0\0\x0c\0\x90\x3c\x40\x60\x80\x3c\0\0\xff\x2f\0", 20);

/// A 16-bit stereo WAV file without samples.
const std::string emptyWav = std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\1\0\2\0\x80\xbb\0\0\0\xee\2\0\4\0\x10\0data"
                                         "\0\0\0\0",
                                         44);

PreflightFile fileOf(const std::string& path, TrackKind kind) {
    return {Uuid::random(), Uuid::random(), path, kind, path};
}

/// The first `share` of a file's bytes, as a copy that was cut short.
void cutShort(const fs::path& from, const fs::path& to, double share) {
    const std::string bytes = readBytes(from);
    writeBytes(to, bytes.substr(0, static_cast<std::size_t>(static_cast<double>(bytes.size()) * share)));
}

/// Overwrites bytes in the middle of a file, as a bad sector or a broken copy would.
void overwriteMiddle(const fs::path& from, const fs::path& to) {
    std::string bytes = readBytes(from);
    for (std::size_t i = bytes.size() / 3; i < bytes.size() / 3 + 4000; ++i) bytes[i] = static_cast<char>(i * 7);
    writeBytes(to, bytes);
}

class PreflightFileReaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new test::TempFolder;
        const fs::path media = *folder_ / "media";
        fs::create_directories(media / "folder.wav");
        const auto make = [&](const std::vector<std::string>& input, const std::string& name) {
            std::vector<std::string> arguments = input;
            arguments.push_back((media / name).string());
            ffmpeg(arguments);
        };
        const std::vector<std::string> noise = {"-f", "lavfi", "-i", "anoisesrc=d=3:a=0.3:r=44100", "-ac", "2"};
        testing::writeFloatWav(media / "song.wav", 48000, 2, testing::noiseSamples(2, 48000, 2, 0.3f, 1));
        make(noise, "song.flac");
        make(noise, "song.aiff");
        std::vector<std::string> mp3 = noise;
        mp3.insert(mp3.end(), {"-c:a", "libmp3lame", "-b:a", "128k"});
        make(mp3, "song.mp3");
        fs::copy_file(test::mediaFixture("aac-stereo.mp4"), media / "film.mp4");
        fs::copy_file(test::mediaFixture("video-only.mov"), media / "silent.mov");
        fs::copy_file(test::mediaFixture("encrypted.mp4"), media / "encrypted.mp4");
        writeBytes(media / "lights.mid", oneNoteMIDI);

        cutShort(media / "song.wav", media / "cut.wav", 0.5);
        cutShort(media / "song.aiff", media / "cut.aiff", 0.5);
        cutShort(media / "song.flac", media / "cut.flac", 0.5);
        cutShort(media / "song.mp3", media / "cut.mp3", 0.5);
        cutShort(media / "film.mp4", media / "cut.mp4", 0.7);
        overwriteMiddle(media / "song.mp3", media / "overwritten.mp3");
        overwriteMiddle(media / "song.flac", media / "overwritten.flac");
        writeBytes(media / "empty.wav", emptyWav);
        writeBytes(media / "text.wav", "This is a text file, not a recording.\n");
        writeBytes(media / "broken.mid", oneNoteMIDI.substr(0, 20));
        // Outside the media folder: a path that leads here is never read.
        fs::copy_file(media / "song.wav", *folder_ / "outside.wav");
    }
    static void TearDownTestSuite() { delete folder_; }

    static fs::path media() { return *folder_ / "media"; }

    static test::TempFolder* folder_;
};

test::TempFolder* PreflightFileReaderTest::folder_ = nullptr;

TEST_F(PreflightFileReaderTest, TellsPlayableMissingAndDamagedFiles) {
    struct Case {
        std::string path;
        TrackKind kind;
        PreflightFileStatus status;
    };
    using S = PreflightFileStatus;
    const std::vector<Case> cases{
        {"song.wav", TrackKind::audioStereo, S::ok},
        {"song.flac", TrackKind::audioStereo, S::ok},
        {"song.aiff", TrackKind::audioMono, S::ok},
        {"song.mp3", TrackKind::audioStereo, S::ok},
        {"film.mp4", TrackKind::video, S::ok},
        {"silent.mov", TrackKind::video, S::ok},
        {"lights.mid", TrackKind::midi, S::ok},
        {"gone.wav", TrackKind::audioStereo, S::missing},
        {"../outside.wav", TrackKind::audioStereo, S::missing},
        {"/etc/hostname", TrackKind::audioStereo, S::missing},
        {"folder.wav", TrackKind::audioStereo, S::unreadable},
        {"cut.wav", TrackKind::audioStereo, S::unreadable},
        {"cut.aiff", TrackKind::audioStereo, S::unreadable},
        {"cut.flac", TrackKind::audioStereo, S::unreadable},
        {"cut.mp3", TrackKind::audioStereo, S::unreadable},
        {"cut.mp4", TrackKind::video, S::unreadable},
        {"overwritten.mp3", TrackKind::audioStereo, S::unreadable},
        {"overwritten.flac", TrackKind::audioStereo, S::unreadable},
        {"empty.wav", TrackKind::audioStereo, S::unreadable},
        {"text.wav", TrackKind::audioStereo, S::unreadable},
        {"encrypted.mp4", TrackKind::video, S::unreadable},
        {"broken.mid", TrackKind::midi, S::unreadable},
        {"song.wav", TrackKind::midi, S::unreadable},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreflightFileReader::read(fileOf(c.path, c.kind), media()), c.status) << c.path;
}

TEST_F(PreflightFileReaderTest, ReadsAllInOrderAndStopsWithoutStatusForTheRest) {
    const std::vector<PreflightFile> files{fileOf("song.wav", TrackKind::audioStereo),
                                           fileOf("gone.wav", TrackKind::audioStereo),
                                           fileOf("song.flac", TrackKind::audioStereo)};
    std::vector<std::string> seen;
    const auto all = PreflightFileReader::readAll(
        files, media(), {}, [&](std::int64_t done, std::int64_t total, const PreflightFile& f) {
            seen.push_back(std::to_string(done) + "/" + std::to_string(total) + " " + f.relativePath);
        });
    EXPECT_FALSE(all.stopped);
    EXPECT_EQ(seen, (std::vector<std::string>{"0/3 song.wav", "1/3 gone.wav", "2/3 song.flac"}));
    EXPECT_EQ(all.fileStatus, (PreflightChecker::FileStatusTable{{files[0].trackID, PreflightFileStatus::ok},
                                                                 {files[1].trackID, PreflightFileStatus::missing},
                                                                 {files[2].trackID, PreflightFileStatus::ok}}));

    // Stopped before the second file: only the first has a verdict.
    std::stop_source source;
    const auto stopped = PreflightFileReader::readAll(files, media(), source.get_token(),
                                                      [&](std::int64_t done, std::int64_t, const PreflightFile&) {
                                                          if (done == 1) source.request_stop();
                                                      });
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.fileStatus, (PreflightChecker::FileStatusTable{{files[0].trackID, PreflightFileStatus::ok}}));
    EXPECT_EQ(PreflightFileReader::read(files[0], media(), source.get_token()), std::nullopt);
}

TEST_F(PreflightFileReaderTest, PathsThatHashAlikeEachGetTheirStatus) {
    // A show file chooses its media paths: behind the reader's "midi/" and three
    // more characters, which fill the first eight bytes, these all hash alike in
    // the standard library's string hash. Looked up in a hash table, reading them
    // took minutes; the reader's benchmark times it.
    std::vector<PreflightFile> files;
    for (const std::string& name : testing::keysOfOneStringHash(100'000))
        files.push_back(fileOf("mid" + name, TrackKind::midi));
    const auto all = PreflightFileReader::readAll(files, media());
    EXPECT_FALSE(all.stopped);
    ASSERT_EQ(all.fileStatus.size(), files.size());
    for (const PreflightFile& file : files) ASSERT_EQ(all.fileStatus.at(file.trackID), PreflightFileStatus::missing);
}

} // namespace
} // namespace cadenzio
