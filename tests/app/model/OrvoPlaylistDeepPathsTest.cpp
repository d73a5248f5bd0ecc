// A playlist file holding a path too long for its working folder: a path that
// could be made one folder at a time, but never listed, packed or read by path
// again. Such a file is refused at opening, so that whatever is open can be saved.
#include "app/model/OrvoModel.hpp"
#include "app/model/support/PlaylistFiles.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "core/showfiles/support/RewrittenIndex.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using testing::FileModel;
using testing::ScratchFolder;
using Titles = std::vector<std::string>;

TEST(OrvoPlaylistDeepPaths, AFileWithAPathTooLongToSaveAgainIsRefusedAndTheOpenPlaylistStays) {
    ScratchFolder shows;
    const fs::path file = testing::packPlaylist(shows / "Deep.cadenzioorvo", {"One"}, {{"notes.txt", "deep"}});
    // 5,514 bytes in folders of 250-byte names: every name fits, the whole path does not.
    std::string deep;
    while (5'514 - deep.size() > 250) deep += std::string(250, 'd') + "/";
    deep += std::string(5'514 - deep.size(), 'f');
    testing::rewriteIndex(file, ShowPackage::Kind::orvoPlaylist, [&](std::vector<ShowPackageFormat::Entry>& entries) {
        for (ShowPackageFormat::Entry& entry : entries)
            if (entry.path == "notes.txt") entry.path = deep;
    });
    FileModel test;
    OrvoModel& model = test.model();

    test.open(file);
    EXPECT_EQ(model.status(), "The playlist file “Deep.cadenzioorvo” is damaged or incomplete.");
    EXPECT_FALSE(model.playlistFileURL());
    EXPECT_EQ(testing::playlistTitles(model.document()), (Titles{"Untitled song"}));
    EXPECT_FALSE(fs::exists(OrvoModel::workingFolder(file, model.openRoot())));
    EXPECT_EQ(testing::hiddenEntries(model.openRoot()), Titles{}) << "nothing of the unpacking is left";

    // What is open saves, under a new name as well as in place.
    ASSERT_TRUE(model.saveAs(shows / "Saved.cadenzioorvo")) << model.status();
    EXPECT_TRUE(model.saveNow()) << model.status();
    EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(shows / "Saved.cadenzioorvo")), (Titles{"Untitled song"}));
}

} // namespace
} // namespace cadenzio
