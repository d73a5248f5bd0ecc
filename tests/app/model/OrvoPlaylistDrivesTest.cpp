// Playlist files on drives that do not behave like the local disk: a file system
// that reads back other bytes through the descriptor that wrote them (FAT through
// FUSE), where a save must know its own version without asking.
#include "app/model/OrvoModel.hpp"
#include "app/model/support/FileFaults.hpp"
#include "app/model/support/ModelTestAccess.hpp"
#include "app/model/support/PlaylistFiles.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using testing::FileModel;
using testing::ScratchFolder;
using Titles = std::vector<std::string>;

TEST(OrvoPlaylistDrives, SavesWhoseReadBackGivesOtherBytesKnowTheirOwnVersion) {
    ScratchFolder shows;
    const fs::path file = testing::packPlaylist(shows / "Tour.cadenzioorvo", {"One", "Two"});
    FileModel test;
    OrvoModel& model = test.model();
    test.open(file);
    test.awaitAnalysis();
    ASSERT_EQ(model.status(), "");
    const fs::path working = model.bundleURL();
    {
        const testing::OtherBytesReadBack fat;
        for (const char* title : {"One, edited", "One, edited again"}) {
            SCOPED_TRACE(title);
            model.rename(model.document().songs.at(0).id, title);
            model.save();
            EXPECT_TRUE(test.rig.questions->asked.empty()) << "nobody touched the file";
            EXPECT_EQ(model.status(), "");
            EXPECT_FALSE(model.isDirty());
        }
        EXPECT_TRUE(OrvoModelTestAccess::saveAutomatically(model));
        EXPECT_EQ(model.status(), "");
    }
    EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(file)), (Titles{"One, edited again", "Two"}));
    // The stamp is the file's as any reading gives it: the working folder stands for it at the next start.
    EXPECT_EQ(testing::readFile(fs::path(working).replace_extension(".stamp")), OrvoModel::fileStamp(file));
}

} // namespace
} // namespace cadenzio
