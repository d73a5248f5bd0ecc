// The trash as file managers read it: the item under "files", a record under
// "info" with its escaped original path and the deletion time, names that never
// replace an earlier item, putting an item back, and the trash of another file
// system's top folder.
#include "core/io/Trash.hpp"
#include "core/io/AtomicFile.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

TEST(Trash, AFolderGoesIntoFilesWithARecordOfWhereItCameFrom) {
    ScratchFolder scratch;
    const Trash trash(scratch / "data" / "Trash");
    const fs::path folder = scratch / "Živě 2024" / "Tour.cadenzio";
    testing::writeFile(folder / "manifest.json", "{}");
    testing::writeFile(folder / "media" / "a.wav", "RIFF");

    // The folder moves as one item with everything in it; the returned pair of paths is what the
    // later checks, and putting back, work from.
    const Trash::Item item = trash.moveToTrash(folder);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(item.file, scratch / "data" / "Trash" / "files" / "Tour.cadenzio");
    // The record's name is the whole item name with .trashinfo added, so the item and its record
    // can be found from each other.
    EXPECT_EQ(item.info, scratch / "data" / "Trash" / "info" / "Tour.cadenzio.trashinfo");
    EXPECT_EQ(testing::readFile(item.file / "media" / "a.wav"), "RIFF");

    const std::string record = testing::readFile(item.info);
    // The path is pasted into an escaped path and a regular expression at once, so it must hold no
    // character that either of them changes or treats specially.
    const std::string escapedScratch = scratch.path().string(); // letters, digits, "-" and "/" only
    // Escaping works on the UTF-8 bytes: "Ž" is C5 BD and becomes %C5%BD, "ě" is C4 9B, and the
    // space becomes %20, while the slashes stay.
    EXPECT_TRUE(std::regex_match(record, std::regex("\\[Trash Info\\]\nPath=" + escapedScratch +
                                                    "/%C5%BDiv%C4%9B%202024/Tour\\.cadenzio\n"
                                                    "DeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n")))
        << record;
    // Masking with 0777 drops the file type bits from the mode and leaves only the permissions.
    struct stat info {};
    ASSERT_EQ(::stat((scratch / "data" / "Trash").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "the trash is private";
}

TEST(Trash, ANameInUseIsNeverReplacedAndAnItemCanBePutBack) {
    ScratchFolder scratch;
    const Trash trash(scratch / "Trash");
    // This name is taken only under "files", with nothing under "info", so a free record name
    // alone does not make a name free.
    testing::writeFile(scratch / "Trash" / "files" / "Tour.cadenzioorvo", "an orphan without a record");
    testing::writeFile(scratch / "one" / "Tour.cadenzioorvo", "one");
    testing::writeFile(scratch / "two" / "Tour.cadenzioorvo", "two");

    const Trash::Item first = trash.moveToTrash(scratch / "one" / "Tour.cadenzioorvo");
    const Trash::Item second = trash.moveToTrash(scratch / "two" / "Tour.cadenzioorvo");
    // The orphan holds the plain name, so the first item gets 2 and the second 3; the number goes
    // before the extension, which keeps the file type.
    EXPECT_EQ(first.file.filename(), "Tour 2.cadenzioorvo");
    EXPECT_EQ(second.file.filename(), "Tour 3.cadenzioorvo");
    EXPECT_EQ(testing::readFile(scratch / "Trash" / "files" / "Tour.cadenzioorvo"), "an orphan without a record");
    EXPECT_EQ(testing::readFile(second.file), "two");

    Trash::putBack(first, scratch / "one" / "Tour.cadenzioorvo");
    EXPECT_EQ(testing::readFile(scratch / "one" / "Tour.cadenzioorvo"), "one");
    EXPECT_FALSE(fs::exists(first.info));
    // A new file now stands at the second item's old place, so putting back has to fail and leave
    // that file's content alone.
    testing::writeFile(scratch / "two" / "Tour.cadenzioorvo", "new");
    EXPECT_THROW(Trash::putBack(second, scratch / "two" / "Tour.cadenzioorvo"), FileError);
    EXPECT_EQ(testing::readFile(scratch / "two" / "Tour.cadenzioorvo"), "new") << "putting back replaces nothing";
}

// A failed move must not leave its record behind, or the trash would list an item that has no
// file.
TEST(Trash, AMissingItemThrowsAndLeavesNoRecord) {
    ScratchFolder scratch;
    const Trash trash(scratch / "Trash");
    EXPECT_THROW(trash.moveToTrash(scratch / "missing"), FileError);
    EXPECT_FALSE(fs::exists(scratch / "Trash" / "info" / "missing.trashinfo"));
}

TEST(Trash, AnItemOnAnotherFileSystemGoesToTheTrashOfItsTopFolder) {
    ScratchFolder scratch;
    struct stat home {
    }, shared{};
    // The test needs two devices: with equal st_dev the item would be on the file system of the
    // scratch trash and never reach the top folder's trash.
    if (::stat(scratch.path().c_str(), &home) != 0 || ::stat("/dev/shm", &shared) != 0 || home.st_dev == shared.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    const fs::path topTrash = fs::path("/dev/shm") / (".Trash-" + std::to_string(::getuid()));
    // Remembered so that the clean-up removes the top folder's trash only if this test made it;
    // otherwise it may hold the user's own items.
    const bool hadTopTrash = fs::exists(topTrash);
    // The process number keeps runs at the same time from sharing an item in this common folder.
    const fs::path item = fs::path("/dev/shm") / ("cadenzio-trash-test-" + std::to_string(::getpid()));
    testing::writeFile(item / "manifest.json", "{}");

    const Trash::Item trashed = Trash(scratch / "Trash").moveToTrash(item);
    EXPECT_EQ(trashed.file.parent_path(), topTrash / "files");
    EXPECT_TRUE(fs::exists(trashed.file / "manifest.json"));
    EXPECT_NE(testing::readFile(trashed.info).find("Path=" + item.string() + "\n"), std::string::npos);
    // is_empty throws for a missing path, so the scratch trash's "files" folder must exist here,
    // and be empty.
    EXPECT_TRUE(fs::is_empty(scratch / "Trash" / "files")) << "nothing is copied across file systems";

    std::error_code ignored;
    fs::remove_all(trashed.file, ignored);
    fs::remove(trashed.info, ignored);
    if (!hadTopTrash) fs::remove_all(topTrash, ignored);
}

} // namespace
} // namespace cadenzio
