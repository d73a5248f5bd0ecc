// A playlist on a drive that stops answering (a failing stick, a resetting hub,
// a network share): the window's thread makes no call on that drive for any
// command, so its heartbeat follows the music and every key acts as pressed
// while the file work waits for the drive; and a quit during such a save says
// that it waits for it, and for which drive.
#include "app/model/OrvoModel.hpp"
#include "app/model/support/ModelRig.hpp"
#include "app/model/support/ModelTestAccess.hpp"
#include "app/model/support/PlaylistFiles.hpp"
#include "app/model/support/RemovableStick.hpp"
#include "app/model/support/StalledDrive.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "support/ScratchFolder.hpp"
#include "support/WaitFor.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ModelRig;
using testing::ScratchFolder;
using Key = OrvoKeyEvent::Key;
using Titles = std::vector<std::string>;

/// Two long songs saved into "Tour" on the drive of `shows`, playing without a
/// sound card, with an edit not saved yet.
struct Stage {
    explicit Stage(const fs::path& shows) {
        rig.writeLibrary({30, 30});
        rig.start();
        rig.awaitDecodes();
        file = shows / "Tour.cadenzioorvo";
        EXPECT_TRUE(model().saveAs(file)) << model().status();
        EXPECT_TRUE(rig.serviceUntil([&] {
            model().tick();
            return !model().isReadingTags() && !model().isReadingWaveforms() && model().loudnessPending() == 0 &&
                   !model().isSaving() && !model().isDirty();
        })) << "the songs' facts did not come in";
        model().togglePlayPause();
        EXPECT_TRUE(rig.tickUntil([&] { return model().snapshot().state == TransportState::playing; }));
        model().setCrossfade(2);
    }
    OrvoModel& model() { return *rig.model; }
    bool press(Key key) const { return rig.keys->press({.key = key}); }

    ModelRig rig;
    fs::path file;
};

