// The application's delegate on a real model (without audio): the playlist files
// it is asked to open, held back until the model is handed over, and its answer
// to a request to quit.
#include "app/window/OrvoAppDelegate.hpp"
#include "app/model/support/ModelRig.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;

/// A playlist file of one song.
fs::path playlistFile(const fs::path& folder, const std::string& name) {
    const fs::path source = folder / (name + "-source");
    ShowDocument document = OrvoLibrary::newDocument(name);
    testing::ModelRig::addSong(document, source, "Song", 1);
    ShowBundleIO::save(document, source);
    const fs::path file = folder / (name + ".cadenzioorvo");
    ShowPackage::pack(source, file, ShowPackageKind::orvoPlaylist);
    return file;
}

TEST(OrvoAppDelegate, OpensOnlyTheFirstPlaylistFileInAnyCaseAndHoldsItUntilTheModelComes) {
    testing::ScratchFolder scratch;
    const fs::path first = playlistFile(scratch.path(), "First");
    const fs::path capitals = scratch.path() / "Second.CADENZIOORVO";
    fs::rename(playlistFile(scratch.path(), "Second"), capitals);
    testing::ModelRig rig;
    rig.writeLibrary({2});
    OrvoModel& model = rig.start();

    OrvoAppDelegate delegate;
    delegate.open({scratch.path() / "notes.txt", scratch.path() / "show.cadenzio"});
    EXPECT_FALSE(delegate.pendingOpen());
    delegate.open({scratch.path() / "notes.txt", first, capitals});
    EXPECT_EQ(delegate.pendingOpen(), first);
    // A later request before the window exists takes the place of the earlier one.
    delegate.open({capitals, first});
    EXPECT_EQ(delegate.pendingOpen(), capitals);
    EXPECT_FALSE(model.playlistFileURL());

    delegate.setModel(&model);
    EXPECT_FALSE(delegate.pendingOpen());
    ASSERT_TRUE(rig.serviceUntil([&] { return model.playlistFileURL().has_value(); }));
    EXPECT_EQ(model.playlistFileURL()->filename(), capitals.filename());

    // With the model there, a file opens at once.
    delegate.open({first});
    EXPECT_FALSE(delegate.pendingOpen());
    ASSERT_TRUE(rig.serviceUntil([&] { return model.playlistFileURL()->filename() == first.filename(); }));
}

TEST(OrvoAppDelegate, APlaylistPathWhereNothingIsSaysSoInTheRunningWindow) {
    testing::ScratchFolder scratch;
    testing::ModelRig rig;
    rig.writeLibrary({2});
    OrvoModel& model = rig.start();
    OrvoAppDelegate delegate;
    delegate.setModel(&model);

    // As a second start hands it over: the path of a file that is not there.
    delegate.open({scratch.path() / "Gone.cadenzioorvo"});
    EXPECT_EQ(model.status(), "The playlist file “Gone.cadenzioorvo” was not found.");
    EXPECT_FALSE(model.playlistFileURL());
}

TEST(OrvoAppDelegate, AQuitIsTheModelsDecisionAndGrantedAtOnceWithoutAModel) {
    OrvoAppDelegate delegate;
    EXPECT_EQ(delegate.shouldTerminate(), OrvoModel::TerminateReply::now);

    testing::ModelRig rig;
    rig.writeLibrary({2});
    OrvoModel& model = rig.start();
    model.setFullMode(true);
    delegate.setModel(&model);
    rig.questions->answer = "Cancel";
    EXPECT_EQ(delegate.shouldTerminate(), OrvoModel::TerminateReply::cancel);
    ASSERT_EQ(rig.questions->asked.size(), 1u);
    EXPECT_EQ(rig.questions->asked[0].title, "Save changes before quitting?");
    rig.questions->answer = "Ctrl+D";
    EXPECT_EQ(delegate.shouldTerminate(), OrvoModel::TerminateReply::now);
    delegate.setModel(nullptr);
    EXPECT_EQ(delegate.shouldTerminate(), OrvoModel::TerminateReply::now);
}

} // namespace
} // namespace cadenzio
