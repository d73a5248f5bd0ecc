// Saving and opening on a real disk that is full or read-only (a small file
// system of the test's own): the failure names the user's file and the system's
// reason in the operator's language, and a save that failed leaves the file and
// the disk as they were.
#include "app/model/OrvoModel.hpp"
#include "app/model/support/PlaylistFiles.hpp"
#include "core/localization/Localization.hpp"
#include "support/ScratchFolder.hpp"
#include "support/SmallDisk.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using testing::FileModel;
using testing::hiddenEntries;
using testing::ScratchFolder;
using testing::SmallDisk;
using Titles = std::vector<std::string>;

constexpr std::uint64_t kMiB = 1 << 20;

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: inside a
// helper it would end only the helper, and the test would go on without its disk.
#define SKIP_WITHOUT(disk)                                                                                             \
    if (!(disk).mounted()) GTEST_SKIP() << (disk).why()

/// Puts a file of `bytes` into the playlist's working folder: the next save appends it.
void addBulk(const OrvoModel& model, std::uint64_t bytes) {
    std::ofstream out(model.bundleURL() / "bulk.bin", std::ios::binary);
    const std::string chunk(kMiB, '\x5a');
    // Whole chunks only, so the size is rounded up to the next MiB: for 4.5 MiB asked, five chunks
    // are written.
    for (std::uint64_t written = 0; written < bytes; written += chunk.size()) out.write(chunk.data(), kMiB);
}

TEST(OrvoPlaylistFullDisk, AnUpdateThatFillsTheDiskLeavesTheFileAndTheSpaceAsTheyWere) {
    ScratchFolder scratch;
    SmallDisk disk(scratch / "disk", 4 * kMiB);
    SKIP_WITHOUT(disk);
    const fs::path file = testing::packPlaylist(disk / "Tour.cadenzioorvo", {"1", "2", "3", "4", "5", "6", "7", "8"});
    FileModel test;
    OrvoModel& model = test.model();
    test.open(file);
    // Saved once before measuring, so that whatever a first save changes in the file is already
    // counted in the size and free space compared below.
    ASSERT_TRUE(model.saveNow());
    const std::uintmax_t sizeBefore = fs::file_size(file);
    const std::uint64_t availableBefore = disk.available();
    // One MiB more than the disk has free, so the append must run out of space partway. This
    // relies on the bytes taking as much room in the file as in the folder; a pack that compressed
    // this run of one repeated byte could fit.
    addBulk(model, availableBefore + kMiB);
    model.rename(model.document().songs.at(1).id, "Renamed");

    EXPECT_FALSE(model.saveNow());
    EXPECT_EQ(model.status(), "Could not save the playlist: “Tour.cadenzioorvo” – No space left on device");
    EXPECT_TRUE(model.isDirty());
    EXPECT_EQ(fs::file_size(file), sizeBefore) << "what was appended is cut off again";
    // An exact match: space still held by appended bytes or by a temporary file would show here
    // even if the playlist itself reads well.
    EXPECT_EQ(disk.available(), availableBefore) << "the disk is not left full";
    EXPECT_EQ(hiddenEntries(disk.path()), Titles{});
    EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(file)), (Titles{"1", "2", "3", "4", "5", "6", "7", "8"}));
}

TEST(OrvoPlaylistFullDisk, ASaveToAReadOnlyDiskSaysSoInTheOperatorsLanguage) {
    struct Case {
        AppLanguage language;
        const char* save;
        const char* saveAs;
    };
    const Case cases[] = {
        {AppLanguage::english, "Could not save the playlist: “Tour.cadenzioorvo” – Read-only file system",
         "Could not save the playlist: “Other.cadenzioorvo” – Read-only file system"},
        {AppLanguage::czech, "Playlist nelze uložit: “Tour.cadenzioorvo” – Systém souborů je jen pro čtení",
         "Playlist nelze uložit: “Other.cadenzioorvo” – Systém souborů je jen pro čtení"},
    };
    // Each language gets a disk and a model of its own, as the disk is read-only by the end of a
    // round.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language.rawValue());
        ScratchFolder scratch;
        SmallDisk disk(scratch / "disk", 4 * kMiB);
        SKIP_WITHOUT(disk);
        const fs::path file = testing::packPlaylist(disk / "Tour.cadenzioorvo", {"One"});
        FileModel test;
        OrvoModel& model = test.model();
        test.open(file);
        model.rename(model.document().songs.at(0).id, "Edited");
        // Only now, since packing the playlist above has to write to this disk.
        ASSERT_TRUE(disk.makeReadOnly()) << disk.why();
        Loc::setLanguageForTesting(c.language);
        // A shared_ptr runs its deleter even for a null pointer, so English comes back at the end
        // of each round, also when an assertion leaves the test early. The language is global and
        // would otherwise carry over into later tests.
        const std::shared_ptr<void> english(nullptr, [](void*) { Loc::setLanguageForTesting(AppLanguage::english); });

        EXPECT_FALSE(model.saveNow());
        EXPECT_EQ(model.status(), c.save);
        EXPECT_FALSE(model.saveAs(disk / "Other.cadenzioorvo"));
        EXPECT_EQ(model.status(), c.saveAs);
        // The failed save under another name must not move the model to that name: the status
        // names Other, the open file is still Tour.
        EXPECT_EQ(model.playlistFileURL(), file);
        EXPECT_TRUE(model.isDirty());
    }
}

TEST(OrvoPlaylistFullDisk, AnOpeningWhoseWorkingFolderDoesNotFitSaysSo) {
    ScratchFolder shows;
    const fs::path file = testing::packPlaylist(shows / "Tour.cadenzioorvo", {"1", "2", "3", "4"});
    FileModel test;
    OrvoModel& model = test.model();
    // Mounted where working folders are unpacked, before anything is opened, while the playlist
    // stays on the ordinary disk: reading it works and only the unpacking runs out of room. A file
    // of 400 KB would get a disk of 200 KB.
    SmallDisk library(model.openRoot(), fs::file_size(file) / 2);
    SKIP_WITHOUT(library);

    test.open(file);
    EXPECT_EQ(model.status(), "Could not open the playlist: “Tour.cadenzioorvo” – No space left on device");
    EXPECT_FALSE(model.playlistFileURL());
    EXPECT_EQ(hiddenEntries(model.openRoot()), Titles{}) << "nothing half unpacked stays";
}

} // namespace
} // namespace cadenzio