TEST(OrvoPlaylistStalledDrive, SaveSaveAsAndOpeningAnotherPlaylistKeepTheHeartbeatAndTheKeysActing) {
    struct Case {
        const char* name;
        std::function<void(Stage&, const fs::path& other)> command;
        std::deque<std::optional<std::string>> answers;
        /// The open playlist file and its titles afterwards, and the file the edit was saved into.
        std::function<fs::path(const Stage&, const fs::path& other)> opened;
        Titles titles;
        const char* savedInto;
    };
    const Case cases[] = {
        {"Ctrl+S",
         [](Stage& stage, const fs::path&) { stage.model().save(); },
         {},
         [](const Stage& stage, const fs::path&) { return stage.file; },
         {"Song 1", "Song 2"},
         "Tour.cadenzioorvo"},
        {"Save As onto the same drive",
         [](Stage& stage, const fs::path&) {
             stage.rig.panels->answers.push_back(stage.file.parent_path() / "Second.cadenzioorvo");
             stage.model().promptSaveAs();
         },
         {},
         [](const Stage& stage, const fs::path&) { return stage.file.parent_path() / "Second.cadenzioorvo"; },
         {"Song 1", "Song 2"},
         "Second.cadenzioorvo"},
        {"opening another playlist, saving this one first",
         [](Stage& stage, const fs::path& other) {
             stage.model().openPlaylist(other);
             ASSERT_TRUE(stage.rig.serviceUntil([&] { return stage.model().playlistFileURL() == other; }));
         },
         // The music the Spaces started meanwhile is asked about again.
         {"Stop and continue", "Save", "Stop and continue"},
         [](const Stage&, const fs::path& other) { return other; },
         {"X1", "X2"},
         "Tour.cadenzioorvo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder stick, elsewhere;
        const fs::path other = testing::packPlaylist(elsewhere / "Other.cadenzioorvo", {"X1", "X2"});
        Stage stage(stick.path());
        OrvoModel& model = stage.model();
        stage.rig.questions->queued = c.answers;

        testing::StalledDrive drive(stick.path());
        drive.stall();
        bool heartbeatWentOn = false, keysActedAsPressed = false, answered = false;
        stage.rig.busyWork->beside = true;
        stage.rig.busyWork->whileWorking = [&] {
            std::this_thread::sleep_for(1ms);
            if (answered || drive.waiting() == 0) return;
            // The file work waits for the drive: the music, the heartbeat and the keys go on.
            const std::int64_t heard = model.snapshot().samplePosition;
            heartbeatWentOn = stage.rig.tickUntil([&] { return model.snapshot().samplePosition > heard + 24000; });
            // Pressed before the engine has reported the first one back: a pause, then a play.
            EXPECT_TRUE(stage.press(Key::space));
            EXPECT_TRUE(stage.press(Key::space));
            const std::int64_t pressed = model.snapshot().samplePosition;
            keysActedAsPressed = stage.rig.tickUntil(
                [&] {
                    return model.snapshot().state == TransportState::playing &&
                           model.snapshot().samplePosition > pressed + 24000;
                },
                40);
            answered = true;
            drive.answer();
        };
        c.command(stage, other);
        const int callsOnWindowsThread = drive.callsOnThisThread();
        const std::string firstCall = drive.firstCallOnThisThread();
        drive.answer();
        ASSERT_TRUE(stage.rig.serviceUntil([&] { return !model.isSaving(); }));

        EXPECT_EQ(callsOnWindowsThread, 0) << "the window's thread reached the drive, first by " << firstCall;
        EXPECT_TRUE(answered) << "no file work waited for the drive";
        EXPECT_TRUE(heartbeatWentOn) << "the heartbeat stood still";
        EXPECT_TRUE(keysActedAsPressed) << "two Spaces did not pause and play";
        EXPECT_EQ(model.playlistFileURL(), c.opened(stage, other)) << model.status();
        EXPECT_EQ(testing::playlistTitles(model.document()), c.titles);
        EXPECT_EQ(testing::readPlaylist(stick / c.savedInto).playlists.at(0).crossfadeMilliseconds, 2000)
            << "not saved";
    }
}

TEST(OrvoPlaylistStalledDrive, AQuitDuringASaveToADriveThatDoesNotAnswerSaysSoAndNamesTheDrive) {
    const ScratchFolder scratch;
    testing::RemovableStick stick(scratch / "STICK", 256 << 20);
    if (!stick.mounted()) GTEST_SKIP() << stick.why();
    Stage stage(stick.path());
    OrvoModel& model = stage.model();
    testing::StalledDrive drive(stick.path());
    drive.stall();
    stage.rig.busyWork->beside = true;
    EXPECT_FALSE(OrvoModelTestAccess::saveAutomatically(model));
    ASSERT_TRUE(testing::waitFor([&] { return drive.waiting() > 0; }, ModelRig::patience));

    EXPECT_EQ(model.handleTerminateRequest(), OrvoModel::TerminateReply::afterSave);
    EXPECT_TRUE(model.quitWaitsForSave());
    EXPECT_TRUE(stage.rig.questions->asked.empty()) << "asked while the drive held the save";
    EXPECT_EQ(model.status(),
              "Cadenzio Orvo quits once the playlist is saved to the disk mounted at “" + stick.path().string() + "”.");
    EXPECT_TRUE(model.isSaving());
    EXPECT_EQ(drive.callsOnThisThread(), 0) << drive.firstCallOnThisThread();

    drive.answer();
    ASSERT_TRUE(stage.rig.serviceUntil([&] { return !model.isSaving(); }));
    EXPECT_FALSE(model.quitWaitsForSave());
    EXPECT_EQ(model.status(), "") << "the wait was still said once the save had ended";
    stage.rig.questions->queued = {"Quit", "Don’t save"};
    EXPECT_EQ(model.handleTerminateRequest(), OrvoModel::TerminateReply::now);
    EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(stage.file)), (Titles{"Song 1", "Song 2"}));
}

} // namespace
} // namespace cadenzio
