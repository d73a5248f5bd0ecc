// The room the copies of added files take on the disk of the working folder: a
// file judged while others are copied counts on what they still have to write,
// not again on what they have written, which the disk counts already; the disk's
// reserve stays free all along. A slow drive is a file whose reads the test holds
// in its middle, so that other files are judged while its copy is half-way.
#include "app/model/OrvoImportCopy.hpp"
#include "app/model/OrvoModel.hpp"
#include "app/model/support/FileFaults.hpp"
#include "app/model/support/ImportFixtures.hpp"
#include "app/model/support/ModelRig.hpp"
#include "app/model/support/ModelTestAccess.hpp"
#include "audio/support/MediaFixtures.hpp"
#include "core/io/NotEnoughSpaceError.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "support/ScratchFolder.hpp"
#include "support/SmallDisk.hpp"
#include "support/WaitFor.hpp"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using testing::SmallDisk;

constexpr double playbackRate = 48000;
constexpr std::uint64_t page = 4096;

std::uint64_t reserveOf(const SmallDisk& disk) { return fs::space(disk.path()).capacity / 20; }

/// Fills the disk until `bytes`, and less than a page more, can be written beside its reserve.
void leaveSpare(const SmallDisk& disk, std::uint64_t bytes) {
    const std::uint64_t filler = (disk.available() - reserveOf(disk) - bytes) / page * page;
    testing::writeFile(disk / "filler", std::string(filler, 'x'));
}

/// The files of a media folder, without the copies under way.
std::set<std::string> copiedFiles(const fs::path& workingFolder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(ShowBundleIO::mediaDirectory(workingFolder)))
        if (!entry.path().filename().string().starts_with(".")) names.insert(entry.path().filename().string());
    return names;
}

/// Heartbeats until no import, measurement or tag reading runs.
void settle(testing::ModelRig& rig) {
    OrvoModel& model = *rig.model;
    ASSERT_TRUE(rig.tickUntil(
        [&] { return !model.importProgress() && model.loudnessPending() == 0 && !model.isReadingTags(); }, 20000));
}

/// The copy of a file into a working folder from a slow drive, on a thread of its
/// own: it stops in the middle of the file until it is let go. Its reads of the
/// middle half of the file are held, which only the copy reads (the media
/// library reads the start and the end).
class SlowCopy {
public:
    SlowCopy(const fs::path& source, const fs::path& workingFolder) : media_(workingFolder / "media"), reads_(source) {
        const std::uint64_t bytes = fs::file_size(source);
        reads_.hold(bytes / 4, bytes / 4 * 3);
        thread_ = std::thread([this, source, workingFolder] {
            outcome_ = OrvoImportCopy::copy(source, false, workingFolder, playbackRate);
        });
    }
    ~SlowCopy() {
        if (thread_.joinable()) finish();
    }
    SlowCopy(const SlowCopy&) = delete;
    SlowCopy& operator=(const SlowCopy&) = delete;

    /// Whether the copy has written a part of the file and waits for the rest.
    bool waitsHalfWay() const {
        if (!testing::waitFor([&] { return reads_.held() > 0; }, std::chrono::seconds(60))) return false;
        for (const auto& entry : fs::directory_iterator(media_))
            if (entry.path().filename().string().starts_with(".import-") && entry.file_size() > 0) return true;
        return false;
    }
    /// Lets it go on, and waits for its end.
    OrvoImportCopy::Outcome finish() {
        reads_.release();
        thread_.join();
        return outcome_;
    }

private:
    fs::path media_;
    testing::WatchedReads reads_;
    std::thread thread_;
    OrvoImportCopy::Outcome outcome_;
};

TEST(OrvoImportDiskRoom, AFileJudgedWhileACopyFromASlowDriveIsHalfWayIsAddedWhereBothFit) {
    // A 20-minute WAV from a stick read at 20 MB/s and an MP3 whose length is
    // counted as it is added: the MP3 was refused "27 MB needed, 0 MB free" while
    // the disk never showed less than 55.8 MB free. What the WAV had written was
    // counted twice, by the disk and as room its copy held.
    ScratchFolder scratch;
    SmallDisk disk(scratch / "disk", 32 << 20);
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    const fs::path wav = testing::writeTone(scratch / "Long.wav", 24);
    const fs::path mp3 = scratch / "Counted.mp3";
    test::writeMp3OfGuessedLength(mp3, 40, 10);
    // Both fit, with less to spare than a quarter of the WAV.
    leaveSpare(disk, fs::file_size(wav) + fs::file_size(mp3) + fs::file_size(wav) / 8);
    const fs::path show = disk / "Show";

    SlowCopy slow(wav, show);
    ASSERT_TRUE(slow.waitsHalfWay());
    const OrvoImportCopy::Outcome counted = OrvoImportCopy::copy(mp3, false, show, playbackRate);
    const OrvoImportCopy::Outcome copied = slow.finish();

    EXPECT_TRUE(counted.copied) << counted.failure.text();
    EXPECT_TRUE(copied.copied) << copied.failure.text();
    EXPECT_EQ(copiedFiles(show), (std::set<std::string>{"Counted.mp3", "Long.wav"}));
}

