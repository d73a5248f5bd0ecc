// The hidden files of a save are known by their names: each name the saving
// makes is recognized as one, so that what a save cut short leaves is found.
#include "core/showfiles/ShowPackageTemporaries.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

TEST(ShowPackageTemporaries, EveryNameASaveMakesIsKnownAsOne) {
    const std::filesystem::path target = "/shows/Tour 2026.cadenzioorvo";
    const std::filesystem::path saving = ShowPackageTemporaries::saving(target);
    for (const std::filesystem::path& made :
         {ShowPackageTemporaries::packing(target), saving, ShowPackageTemporaries::packing(saving)}) {
        SCOPED_TRACE(made);
        EXPECT_EQ(made.parent_path(), target.parent_path());
        EXPECT_TRUE(ShowPackageTemporaries::isTemporaryName(made.filename().string(), ".cadenzioorvo"));
        EXPECT_FALSE(ShowPackageTemporaries::isTemporaryName(made.filename().string(), ".cadenziopkg"));
    }
    EXPECT_NE(ShowPackageTemporaries::saving(target), saving) << "fresh each time";
}

} // namespace
} // namespace cadenzio
