// While a save writes the playlist file: the work that waits for it (the
// phone's edits, the pools' results, an automatic save) is done for the playlist
// it was meant for before anything replaces that playlist, a switch answered
// meanwhile waits for the save, and a gesture that is not taken meanwhile says why.
#include "app/model/OrvoModel.hpp"
#include "app/model/support/FileFaults.hpp"
#include "app/model/support/ImportFixtures.hpp"
#include "app/model/support/ModelRig.hpp"
#include "app/model/support/ModelTestAccess.hpp"
#include "app/model/support/PlaylistFiles.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/localization/Localization.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/showfiles/ShowBundlePaths.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "support/ScratchFolder.hpp"
#include "support/WaitFor.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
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

TEST(OrvoModelWhileSaving, ACommandNotTakenWhileTheFileIsWrittenSaysWhyUntilTheSaveEndsAndChangesNothing) {
    ScratchFolder shows;
    const fs::path song = testing::writeTone(shows / "New song.wav", 0.5);
    struct Case {
        const char* name;
        std::function<void(FileModel&)> make;
    };
    const Case cases[] = {
        {"files dropped on the playlist", [&](FileModel& test) { test.model().importFiles({song}, 0); }},
        {"a new playlist", [](FileModel& test) { test.model().newPlaylist(); }},
        {"the open panel", [](FileModel& test) { test.model().promptOpenPlaylist(); }},
        {"Ctrl+S", [](FileModel& test) { test.model().save(); }},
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
        std::string saidMeanwhile, saidInCzech;
        whileNextSave(test, [&] {
            c.make(test);
            saidMeanwhile = model.status();
            const std::shared_ptr<void> english(nullptr,
                                                [](void*) { Loc::setLanguageForTesting(AppLanguage::english); });
            model.setLanguage(AppLanguage::czech);
            saidInCzech = model.status();
            model.setLanguage(AppLanguage::english);
        });
        const fs::path file = shows / (std::string(c.name) + ".cadenzioorvo");
        ASSERT_TRUE(model.saveAs(file)) << model.status();

        EXPECT_EQ(saidMeanwhile, "The playlist is being saved. Try again when it is saved.");
        EXPECT_EQ(saidInCzech, "Playlist se ukládá. Zkuste to znovu, až bude uložen.");
        EXPECT_EQ(model.status(), "") << "what was said while the save ran stayed once it had ended";
        EXPECT_EQ(model.playlistFileURL(), file);
        EXPECT_EQ(model.document().songs, before.songs) << "the playlist changed";
        EXPECT_EQ(testing::playlistTitles(model.document()), (Titles{"One", "Two"}));
        EXPECT_FALSE(model.importProgress());
        EXPECT_TRUE(test.rig.panels->openRequests.empty());
        EXPECT_TRUE(test.rig.questions->asked.empty());
    }
}

/// Every song's audio in the playlist file, as the songs of its document name it.
void expectEverySongsAudio(const fs::path& file) {
    ScratchFolder unpacked;
    ShowPackage::unpack(file, unpacked / "read", ShowPackage::Kind::orvoPlaylist);
    const ShowDocument document = ShowBundleIO::load(unpacked / "read");
    for (const Song& song : document.songs) {
        const fs::path media = ShowBundleIO::mediaDirectory(unpacked / "read") / *song.tracks.at(0).mediaRelativePath;
        EXPECT_TRUE(fs::exists(media) && fs::file_size(media) > 1000) << song.title << " lost its audio";
    }
}

/// What a switch answered during an automatic save opens.
enum class SwitchTarget { file, newPlaylist, folderPlaylist };

class OrvoModelSwitchWhileSaving : public ::testing::TestWithParam<SwitchTarget> {};