TEST(OrvoImportDiskRoom, OfTenFilesWhereNineFitOneIsRefusedNamingTheFreeSpaceTheDiskShows) {
    // Nine WAVs that fitted beside the reserve: seven were added, two refused "55 MB
    // needed, 0 MB free". Here nine are judged one after another while the tenth
    // is copied from a slow drive.
    ScratchFolder scratch;
    SmallDisk disk(scratch / "disk", 32 << 20);
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    const fs::path slowWav = testing::writeTone(scratch / "Slow.wav", 24);
    std::vector<fs::path> songs = {testing::writeTone(scratch / "1.wav", 6)};
    for (int i = 2; i <= 9; ++i) {
        songs.push_back(scratch / (std::to_string(i) + ".wav"));
        fs::copy_file(songs.front(), songs.back());
    }
    const std::uint64_t songBytes = fs::file_size(songs.front());
    // Less to spare beside nine than one song, and than a quarter of the slow one.
    leaveSpare(disk, fs::file_size(slowWav) + 8 * songBytes + songBytes / 2);
    const fs::path show = disk / "Show";

    SlowCopy slow(slowWav, show);
    ASSERT_TRUE(slow.waitsHalfWay());
    for (std::size_t i = 0; i < 8; ++i) {
        const OrvoImportCopy::Outcome outcome = OrvoImportCopy::copy(songs[i], false, show, playbackRate);
        EXPECT_TRUE(outcome.copied) << outcome.failure.text();
    }
    const OrvoImportCopy::Outcome refused = OrvoImportCopy::copy(songs[8], false, show, playbackRate);
    EXPECT_FALSE(refused.copied);
    EXPECT_EQ(refused.failure.text(),
              "“9.wav” – " +
                  std::string(NotEnoughSpaceError(songBytes, disk.available(), reserveOf(disk), show).what()));
    EXPECT_TRUE(slow.finish().copied);

    EXPECT_EQ(copiedFiles(show).size(), 9u);
    EXPECT_GE(disk.available(), reserveOf(disk));
}

TEST(OrvoImportDiskRoom, FilesOfferedAtOnceWhileAnotherCopyIsHalfWayAreAllAddedWhereTheyFit) {
    // Six WAVs offered at once where five fitted: four were copied, in three runs
    // of four. More files than the import copies at once are offered here while a
    // copy from a slow drive to the same disk is half-way.
    ScratchFolder scratch;
    // Room for the files of an import copied on every core.
    SmallDisk disk(scratch / "disk", (std::uint64_t{std::thread::hardware_concurrency()} + 2) * (4 << 20) + (16 << 20));
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    testing::ModelRig rig;
    rig.environment.libraryFolder = disk / "library";
    rig.fakeDevices.add("fake:card", 2);
    rig.writeLibrary({1});
    OrvoModel& model = rig.start();
    settle(rig);

    const std::size_t count = OrvoModelTestAccess::importWorkers(model) + 2;
    std::vector<fs::path> offered = {testing::writeTone(scratch / "Take 1.wav", 1.5)};
    std::vector<std::string> titles = {"Song 1", "Take 1"};
    for (std::size_t i = 2; i <= count; ++i) {
        titles.push_back("Take " + std::to_string(i));
        offered.push_back(scratch / (titles.back() + ".wav"));
        fs::copy_file(offered.front(), offered.back());
    }
    // Each song is copied in one piece; the copies at once may have written theirs
    // without having told it yet: so much is left to spare, and less than a
    // quarter of the slow file.
    const std::uint64_t songBytes = fs::file_size(offered.front());
    const std::uint64_t margin = count * songBytes;
    const fs::path slowWav = testing::writeTone(scratch / "Slow.wav", 8.0 * margin / (44100 * 4));
    leaveSpare(disk, fs::file_size(slowWav) + count * songBytes + margin);

    SlowCopy slow(slowWav, disk / "Other show");
    ASSERT_TRUE(slow.waitsHalfWay());
    model.importFiles(offered);
    ASSERT_TRUE(rig.tickUntil([&] { return !model.importProgress(); }, 20000));
    std::vector<std::string> added;
    for (const PlaylistItem& item : OrvoLibrary::playlist(model.document())->items)
        added.push_back(model.document().song(item.songID)->title);
    EXPECT_EQ(added, titles);
    EXPECT_EQ(model.status(), "");
    EXPECT_TRUE(slow.finish().copied);
    EXPECT_GE(disk.available(), reserveOf(disk));
}

} // namespace
} // namespace cadenzio
