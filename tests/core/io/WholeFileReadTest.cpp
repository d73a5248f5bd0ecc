/*
 * Checks reading a whole file into memory and the two ways of opening a handle. A missing file is
 * an ordinary answer, an empty optional, while a path that is no regular file, or a file over the
 * size bound, throws a FileError with the path in its message.
 */
#include "core/io/AtomicFile.hpp"
#include "core/io/FileHandle.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using testing::writeFile;

// Links are followed before the file is judged, so a dangling link counts as missing, just like a
// path with nothing there.
TEST(WholeFileRead, ReadsRegularFilesAndLinksToThemOnly) {
    ScratchFolder folder;
    writeFile(folder / "doc.json", "{}");
    fs::create_symlink(folder / "doc.json", folder / "link.json");
    fs::create_symlink(folder / "gone.json", folder / "dangling.json");
    EXPECT_EQ(readWholeFile(folder / "doc.json"), "{}");
    EXPECT_EQ(readWholeFile(folder / "link.json"), "{}");
    EXPECT_EQ(readWholeFile(folder / "missing.json"), std::nullopt);
    EXPECT_EQ(readWholeFile(folder / "dangling.json"), std::nullopt);

    // A FIFO would block the open until a writer comes; /dev/zero never ends.
    ASSERT_EQ(::mkfifo((folder / "fifo.json").c_str(), 0600), 0);
    // Reached through a link, so it is the target's kind that has to be checked, not the link's.
    fs::create_symlink("/dev/zero", folder / "zero.json");
    fs::create_directory(folder / "folder.json");
    for (const char* name : {"fifo.json", "zero.json", "folder.json"}) {
        SCOPED_TRACE(name);
        try {
            readWholeFile(folder / name);
            ADD_FAILURE() << "read";
        } catch (const FileError& error) {
            EXPECT_EQ(error.path(), folder / name);
            EXPECT_EQ(error.what(), "Could not open " + (folder / name).string() + ": it is not a regular file");
        }
        // The handles refuse the same three paths, so the check guards opening as well as whole
        // reads.
        EXPECT_THROW(FileHandle::openForReading(folder / name), FileError);
        EXPECT_THROW(FileHandle::openForUpdating(folder / name), FileError);
    }
}

TEST(WholeFileRead, FilesBeyondTheBoundAreRefused) {
    ScratchFolder folder;
    writeFile(folder / "ten", "0123456789");
    // The bound is inclusive: ten bytes pass a bound of 10 and fail one of 9.
    EXPECT_EQ(readWholeFile(folder / "ten", 10), "0123456789");
    try {
        readWholeFile(folder / "ten", 9);
        FAIL() << "read";
    } catch (const FileError& error) {
        EXPECT_EQ(error.what(), "Could not read " + (folder / "ten").string() + ": it is larger than 9 bytes");
    }
    // A sparse file far larger than any document is refused without being read.
    writeFile(folder / "huge.json", "");
    // One byte over the bound that holds when the caller passes none.
    fs::resize_file(folder / "huge.json", maxWholeFileBytes + 1);
    EXPECT_THROW(readWholeFile(folder / "huge.json"), FileError);
}

} // namespace
} // namespace cadenzio
