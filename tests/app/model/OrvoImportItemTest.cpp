// What an offered file turns out to be, told by its contents: audio files that
// open, videos whose sound can be taken, playlist files, and the reason for
// every file that cannot be added.
#include "app/model/OrvoImportItem.hpp"
#include "app/model/support/ImportFixtures.hpp"
#include "app/model/support/WithoutOverridingPermissions.hpp"
#include "audio/support/MediaFixtures.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <ostream>

namespace cadenzio {

void PrintTo(const OrvoImportItem::Kind& kind, std::ostream* out) {
    static constexpr const char* cases[] = {"rejected", "audio", "video", "playlist"};
    *out << cases[static_cast<int>(kind.value)];
    if (!kind.reason.empty()) *out << " (" << kind.reason << ")";
}

namespace {

namespace fs = std::filesystem;
using Kind = OrvoImportItem::Kind;
using testing::ScratchFolder;

TEST(OrvoImportItem, EverySortOfOfferedFileIsToldByItsContents) {
    ScratchFolder folder;
    const testing::MixedDrop drop = testing::writeMixedDrop(folder.path());
    const fs::path videoWithSound = testing::writeVideo(folder / "Clip.mp4", 1, true);
    const fs::path textAsSong = folder / "Fake.mp3";
    testing::writeFile(textAsSong, "not a song at all, only words\n");
    const fs::path textAsVideo = folder / "Fake.MOV";
    testing::writeFile(textAsVideo, "not a video either\n");
    const fs::path show = testing::writeShowPackage(folder / "Tour.cadenziopkg");
    const fs::path showNamedAsSong = testing::writeShowPackage(folder / "Tour.wav");

    const Kind cannotAdd = Kind::rejected("not an audio or video file");
    const Kind convert = Kind::rejected("this video format is not supported – convert it to MP4");
    const struct {
        fs::path file;
        Kind kind;
    } cases[] = {
        {drop.wav, Kind::audio()},
        {drop.flac, Kind::audio()},
        {drop.mp3, Kind::audio()},
        {drop.m4a, Kind::audio()},
        {videoWithSound, Kind::video()},
        {drop.mp4WithoutSound, Kind::rejected("the video has no sound")},
        {test::mediaFixture("encrypted.mp4"), Kind::rejected("the video is protected against copying")},
        // The system reads no Matroska: its sound cannot be taken, whatever it holds.
        {drop.mkvWithSound, convert},
        {textAsVideo, convert},
        {drop.text, cannotAdd},
        {textAsSong, cannotAdd},
        // A file that cannot be read says why.
        {drop.empty, Kind::rejected("the file is empty")},
        {drop.folder, cannotAdd},
        {folder / "Gone.mp3", Kind::rejected("No such file or directory")},
        {drop.playlist, Kind::playlist()},
        // The package is told by its first bytes, not by its name.
        {show, Kind::rejected("this is a Cadenzio Marovenda show – open it in Cadenzio Marovenda")},
        {showNamedAsSong, Kind::rejected("this is a Cadenzio Marovenda show – open it in Cadenzio Marovenda")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        const OrvoImportItem item = OrvoImportItem::classify(c.file);
        EXPECT_EQ(item.url, c.file);
        EXPECT_EQ(item.kind, c.kind);
    }
}

TEST(OrvoImportItem, ASongThatMayNotBeReadGivesTheSystemsReason) {
    ScratchFolder folder;
    const testing::MixedDrop drop = testing::writeMixedDrop(folder.path());
    fs::permissions(drop.flac, fs::perms::none);
    testing::withoutOverridingPermissions([&] {
        const int descriptor = ::open(drop.flac.c_str(), O_RDONLY);
        ASSERT_EQ(descriptor, -1) << "the file can still be read";
        ASSERT_EQ(errno, EACCES);
        EXPECT_EQ(OrvoImportItem::classify(drop.flac).kind, Kind::rejected("Permission denied"));
    });
}

} // namespace
} // namespace cadenzio
