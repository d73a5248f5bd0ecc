// While a save the operator asked for writes the playlist file: the work that
// waits for it (the phone's edits, the pools' results, an automatic save) is
// done for the playlist it was meant for before anything replaces that
// playlist, and a gesture that is not taken meanwhile says why.
#include "app/model/OrvoModel.hpp"
#include "app/model/support/ImportFixtures.hpp"
#include "app/model/support/ModelRig.hpp"
#include "app/model/support/PlaylistFiles.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/localization/Localization.hpp"
#include "support/ScratchFolder.hpp"
#include "support/WaitFor.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::FileModel;
using testing::ScratchFolder;
using Titles = std::vector<std::string>;
using C = TransportCommand;

/// Runs the model until the songs' tags and loudness are in, and the save that follows them is made.
void awaitAnalysis(OrvoModel& model) {
    ASSERT_TRUE(testing::waitFor(
        [&] {
            model.tick();
            return !model.isReadingTags() && !model.isReadingWaveforms() && model.loudnessPending() == 0;
        },
        60s));
}

/// The next save's file work runs beside the test's thread, which meanwhile runs
/// `meanwhile` once, as the window's event loop would run what comes while it turns.
void whileNextSave(FileModel& test, std::function<void()> meanwhile) {
    test.rig.busyWork->beside = true;
    test.rig.busyWork->whileWorking = [meanwhile = std::move(meanwhile)]() mutable {
        if (meanwhile) std::exchange(meanwhile, {})();
        std::this_thread::sleep_for(1ms);
    };
}

std::vector<bool> skipped(const ShowDocument& document) {
    std::vector<bool> flags;
    for (const PlaylistItem& item : OrvoLibrary::playlist(document)->items) flags.push_back(item.isSkipped);
    return flags;
}

TEST(OrvoModelWhileSaving, ThePhonesEditsDuringTheSwitchsSaveLandInThePlaylistTheyWereMeantFor) {
    struct Case {
        const char* name;
        /// An automatic save (a measurement's) comes after the phone's edits, while the file is written.
        bool automaticSave;
        /// How many times Tour's changes are asked about.
        std::size_t saveQuestions;
    };
    const Case cases[] = {
        // Edits made after the answer are asked about before they would be lost.
        {"the phone's edits alone", false, 2},
        // The automatic save that waited puts them into Tour's file.
        {"and an automatic save after them", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder shows;
        const fs::path tour = testing::packPlaylist(shows / "Tour.cadenzioorvo", {"One", "Two", "Three"});
        const fs::path other = testing::packPlaylist(shows / "Other.cadenzioorvo", {"X1", "X2", "X3", "X4"});
        FileModel test;
        OrvoModel& model = test.model();
        test.open(tour);
        awaitAnalysis(model);
        const Uuid two = OrvoLibrary::playlist(model.document())->items.at(1).id;
        model.setCrossfade(2);

        // Tour is saved in the question; meanwhile the phone moves Three to the
        // top and skips Two, by the indices and ids it sees in Tour.
        whileNextSave(test, [&] {
            model.handleRemote(C::MovePlaylistItem{2, 0});
            model.handleRemote(C::SetItemsSkipped{{two}, true});
            if (c.automaticSave) model.saveAutomatically();
        });
        test.rig.questions->answer = "Save";
        test.open(other);
        for (int turn = 0; turn < 3; ++turn) model.tick();

        EXPECT_EQ(test.rig.questions->asked.size(), c.saveQuestions);
        for (const testing::AskedQuestion& asked : test.rig.questions->asked)
            EXPECT_EQ(asked.title, "Save changes to “Tour”?");
        EXPECT_EQ(model.playlistFileURL(), other);
        EXPECT_EQ(testing::playlistTitles(model.document()), (Titles{"X1", "X2", "X3", "X4"}))
            << "Tour's edits landed in the playlist opened next";
        EXPECT_EQ(skipped(model.document()), std::vector<bool>(4, false));
        EXPECT_FALSE(model.isDirty());
        EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(other)), (Titles{"X1", "X2", "X3", "X4"}));

        const ShowDocument saved = testing::readPlaylist(tour);
        EXPECT_EQ(testing::playlistTitles(saved), (Titles{"Three", "One", "Two"})) << "the phone's move was lost";
        EXPECT_EQ(skipped(saved), (std::vector<bool>{false, false, true}));
        EXPECT_EQ(saved.playlists.at(0).crossfadeMilliseconds, 2000);
    }
}

TEST(OrvoModelWhileSaving, AGestureNotTakenWhileTheFileIsWrittenSaysWhyAndChangesNothing) {
    ScratchFolder shows;
    const fs::path song = testing::writeTone(shows / "New song.wav", 0.5);
    struct Case {
        const char* name;
        std::function<void(FileModel&)> make;
    };
    const Case cases[] = {
        {"a click or a drop the window does not take", [](FileModel& test) { test.rig.busyWork->refuseGesture(); }},
        {"files dropped on the playlist", [&](FileModel& test) { test.model().importFiles({song}, 0); }},
        {"a new playlist", [](FileModel& test) { test.model().newPlaylist(); }},
        {"the open panel", [](FileModel& test) { test.model().promptOpenPlaylist(); }},
        {"a deleting key over the selection",
         [](FileModel& test) {
             test.model().startSelecting();
             test.model().toggleSelected(1);
             EXPECT_FALSE(test.model().handleKey({.key = OrvoKeyEvent::Key::backspace}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileModel test({"One", "Two"});
        OrvoModel& model = test.model();
        awaitAnalysis(model);
        const ShowDocument before = model.document();
        std::string saidMeanwhile;
        whileNextSave(test, [&] {
            c.make(test);
            saidMeanwhile = model.status();
        });
        const fs::path file = shows / (std::string(c.name) + ".cadenzioorvo");
        ASSERT_TRUE(model.saveAs(file)) << model.status();

        const std::string why = "The playlist is being saved. Try again when it is saved.";
        EXPECT_EQ(saidMeanwhile, why);
        EXPECT_EQ(model.status(), why) << "the save did not leave what was said while it ran";
        EXPECT_EQ(model.playlistFileURL(), file);
        EXPECT_EQ(model.document().songs, before.songs) << "the playlist changed";
        EXPECT_EQ(testing::playlistTitles(model.document()), (Titles{"One", "Two"}));
        EXPECT_FALSE(model.importProgress());
        EXPECT_TRUE(test.rig.panels->openRequests.empty());
        EXPECT_TRUE(test.rig.questions->asked.empty());

        const std::shared_ptr<void> english(nullptr, [](void*) { Loc::setLanguageForTesting(AppLanguage::english); });
        model.setLanguage(AppLanguage::czech);
        EXPECT_EQ(model.status(), "Playlist se ukládá. Zkuste to znovu, až bude uložen.");
    }
}

} // namespace
} // namespace cadenzio