TEST_P(OrvoModelSwitchWhileSaving, AnsweredWhileAnAutomaticSaveReadsTheFileItWaitsForItAndTheOldFileStaysWhole) {
    // The heartbeat goes on while the stop question is open, and a song's facts
    // coming in start an automatic save of the open playlist; meanwhile the phone
    // moves a song. "Stop and continue" is answered while the save reads the file:
    // once with its reads held, as a slow stick holds them, then in rounds with
    // nothing held, answered right after the save began.
    const SwitchTarget target = GetParam();
    for (int round = 0; round < 9; ++round) {
        const bool held = round == 0;
        SCOPED_TRACE(held ? std::string("the reads held") : "round " + std::to_string(round));
        ScratchFolder shows;
        const fs::path other = testing::packPlaylist(shows / "elsewhere" / "Other.cadenzioorvo", {"X1", "X2", "X3"});
        const fs::path folderPlaylist = shows / "elsewhere" / "Old list";
        ShowPackage::unpack(other, folderPlaylist, ShowPackage::Kind::orvoPlaylist);
        testing::ModelRig rig;
        // Short songs: their facts are read at idle priority, which a busy machine starves.
        rig.writeLibrary({2, 2});
        OrvoModel& model = rig.start();
        rig.awaitDecodes();
        const fs::path tour = shows / "Tour.cadenzioorvo";
        ASSERT_TRUE(model.saveAs(tour)) << model.status();
        ASSERT_TRUE(rig.serviceUntil([&] {
            model.tick();
            return !model.isReadingTags() && !model.isReadingWaveforms() && model.loudnessPending() == 0 &&
                   !model.isSaving() && !model.isDirty();
        })) << "the songs' facts did not come in";
        model.togglePlayPause();
        ASSERT_TRUE(rig.tickUntil([&] { return model.snapshot().state == TransportState::playing; }));

        rig.busyWork->beside = true;
        std::optional<testing::WatchedReads> reads;
        if (held) reads.emplace(tour);
        bool saveStarted = false;
        rig.questions->whileShown = [&] {
            if (std::exchange(saveStarted, true)) return;
            if (reads) reads->hold();
            EXPECT_FALSE(OrvoModelTestAccess::saveAutomatically(model));
            if (reads) {
                EXPECT_TRUE(testing::waitFor([&] { return reads->held() > 0; }, testing::ModelRig::patience))
                    << "the save did not read the file";
            }
            model.handleRemote(C::MovePlaylistItem{1, 0});
        };
        rig.questions->queued = {"Stop and continue", "Save"};
        switch (target) {
        case SwitchTarget::file:
            model.openPlaylist(other);
            ASSERT_TRUE(rig.serviceUntil([&] { return !rig.questions->asked.empty(); }));
            break;
        case SwitchTarget::newPlaylist: model.newPlaylist(); break;
        case SwitchTarget::folderPlaylist: model.openPlaylist(folderPlaylist); break;
        }
        ASSERT_TRUE(saveStarted);
        if (reads) reads->release();
        const Titles opened = target == SwitchTarget::newPlaylist ? Titles{} : Titles{"X1", "X2", "X3"};
        ASSERT_TRUE(rig.serviceUntil([&] {
            return !model.isSaving() && testing::playlistTitles(model.document()) == opened;
        })) << "the chosen playlist did not open";
        rig.tick(2);

        EXPECT_EQ(testing::playlistTitles(model.document()), opened) << "the phone's edit landed in the new playlist";
        // An old folder playlist is unsaved until it is saved as one file.
        EXPECT_EQ(model.isDirty(), target == SwitchTarget::folderPlaylist);
        EXPECT_EQ(model.playlistFileURL(), target == SwitchTarget::file ? std::optional(other) : std::nullopt);
        EXPECT_EQ(rig.questions->asked.at(0).title, "Playback is running");
        ShowDocument saved;
        ASSERT_NO_THROW(saved = testing::readPlaylist(tour)) << "the old file no longer opens";
        EXPECT_EQ(testing::playlistTitles(saved), (Titles{"Song 2", "Song 1"})) << "the phone's edit did not reach it";
        expectEverySongsAudio(tour);
    }
}

INSTANTIATE_TEST_SUITE_P(To, OrvoModelSwitchWhileSaving,
                         ::testing::Values(SwitchTarget::file, SwitchTarget::newPlaylist, SwitchTarget::folderPlaylist),
                         [](const ::testing::TestParamInfo<SwitchTarget>& info) -> std::string {
                             switch (info.param) {
                             case SwitchTarget::file: return "AnotherPlaylistFile";
                             case SwitchTarget::newPlaylist: return "ANewPlaylist";
                             case SwitchTarget::folderPlaylist: return "AnOldFolderPlaylist";
                             }
                             return "";
                         });

TEST(OrvoModelWhileSaving, ASaveOfAFolderThatLostItsManifestFailsAndTheFileKeepsItsLastVersion) {
    for (const bool asked : {true, false}) {
        SCOPED_TRACE(asked ? "Ctrl+S" : "an automatic save");
        ScratchFolder shows;
        FileModel test({"One", "Two"});
        OrvoModel& model = test.model();
        const fs::path file = shows / "Tour.cadenzioorvo";
        ASSERT_TRUE(model.saveAs(file)) << model.status();
        // The songs' facts and the save they bring come first.
        awaitAnalysis(model);
        model.setCrossfade(2);
        // Between the save's look at the folder and its file work, the folder loses its document.
        test.rig.busyWork->beforeWork = [&] { fs::remove(model.bundleURL() / ShowBundlePaths::manifest); };
        if (asked)
            model.save();
        else
            OrvoModelTestAccess::saveAutomatically(model);
        ASSERT_TRUE(test.rig.serviceUntil([&] { return !model.isSaving(); }));

        EXPECT_TRUE(model.status().starts_with("Could not save the playlist: ")) << model.status();
        EXPECT_TRUE(model.isDirty());
        ShowDocument saved;
        ASSERT_NO_THROW(saved = testing::readPlaylist(file)) << "the file no longer opens";
        EXPECT_EQ(testing::playlistTitles(saved), (Titles{"One", "Two"}));
        EXPECT_EQ(saved.playlists.at(0).crossfadeMilliseconds, 0);
        expectEverySongsAudio(file);
    }
}

} // namespace
} // namespace cadenzio
