// The hidden files of a save or a restore are known by their names: each name
// the saving or the restoring makes is recognized as one, so that what one cut
// short leaves is found, and nothing else is taken for one.
#include "core/showfiles/ShowPackageTemporaries.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;

TEST(ShowPackageTemporaries, EveryNameASaveMakesIsKnownAsOne) {
    const fs::path target = "/shows/Tour 2026.cadenzioorvo";
    const fs::path saving = ShowPackageTemporaries::saving(target);
    for (const fs::path& made :
         {ShowPackageTemporaries::packing(target), saving, ShowPackageTemporaries::packing(saving)}) {
        SCOPED_TRACE(made);
        EXPECT_EQ(made.parent_path(), target.parent_path());
        EXPECT_TRUE(ShowPackageTemporaries::isTemporaryName(made.filename().string(), ".cadenzioorvo"));
        EXPECT_FALSE(ShowPackageTemporaries::isTemporaryName(made.filename().string(), ".cadenziopkg"));
    }
    EXPECT_NE(ShowPackageTemporaries::saving(target), saving) << "fresh each time";

    const fs::path working = "/library/Open/0123456789abcdef.cadenzio";
    const fs::path restoring = ShowPackageTemporaries::restoring(working);
    EXPECT_EQ(restoring.parent_path(), working.parent_path());
    EXPECT_TRUE(restoring.filename().string().starts_with(".0123456789abcdef.cadenzio.restoring-"));
    EXPECT_TRUE(ShowPackageTemporaries::isTemporaryName(restoring.filename().string(), ".cadenzio"));
    EXPECT_FALSE(ShowPackageTemporaries::isTemporaryName(restoring.filename().string(), ".cadenzioorvo"));
}

TEST(ShowPackageTemporaries, ANameThatIsNoneOfThemStaysWhateverItsLength) {
    const std::string uuid = "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0";
    // Bare suffixes, a missing target name and a UUID in lower case: a user's own entries.
    const std::vector<std::string> names{".tmp",
                                         ".saving",
                                         "..tmp",
                                         "..saving",
                                         ".restoring-",
                                         "." + uuid + ".saving",
                                         ".." + uuid + ".tmp",
                                         ".x.cadenzioorvo.0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0.tmp",
                                         ".cadenzio.restoring-" + uuid,
                                         ".x.cadenzio.restoring-" + uuid + "x"};
    for (const std::string& name : names) {
        EXPECT_FALSE(ShowPackageTemporaries::isTemporaryName(name, ".cadenzioorvo")) << name;
        EXPECT_FALSE(ShowPackageTemporaries::isTemporaryName(name, ".cadenzio")) << name;
    }

    // A folder ".tmp" and a file ".saving" beside playlist files, made long ago.
    testing::ScratchFolder folder;
    fs::create_directory(folder / ".tmp");
    testing::writeFile(folder / ".saving", "mine");
    const fs::file_time_type longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
    fs::last_write_time(folder / ".tmp", longAgo);
    fs::last_write_time(folder / ".saving", longAgo);
    ShowPackageTemporaries::removeStale(folder.path(), ".cadenzioorvo");
    EXPECT_TRUE(fs::is_directory(folder / ".tmp"));
    EXPECT_EQ(testing::readFile(folder / ".saving"), "mine");
}

} // namespace
} // namespace cadenzio
