/*
 * Gives UpdateArchive::unpack archives built in memory and checks the tree it leaves or the error
 * it throws. The helper below writes the bytes to a scratch file, passes an open descriptor on and
 * turns the outcome into text, so success and refusal are compared alike. The tests go from a
 * well-formed tree to entries that lead out of the folder, contents too large for the archive or
 * the disk, and damaged data.
 */
#include "app/updates/UpdateArchive.hpp"
#include "app/updates/UpdateError.hpp"
#include "app/updates/support/TestArchive.hpp"

#include "support/ScratchFolder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>

namespace cadenzio {
namespace {

using testing::ScratchFolder;
using testing::TestArchiveEntry;

/// Unpacks the archive's bytes into `destination` (made empty first); the error text, or "unpacked".
std::string unpack(const std::string& bytes, const ScratchFolder& scratch, const std::filesystem::path& destination) {
    // The same file is written anew on each call, so one scratch folder serves a whole loop of
    // cases.
    const std::filesystem::path archive = scratch / "archive.tar.xz";
    testing::writeFile(archive, bytes);
    // A folder that already exists keeps its files, so cases that look at what is left behind pass
    // a new one each time.
    std::filesystem::create_directories(destination);
    const int descriptor = ::open(archive.c_str(), O_RDONLY | O_CLOEXEC);
    std::string outcome = "unpacked";
    try {
        UpdateArchive::unpack(descriptor, destination);
    } catch (const UpdateError& error) {
        // Every refusal carries the same code; only the text tells the reasons apart, which is why
        // the tests compare text.
        EXPECT_TRUE(error.is(UpdateError::Code::installFailed));
        outcome = error.what();
    }
    ::close(descriptor);
    return outcome;
}

mode_t permissions(const std::filesystem::path& path) {
    // Starts as zeros, so a path that does not exist gives 0 and not a chance value. lstat reads a
    // link itself, not its target.
    struct stat status {};
    ::lstat(path.c_str(), &status);
    // 07777 keeps the set-user-id, set-group-id and sticky bits too; with 0777 a set-user-id bit
    // left on a file would go unnoticed.
    return status.st_mode & 07777;
}

TEST(UpdateArchiveTest, UnpacksFilesFoldersAndLinksWithSafePermissions) {
    ScratchFolder scratch;
    const auto tree = scratch / "tree";
    // Mixes names with and without "./", and gives bin and share no folder entry, so the folders
    // above a file or link have to be made on the way.
    const std::string bytes = testing::makeTarXz({
        TestArchiveEntry::folder("./"),
        TestArchiveEntry::file("./run.sh", "#!/bin/sh\n", 0755),
        TestArchiveEntry::folder("./lib"),
        TestArchiveEntry::file("./lib/libcadenzio.so.1.0", "library"),
        TestArchiveEntry::symbolicLink("./lib/libcadenzio.so.1", "libcadenzio.so.1.0"),
        TestArchiveEntry::symbolicLink("./bin/run", "../run.sh"),
        TestArchiveEntry::hardLink("./lib/copy", "./lib/libcadenzio.so.1.0"),
        TestArchiveEntry::file("share/empty", ""),
        TestArchiveEntry::file("set-user-id", "x", 04777),
        TestArchiveEntry::file("read-only", "x", 0400),
    });
    ASSERT_EQ(unpack(bytes, scratch, tree), "unpacked");
    EXPECT_EQ(testing::readFile(tree / "run.sh"), "#!/bin/sh\n");
    EXPECT_EQ(permissions(tree / "run.sh"), 0755);
    EXPECT_EQ(testing::readFile(tree / "lib/libcadenzio.so.1"), "library");
    EXPECT_EQ(std::filesystem::read_symlink(tree / "lib/libcadenzio.so.1"), "libcadenzio.so.1.0");
    EXPECT_EQ(testing::readFile(tree / "bin/run"), "#!/bin/sh\n");
    // Compares the identity of the files, not their contents, so a second copy in place of a hard
    // link would fail.
    EXPECT_TRUE(std::filesystem::equivalent(tree / "lib/copy", tree / "lib/libcadenzio.so.1.0"));
    EXPECT_EQ(testing::readFile(tree / "share/empty"), "");
    // From 04777 the set-user-id bit and the write bits of group and others are taken, which
    // leaves 0755. From 0400 the next line expects 0600, as the owner's write bit is added.
    EXPECT_EQ(permissions(tree / "set-user-id"), 0755) << "no set-user-id bit, no write access for others";
    EXPECT_EQ(permissions(tree / "read-only"), 0600) << "the owner can always remove the tree again";
}

TEST(UpdateArchiveTest, RefusesEntriesThatCouldReachOutsideTheFolder) {
    ScratchFolder scratch;
    const auto outside = scratch / "outside";
    // Stands beside the trees as a witness: an entry that got out would change this file or add
    // another one.
    testing::writeFile(outside / "secret", "keep");
    const std::string absolute = (outside / "evil").string();
    // Targets of links count from the link's own folder: "a/../../.." in sub/link goes to sub/a,
    // back to sub, to the tree and then above it. Links that stay inside are not followed for
    // writing either, as dir/evil shows.
    const struct {
        std::vector<TestArchiveEntry> entries;
        std::string message;
    } cases[] = {
        {{TestArchiveEntry::file(absolute, "x")}, "the archive holds an unsafe entry: " + absolute},
        {{TestArchiveEntry::file("../outside/evil", "x")}, "the archive holds an unsafe entry: ../outside/evil"},
        {{TestArchiveEntry::file("a/../../outside/evil", "x")}, "unsafe entry: a/../../outside/evil"},
        {{TestArchiveEntry::symbolicLink("link", outside.string())}, "unsafe entry: link"},
        {{TestArchiveEntry::symbolicLink("link", "../outside")}, "unsafe entry: link"},
        {{TestArchiveEntry::symbolicLink("sub/link", "../../outside/secret")}, "unsafe entry: sub/link"},
        {{TestArchiveEntry::symbolicLink("sub/link", "a/../../..")}, "unsafe entry: sub/link"},
        {{TestArchiveEntry::symbolicLink("self", "."), TestArchiveEntry::symbolicLink("up", "self/..")},
         "unsafe entry: self"},
        {{TestArchiveEntry::folder("sub"), TestArchiveEntry::symbolicLink("dir", "sub"),
          TestArchiveEntry::file("dir/evil", "x")},
         "unsafe entry: dir/evil"},
        {{TestArchiveEntry::file("plain", "x"), TestArchiveEntry::file("plain/evil", "x")}, "unsafe entry: plain/evil"},
        {{TestArchiveEntry::hardLink("hard", "../outside/secret")}, "unsafe entry: hard"},
        {{TestArchiveEntry::hardLink("hard", (outside / "secret").string())}, "unsafe entry: hard"},
        {{TestArchiveEntry::fifo("pipe")}, "unsafe entry: pipe"},
        {{TestArchiveEntry::file("twice", "a"), TestArchiveEntry::file("twice", "b")}, "/twice: "},
    };
    int index = 0;
    for (const auto& [entries, message] : cases) {
        // A new tree for each case, so that an entry left by one cannot cause the refusal of the
        // next.
        const auto destination = scratch / ("tree-" + std::to_string(index++));
        EXPECT_THAT(unpack(testing::makeTarXz(entries), scratch, destination),
                    ::testing::AllOf(::testing::StartsWith("The update could not be installed: "),
                                     ::testing::HasSubstr(message)));
        // Compares all names and contents, so a file added outside is noticed as well as a changed
        // one.
        EXPECT_EQ(testing::snapshot(outside), (std::map<std::string, std::string>{{"secret", "keep"}}));
    }
}

TEST(UpdateArchiveTest, RefusesToUnpackMoreThanTheArchiveCanHold) {
    ScratchFolder scratch;
    const std::string zeros(64 * 1024, '\0');
    std::vector<TestArchiveEntry> manyZeros;
    // 256 files of 64 KiB make 16 MiB. Against a limit of 64 times the archive's length, that is
    // too much for an archive shorter than 256 KiB, though each file alone would fit.
    for (int i = 0; i < 256; ++i) manyZeros.push_back(TestArchiveEntry::file("zeros-" + std::to_string(i), zeros));
    const struct {
        std::string name;
        std::vector<TestArchiveEntry> entries;
        // A single entry whose size is over the limit is refused before it is written. With many
        // files the first ones fit and may be on disk before the sum passes the limit, so nothing
        // is asked of the folder then.
        bool writesNothing;
    } cases[] = {
        {"a hole of a terabyte", {TestArchiveEntry::hole("hole", std::uint64_t{1} << 40)}, true},
        {"one file of zeros", {TestArchiveEntry::file("zeros", std::string(64 << 20, '\0'))}, true},
        {"many files, each small enough", manyZeros, false},
    };
    int index = 0;
    for (const auto& [name, entries, writesNothing] : cases) {
        SCOPED_TRACE(name);
        const std::string bytes = testing::makeTarXz(entries);
        const auto destination = scratch / ("tree-" + std::to_string(index++));
        EXPECT_EQ(unpack(bytes, scratch, destination),
                  "The update could not be installed: the archive unpacks to more than 64 times its length");
        if (writesNothing) {
            EXPECT_TRUE(std::filesystem::is_empty(destination));
        }
    }
}

TEST(UpdateArchiveTest, RefusesToUnpackMoreThanTheFolderHasRoomFor) {
    ScratchFolder scratch;
    const auto small = scratch / "small";
    std::filesystem::create_directories(small);
    // Mounting needs rights that an ordinary user lacks, so the test is skipped there instead of
    // failing.
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "a small file system cannot be mounted here";
    // Declared after scratch and so destroyed before it: the small file system is detached before
    // the scratch folder's own destructor runs, also when a check fails.
    const struct Unmount {
        std::filesystem::path path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{small};
    // Two MiB that do not compress: the archive is as long as its contents.
    std::string noise(2 << 20, '\0');
    // A fixed seed gives the same bytes in every run. As they hardly shrink, the limit of 64 times
    // the length is not reached and the lack of room decides.
    std::mt19937 random(59);
    for (char& byte : noise) byte = static_cast<char>(random());
    // Only the tree lies on the file system of 1 MiB; the archive is written to the scratch folder
    // outside it.
    const auto tree = small / "tree";
    EXPECT_EQ(unpack(testing::makeTarXz({TestArchiveEntry::file("noise", noise)}), scratch, tree),
              "The update could not be installed: there is not enough free space to unpack the archive");
    // Nothing is left half written, so the room is checked before the file of 2 MiB is begun.
    EXPECT_TRUE(std::filesystem::is_empty(tree));
}

TEST(UpdateArchiveTest, ADamagedArchiveIsRefused) {
    ScratchFolder scratch;
    std::string truncated = testing::makeTarXz(testing::versionTree("0.48.0"));
    // Half of a real archive starts out well and breaks off later, while the plain text fails from
    // its first bytes; both must end in the same kind of error.
    truncated.resize(truncated.size() / 2);
    for (const std::string& bytes : {std::string("not an archive at all"), truncated}) {
        EXPECT_THAT(unpack(bytes, scratch, scratch / "tree"),
                    ::testing::StartsWith("The update could not be installed: the archive is damaged: "));
    }
}

} // namespace
} // namespace cadenzio
