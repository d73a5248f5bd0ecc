// Another version of the open playlist file put in its place while a save runs,
// as sync tools and copies from another machine write files (a rename over it):
// before the save's file work looks at the file, or while it writes. The other
// version stays whole, the window takes nothing of it for its own and keeps its
// changes unsaved: found before the look, it is asked about at once; found while
// written, the window says that its changes did not reach the file. Its next save
// asks, an automatic one leaves the file alone, and the next opening shows the
// other version alone, never a mix of the two.
#include "app/model/OrvoModel.hpp"
#include "app/model/support/FileFaults.hpp"
#include "app/model/support/ModelTestAccess.hpp"
#include "app/model/support/PlaylistFiles.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using testing::FileModel;
using testing::ScratchFolder;
using Titles = std::vector<std::string>;

std::set<std::string> mediaNames(const fs::path& bundle) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(ShowBundleIO::mediaDirectory(bundle)))
        if (!entry.path().filename().string().starts_with(".")) names.insert(entry.path().filename().string());
    return names;
}

TEST(OrvoPlaylistReplacedWhileSaving, AnotherVersionPutInTheFilesPlaceIsNeitherWrittenOverNorTakenForTheWindows) {
    struct Case {
        const char* name;
        /// Else before the save's file work looked at the file.
        bool whileItWrites;
    };
    const Case cases[] = {{"before the save looks", false}, {"while the save writes", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder shows;
        const fs::path file = testing::packPlaylist(shows / "Show.cadenzioorvo", {"Mine A"});
        const fs::path other = testing::packPlaylist(shows / "Other.cadenzioorvo", {"Other X", "Other Y"});
        const std::string otherBytes = testing::readFile(other);
        FileModel test;
        OrvoModel& model = test.model();
        test.open(file);
        // The save the model makes by itself, once the songs' facts are in, is done.
        test.awaitAnalysis();
        ASSERT_EQ(model.status(), "");
        model.rename(model.document().songs.at(0).id, "Mine A, edited");

        const auto putInPlace = [&] { fs::rename(other, file); };
        std::optional<testing::FileCallHook> hook;
        if (c.whileItWrites)
            hook.emplace("fsync " + file.string(), putInPlace);
        else
            test.rig.busyWork->beforeWork = putInPlace;
        model.save();
        if (hook) {
            EXPECT_TRUE(hook->ran()) << "the file was written in place";
        }
        hook.reset();

        EXPECT_TRUE(testing::readFile(file) == otherBytes) << "the other version stays whole";
        // Found before the look, it is asked about (and cancelled here) as any version changed on disk.
        EXPECT_EQ(model.status(), c.whileItWrites ? "“Show.cadenzioorvo” changed on disk during the save; your "
                                                    "changes were not saved there"
                                                  : "");
        EXPECT_EQ(test.rig.questions->asked.size(), c.whileItWrites ? 0u : 1u);
        EXPECT_TRUE(model.isDirty());

        // The version on disk is not the window's: an automatic save leaves it, the operator's asks.
        EXPECT_FALSE(OrvoModelTestAccess::saveAutomatically(model));
        test.rig.questions->answer = "Cancel";
        model.save();
        ASSERT_EQ(test.rig.questions->asked.size(), c.whileItWrites ? 1u : 2u);
        EXPECT_EQ(test.rig.questions->asked.back().title, "Save changes to “Show”?");
        EXPECT_TRUE(testing::readFile(file) == otherBytes);
        EXPECT_TRUE(model.isDirty());

        // Opened again, it is the other version alone: its songs and their files.
        test.rig.stop();
        OrvoModel& reopened = test.rig.start();
        ASSERT_EQ(reopened.playlistFileURL(), file);
        EXPECT_EQ(testing::playlistTitles(reopened.document()), (Titles{"Other X", "Other Y"}));
        EXPECT_EQ(mediaNames(reopened.bundleURL()), (std::set<std::string>{"Other-X.wav", "Other-Y.wav"}));
        EXPECT_TRUE(testing::readFile(file) == otherBytes);
    }
}

} // namespace
} // namespace cadenzio
