// The model's questions through a scripted question port: the exact texts,
// choices, roles and shortcuts of every question in English and Czech, the
// keys the dialog's buttons answer to, and what each answer does — the two
// questions before the open playlist is replaced, the two before quitting, the
// question before a save would write over a file that changed on disk, and the
// removal questions, which act on the items asked about; and long titles and
// file names quoted as far as they are shown.
#include "app/model/OrvoModel.hpp"
#include "app/model/support/FileFaults.hpp"
#include "app/model/support/ImportFixtures.hpp"
#include "app/model/support/ModelRig.hpp"
#include "app/model/support/ModelTestAccess.hpp"
#include "app/model/support/PackedEntries.hpp"
#include "app/model/support/PlaylistFiles.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/localization/Localization.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/showfiles/ShowBundlePaths.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "support/ScratchFolder.hpp"
#include "support/WaitFor.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <span>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using testing::ModelRig;
using testing::ScratchFolder;
using Role = OrvoQuestion::Choice::Role;
using Titles = std::vector<std::string>;
using Reply = OrvoModel::TerminateReply;

/// A model that plays without a sound card, over an untitled playlist of four songs.
struct Stage {
    // Writes the library before the model starts, so that the model comes up with it as the
    // untitled playlist. The decodes are awaited so that play() finds a song ready.
    explicit Stage(const std::vector<double>& seconds = {5, 5, 5, 5},
                   PlaylistAdvanceMode mode = PlaylistAdvanceMode::manual) {
        rig.writeLibrary(seconds, mode);
        rig.start();
        rig.awaitDecodes();
    }
    OrvoModel& model() { return *rig.model; }
    testing::ScriptedQuestions& questions() { return *rig.questions; }
    // Toggles, so it must be called while the music is stopped or paused; on a playing model it
    // would pause and then wait in vain. The assertion ends this method only, not the test that
    // calls it.
    void play() {
        model().togglePlayPause();
        ASSERT_TRUE(rig.tickUntil([&] { return model().snapshot().state == TransportState::playing; }));
    }
    /// Opens a playlist file of two songs and waits for it.
    fs::path openFile() {
        // The file's stem gives the playlist its name, “Tour”, in the questions. If music plays or
        // changes are unsaved, the opening raises questions that get whatever answers the test has
        // scripted. The checks are EXPECT because ASSERT cannot be used in a function that returns
        // a value.
        const fs::path file = testing::packPlaylist(shows / "Tour.cadenzioorvo", {"One", "Two"});
        model().openPlaylist(file);
        EXPECT_TRUE(rig.serviceUntil([&] { return model().playlistFileURL() == file; }));
        rig.awaitDecodes();
        return file;
    }
    // Makes the playlist dirty in a way that can be found again on disk: 2 s of crossfade is saved
    // as 2000 ms, while a freshly packed playlist has 0. Tests tell a saved edit from a lost one
    // by that number.
    void edit() { model().setCrossfade(2); }
    /// Waits for the file being opened to be read and asked about, without letting
    /// the music play on meanwhile.
    void awaitOpening() {
        // Questions are asked from within this wait, so the scripted answers and the whileShown
        // handlers run before it returns. With nothing being opened it ends at the first check. No
        // virtual time passes in the model, so the playing position measured before and after
        // stays comparable.
        ASSERT_TRUE(testing::waitFor(
            [&] {
                OrvoModelTestAccess::serviceWithoutTime(model());
                // The questions come at the next turn of the event loop.
                rig.scheduler->advance(0);
                return !model().openingName();
            },
            std::chrono::seconds(60)));
    }

    // Members are destroyed in reverse order: the model goes first and the folder with its
    // playlist files after it.
    ScratchFolder shows;
    ModelRig rig;
};

/// Runs the model until the songs' tags and loudness are in, and the save that follows them is made.
void awaitAnalysis(Stage& stage) {
    // A playlist that has just opened is still being analysed, and the model then saves what it
    // found by itself. A test that replaces the file or reads it back waits here first, so that
    // this save does not fall between its own steps.
    ASSERT_TRUE(testing::waitFor(
        [&] {
            stage.rig.tick();
            const OrvoModel& model = stage.model();
            return !model.isReadingTags() && !model.isReadingWaveforms() && model.loudnessPending() == 0;
        },
        std::chrono::seconds(60)));
}

// The last three lists run in parallel: the role and the shortcut at a position belong to the
// choice at the same position. An empty key means that the button has no Ctrl shortcut.
struct Expected {
    std::string title, message;
    bool isWarning;
    Titles choices;
    std::vector<Role> roles;
    std::vector<std::optional<std::string>> keys;
};

// Each part is checked on its own without stopping at the first difference, so one run shows
// everything that is wrong with a question.
void expectAsked(const testing::AskedQuestion& asked, const Expected& expected) {
    EXPECT_EQ(asked.title, expected.title);
    EXPECT_EQ(asked.message, expected.message);
    EXPECT_EQ(asked.isWarning, expected.isWarning);
    EXPECT_EQ(asked.choices, expected.choices);
    EXPECT_EQ(asked.roles, expected.roles);
    EXPECT_EQ(asked.commandKeys, expected.keys);
}

class LanguageScope {
public:
    // The language is set for the whole process, so the destructor puts it back even when a failed
    // assertion leaves the test early. It goes back to English and not to the language before, so
    // one scope must not be nested in another that is still needed.
    explicit LanguageScope(AppLanguage language) { Loc::setLanguageForTesting(language); }
    ~LanguageScope() { Loc::setLanguageForTesting(AppLanguage::english); }
};

TEST(OrvoModelQuestions, EveryQuestionHasItsTextsChoicesRolesAndShortcutsInBothLanguages) {
    const std::nullopt_t none = std::nullopt;
    struct Case {
        const char* name;
        std::function<void(Stage&)> raise;
        Expected english, czech;
    };
    // Each case brings a fresh stage to the point where exactly one question is raised. The
    // expected values follow the order of Expected: title, message, warning, choices, roles,
    // shortcuts. No answer is scripted, so the question counts as cancelled and no second one
    // follows it.
    const Case cases[] = {
        {"stop before another playlist",
         [](Stage& stage) {
             stage.play();
             stage.model().newPlaylist();
         },
         {"Playback is running",
          "Another playlist stops playback.",
          false,
          {"Stop and continue", "Cancel"},
          {Role::normal, Role::cancel},
          {none, none}},
         {"Přehrávání běží",
          "Jiný playlist zastaví přehrávání.",
          false,
          {"Zastavit a pokračovat", "Zrušit"},
          {Role::normal, Role::cancel},
          {none, none}}},
        {"stop before a playlist file",
         [](Stage& stage) {
             stage.play();
             // Unlike a new playlist, which asks within the call, a file is read first and asked
             // about at a later turn of the event loop. Without the wait, the case would end
             // before the question.
             stage.model().openPlaylist(testing::packPlaylist(stage.shows / "Other.cadenzioorvo", {"Other"}));
             stage.awaitOpening();
         },
         {"Playback is running",
          "Opening “Other” stops playback.",
          false,
          {"Stop and continue", "Cancel"},
          {Role::normal, Role::cancel},
          {none, none}},
         {"Přehrávání běží",
          "Otevření “Other” zastaví přehrávání.",
          false,
          {"Zastavit a pokračovat", "Zrušit"},
          {Role::normal, Role::cancel},
          {none, none}}},
        {"save before another playlist",
         [](Stage& stage) {
             // Nothing plays here, so the stop question is left out and the save question is the
             // only one.
             stage.edit();
             stage.model().newPlaylist();
         },
         {"Save changes to “Untitled playlist”?",
          "If you don't save, the changes since the last save are lost.",
          true,
          {"Save", "Cancel", "Don’t save"},
          {Role::normal, Role::cancel, Role::destructive},
          {none, none, "d"}},
         {"Uložit změny v “Playlist bez názvu”?",
          "Pokud neuložíte, změny od posledního uložení se ztratí.",
          true,
          {"Uložit", "Zrušit", "Neukládat"},
          {Role::normal, Role::cancel, Role::destructive},
          {none, none, "d"}}},
        {"save before the open file, changed on disk since, opens again",
         [](Stage& stage) {
             // The file must be the open one before it is packed again; only then does the new
             // version count as a change made after the opening. This changes the message: saving
             // in place would replace the version on disk, so the text speaks of a new file.
             const fs::path file = stage.openFile();
             stage.edit();
             testing::packPlaylist(file, {"Version two"});
             stage.model().openPlaylist(file);
             stage.awaitOpening();
         },
         {"Save changes to “Tour”?",
          "“Tour.cadenzioorvo” changed on disk after it was opened or saved here. Save puts your changes into a new "
          "file; if you don't save, they are lost.",
          true,
          {"Save", "Cancel", "Don’t save"},
          {Role::normal, Role::cancel, Role::destructive},
          {none, none, "d"}},
         {"Uložit změny v “Tour”?",
          "“Tour.cadenzioorvo” se na disku změnil po otevření nebo uložení zde. Volba Uložit vaše změny uloží do "
          "nového souboru; pokud neuložíte, ztratí se.",
          true,
          {"Uložit", "Zrušit", "Neukládat"},
          {Role::normal, Role::cancel, Role::destructive},
          {none, none, "d"}}},
        {"quit while playing",
         [](Stage& stage) {
             stage.play();
             // Cancelling the question must come back as a cancelled quit, or the application
             // would close although the operator chose to stay.
             EXPECT_EQ(stage.model().handleTerminateRequest(), Reply::cancel);
         },
         {"Playback is running",
          "Quitting stops the music.",
          true,
          {"Quit", "Cancel"},
          {Role::normal, Role::cancel},
          {none, none}},
         {"Přehrávání běží",
          "Ukončení zastaví hudbu.",
          true,
          {"Ukončit", "Zrušit"},
          {Role::normal, Role::cancel},
          {none, none}}},
        {"save before quitting",
         [](Stage& stage) {
             stage.openFile();
             // The music is stopped, so of the two questions before quitting only the one about
             // changes is due. It names the playlist by the file's stem, “Tour”.
             stage.edit();
             EXPECT_EQ(stage.model().handleTerminateRequest(), Reply::cancel);
         },
         {"Save changes before quitting?",
          "If you quit without saving, the changes in “Tour” since the last save will be lost.",
          true,
          {"Save", "Cancel", "Don’t save"},
          {Role::normal, Role::cancel, Role::destructive},
          {none, none, "d"}},
         {"Uložit změny před ukončením?",
          "Pokud aplikaci ukončíte bez uložení, změny v “Tour” od posledního uložení se ztratí.",
          true,
          {"Uložit", "Zrušit", "Neukládat"},
          {Role::normal, Role::cancel, Role::destructive},
          {none, none, "d"}}},
        {"remove one song",
         [](Stage& stage) { stage.model().removeItem(1); },
         {"Remove “Song 2” from the playlist?",
          "The song and its copy in the playlist are removed when you save the playlist.",
          true,
          {"Remove", "Cancel"},
          {Role::destructive, Role::cancel},
          {none, none}},
         {"Odebrat “Song 2” z playlistu?",
          "Skladba a její kopie v playlistu se odeberou, až playlist uložíte.",
          true,
          {"Odebrat", "Zrušit"},
          {Role::destructive, Role::cancel},
          {none, none}}},
        {"remove the selected songs",
         [](Stage& stage) {
             // Three selected items give the plural texts with the count, (3). A selection of one
             // item gets the texts for a single song, as a later test shows.
             for (const std::int64_t index : {0, 2, 3}) stage.model().toggleSelected(index);
             stage.model().removeSelected();
         },
         {"Remove the selected songs (3) from the playlist?",
          "The songs and their copies in the playlist are removed when you save the playlist.",
          true,
          {"Remove", "Cancel"},
          {Role::destructive, Role::cancel},
          {none, none}},
         {"Odebrat vybrané skladby (3) z playlistu?",
          "Skladby a jejich kopie v playlistu se odeberou, až playlist uložíte.",
          true,
          {"Odebrat", "Zrušit"},
          {Role::destructive, Role::cancel},
          {none, none}}},
    };
    // Eight cases in two languages make 16 stages. The language is set before the stage is built,
    // so everything the model phrases from its start on is in that language.
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::czech}) {
        const LanguageScope scope(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (language == AppLanguage::czech ? " (Czech)" : ""));
            Stage stage;
            c.raise(stage);
            // An assertion and not an expectation, because the next line reads the first entry,
            // which would not exist if nothing was asked.
            ASSERT_EQ(stage.questions().asked.size(), 1u);
            expectAsked(stage.questions().asked[0], language == AppLanguage::czech ? c.czech : c.english);
        }
    }
}

TEST(OrvoModelQuestions, ButtonsAnswerToReturnEscapeAndTheirCtrlShortcut) {
    using Choice = OrvoQuestion::Choice;
    const OrvoQuestion save(
        "Save?", "", true,
        {Choice("Save"), Choice("Cancel", Role::cancel), Choice("Don’t save", Role::destructive, {}, "d")});
    // Return belongs to the first choice and Escape to the one with the cancel role. The third
    // button has its own shortcut, found by its letter in either case. No choice carries “s”, so
    // that key finds nothing.
    EXPECT_EQ(save.choiceForReturn(), 0u);
    EXPECT_EQ(save.choiceForEscape(), 1u);
    EXPECT_EQ(save.choiceForControlKey("d"), 2u);
    EXPECT_EQ(save.choiceForControlKey("D"), 2u);
    EXPECT_EQ(save.choiceForControlKey("s"), std::nullopt);

    // A shortcut takes the place of the other keys; without choices nothing answers.
    const OrvoQuestion shortcutOnly("?", "", false, {Choice("Close", Role::cancel, {}, "w"), Choice("Go")});
    // “Close” is first and has the cancel role, so it would answer to both Return and Escape, but
    // its shortcut replaces them. Return is not passed on to “Go”, the second choice, either.
    EXPECT_EQ(shortcutOnly.choiceForReturn(), std::nullopt);
    EXPECT_EQ(shortcutOnly.choiceForEscape(), std::nullopt);
    EXPECT_EQ(shortcutOnly.choiceForControlKey("w"), 0u);
    const OrvoQuestion empty("?", "", false, {});
    EXPECT_EQ(empty.choiceForReturn(), std::nullopt);
    EXPECT_EQ(empty.choiceForEscape(), std::nullopt);
}

TEST(OrvoModelQuestions, TheStopQuestionStopsAndGoesOnOrLeavesEverything) {
    // Pressing Escape and choosing “Cancel” must come to the same thing, for a new playlist as
    // well as for a file.
    for (const char* answer : {"Escape", "Cancel"}) {
        SCOPED_TRACE(answer);
        Stage stage;
        const fs::path other = testing::packPlaylist(stage.shows / "Other.cadenzioorvo", {"Other"});
        stage.play();
        // This answer stands for each question that follows, while the queued answers used further
        // down are taken one after another. Here it serves both the new playlist's question and
        // the file's.
        stage.questions().answer = answer;
        stage.model().newPlaylist();
        stage.model().openPlaylist(other);
        stage.awaitOpening();
        // A stop that had been sent in spite of the answer would show in the snapshot only after a
        // heartbeat, so the checks wait for two.
        stage.rig.tick(2);
        EXPECT_EQ(stage.questions().asked.size(), 2u);
        EXPECT_EQ(stage.model().snapshot().state, TransportState::playing);
        EXPECT_EQ(stage.model().document().songs.size(), 4u);
        EXPECT_FALSE(stage.model().openingName());
    }
    {
        // Paused with nothing unsaved: no question.
        Stage stage;
        stage.play();
        // Paused music is not playing, so there is nothing to stop and no reason to ask. The new
        // playlist is there as soon as the call returns.
        stage.model().togglePlayPause();
        ASSERT_TRUE(stage.rig.tickUntil([&] { return stage.model().snapshot().state == TransportState::paused; }));
        stage.model().newPlaylist();
        EXPECT_TRUE(stage.questions().asked.empty());
        EXPECT_TRUE(stage.model().document().songs.empty());
    }
    Stage stage;
    stage.play();
    stage.edit();
    // "Stop and continue", then the save question: cancelling it ends the switch,
    // and the music it was to stop plays on.
    stage.questions().queued = {"Stop and continue", "Escape"};
    stage.model().newPlaylist();
    // The heartbeats would bring out a stop sent right after the first answer. The stop must wait
    // until the last question is answered, because the second answer can still call the switch
    // off.
    stage.rig.tick(2);
    EXPECT_EQ(stage.model().snapshot().state, TransportState::playing);
    EXPECT_EQ(stage.questions().asked.size(), 2u);
    EXPECT_EQ(stage.model().document().songs.size(), 4u);
    EXPECT_TRUE(stage.model().isDirty());

    // Save: the untitled playlist goes to the save panel; then the music stops for the new playlist.
    stage.questions().queued = {"Stop and continue", "Return"};
    stage.rig.panels->answers.push_back(stage.shows / "Saved.cadenzioorvo");
    stage.model().newPlaylist();
    EXPECT_TRUE(fs::exists(stage.shows / "Saved.cadenzioorvo"));
    EXPECT_TRUE(stage.model().document().songs.empty()) << "saved, then the new playlist";
    EXPECT_FALSE(stage.model().isDirty());
    // The document is replaced within the call, but the snapshot reports the stop only once the
    // heartbeat has run.
    EXPECT_TRUE(stage.rig.tickUntil([&] { return stage.model().snapshot().state == TransportState::stopped; }));
}

TEST(OrvoModelQuestions, TheMusicAgreedToStopPlaysOnWhenTheSwitchEndsWithoutActing) {
    struct Case {
        const char* name;
        /// The answers after "Stop and continue".
        std::deque<std::optional<std::string>> answers;
        /// A colleague's save replaces the file being opened while the save question is open.
        bool replacedMeanwhile;
        const char* status;
    };
    // The three ways a switch can end after the operator agreed to stop the music: the file is no
    // longer the one that was read, the save question is cancelled, or the save panel is. For the
    // last one no panel answer is queued, which counts as cancelled.
    const Case cases[] = {
        {"the file changed on disk after the answer",
         {"Don’t save"},
         true,
         "“Other.cadenzioorvo” changed on disk while it was being opened and was not opened. Open it again."},
        {"the save question cancelled", {"Escape"}, false, ""},
        {"the save panel cancelled", {"Save"}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        const fs::path other = testing::packPlaylist(stage.shows / "Other.cadenzioorvo", {"Other"});
        stage.play();
        stage.edit();
        const std::optional<Uuid> playing = stage.model().snapshot().currentSongID;
        // A question is recorded before the handler runs, so the size counts the one now open. At
        // 2 it is the save question: the file is replaced after the operator agreed to the stop
        // and before the switch acts.
        stage.questions().whileShown = [&] {
            if (c.replacedMeanwhile && stage.questions().asked.size() == 2)
                testing::packPlaylist(other, {"Other, version two"});
        };
        stage.questions().queued = c.answers;
        // The stop question comes first, so its answer goes in front of those the case brings.
        stage.questions().queued.push_front("Stop and continue");
        stage.model().openPlaylist(other);
        stage.awaitOpening();
        // Taken when the switch is over. Ten heartbeats of 0.05 s then make 0.5 s of music, and
        // the check asks for more than 0.3 s, which leaves room for a beat or two.
        const double elapsed = stage.model().elapsedSeconds();
        stage.rig.tick(10);

        ASSERT_EQ(stage.questions().asked.size(), 2u);
        EXPECT_EQ(stage.questions().asked[1].title, "Save changes to “Untitled playlist”?");
        EXPECT_EQ(stage.model().snapshot().state, TransportState::playing) << "stopped for nothing";
        EXPECT_EQ(stage.model().snapshot().currentSongID, playing);
        EXPECT_GT(stage.model().elapsedSeconds(), elapsed + 0.3) << "the music goes on";
        EXPECT_EQ(stage.model().status(), c.status);
        EXPECT_FALSE(stage.model().playlistFileURL());
        EXPECT_EQ(stage.model().document().songs.size(), 4u);
        EXPECT_TRUE(stage.model().isDirty());
    }

    // An old folder playlist that cannot be copied in.
    Stage stage;
    const fs::path legacy = stage.shows / "Old";
    ShowBundleIO::save(OrvoLibrary::newDocument("Old"), legacy);
    stage.play();
    stage.questions().answer = "Stop and continue";
    {
        // The fault is limited to this block, so that the heartbeats after it run with working
        // files. struck() makes sure that the copying really met the fault; otherwise the test
        // could pass for another reason.
        const testing::FileFault fault(1);
        stage.model().openPlaylist(legacy);
        EXPECT_TRUE(fault.struck());
    }
    const double elapsed = stage.model().elapsedSeconds();
    stage.rig.tick(10);
    // Nothing is unsaved here, so the stop question is the only one. The operator has agreed to
    // the stop, and still the failed copy must leave the music and the four songs alone.
    ASSERT_EQ(stage.questions().asked.size(), 1u);
    EXPECT_TRUE(stage.model().status().starts_with("Could not open the playlist: ")) << stage.model().status();
    EXPECT_EQ(stage.model().snapshot().state, TransportState::playing) << "stopped for nothing";
    EXPECT_GT(stage.model().elapsedSeconds(), elapsed + 0.3) << "the music goes on";
    EXPECT_EQ(stage.model().document().songs.size(), 4u);
}

TEST(OrvoModelQuestions, TheOpenFileChangedOnDiskIsAskedAboutAndOpensAsItIsOnDisk) {
    struct Case {
        const char* name;
        /// The answer to the question about the unsaved changes.
        const char* save;
        /// The file the save panel saves them to.
        std::optional<std::string> savedAs;
    };
    const Case cases[] = {
        {"given up", "Don’t save", {}},
        // Saved in place they would take the place of the version on disk: they go to a new file.
        {"saved", "Save", "Mine.cadenzioorvo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        const fs::path file =
            testing::packPlaylist(stage.shows / "Tour.cadenzioorvo", {"One", "Two"}, {}, /*seconds=*/5);
        stage.model().openPlaylist(file);
        stage.awaitOpening();
        // The model saves the tags and the loudness into the file when they are in. Waiting for
        // that makes the file on disk the one this window saved last, which the next step relies
        // on.
        awaitAnalysis(stage);
        ASSERT_EQ(stage.model().playlistFileURL(), file);
        stage.play();
        stage.edit();

        // Handed over again as this window read and saved it, touched since (the same
        // bytes under another time): nothing to ask, nothing to open.
        fs::last_write_time(file, fs::last_write_time(file) + std::chrono::hours(1));
        // The same file by another spelling of its path. The model must recognise it in spite of
        // the extra “.”, or it would read it again and ask to stop the music.
        stage.model().openPlaylist(stage.shows / "." / "Tour.cadenzioorvo");
        EXPECT_FALSE(stage.model().openingName());
        stage.awaitOpening();
        EXPECT_TRUE(stage.questions().asked.empty());
        EXPECT_EQ(stage.model().snapshot().state, TransportState::playing);

        // Another version copied over it, then handed over again: asked about as any other playlist.
        testing::packPlaylist(file, {"Version two"});
        // The order is fixed: first the playing music, then the unsaved changes. The titles
        // checked below depend on it.
        stage.questions().queued = {"Stop and continue", c.save};
        if (c.savedAs) stage.rig.panels->answers.push_back(stage.shows / *c.savedAs);
        stage.model().openPlaylist(file);
        stage.awaitOpening();

        ASSERT_EQ(stage.questions().asked.size(), 2u);
        EXPECT_EQ(stage.questions().asked[0].title, "Playback is running");
        EXPECT_EQ(stage.questions().asked[1].title, "Save changes to “Tour”?");
        // Even when the changes went to “Mine”, the open file is again “Tour”: the save was a step
        // on the way to opening the version on disk, not a change of the open file.
        EXPECT_EQ(stage.model().playlistFileURL(), file);
        EXPECT_EQ(testing::playlistTitles(stage.model().document()), Titles{"Version two"});
        EXPECT_FALSE(stage.model().isDirty());
        EXPECT_EQ(stage.model().status(), "");
        EXPECT_TRUE(stage.rig.tickUntil([&] { return stage.model().snapshot().state == TransportState::stopped; }));
        // The version just opened is analysed and saved in its turn. Reading the file after that
        // shows that this save wrote the new song and did not bring back the old ones.
        awaitAnalysis(stage);
        EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(file)), Titles{"Version two"});
        if (c.savedAs) {
            // The new file holds the old songs together with the edit, so nothing of the
            // operator's work is lost when the other version opens.
            const ShowDocument mine = testing::readPlaylist(stage.shows / *c.savedAs);
            EXPECT_EQ(testing::playlistTitles(mine), (Titles{"One", "Two"}));
            EXPECT_EQ(mine.playlists.at(0).crossfadeMilliseconds, 2000) << "with the changes";
        }
        EXPECT_EQ(testing::hiddenEntries(stage.model().openRoot()), Titles{});
    }
}

TEST(OrvoModelQuestions, ChangesToAnOpenFileThatChangedOnDiskAreNeverSavedOverTheVersionBeingOpened) {
    ScratchFolder links;
    // Stands for the plain case, in which the path used is the file's own. Each case differs from
    // it in how the file is opened, or in how it is named in the save panel.
    const auto itself = [](const fs::path& file) { return file; };
    struct Case {
        const char* name;
        /// The path the playlist is opened by, made from its file's.
        std::function<fs::path(const fs::path& file)> opened;
        /// The name the operator gives in the save panel.
        std::function<fs::path(const fs::path& file)> target;
    };
    const Case cases[] = {
        {"its own name", itself, itself},
        {"its name through a linked folder", itself,
         [&](const fs::path& file) {
             const fs::path link = links / "shows";
             fs::remove(link);
             fs::create_directory_symlink(file.parent_path(), link);
             return link / file.filename();
         }},
        {"the file the symbolic link it was opened by points to",
         [](const fs::path& file) {
             const fs::path link = file.parent_path() / "Link.cadenzioorvo";
             fs::create_symlink(file, link);
             return link;
         },
         itself},
        {"a hard link of it", itself,
         [](const fs::path& file) {
             const fs::path link = file.parent_path() / "Same file.cadenzioorvo";
             // A hard link is a second name for the same file and does not point from one to the
             // other. Resolving the paths would leave two different names, so the model has to
             // recognise the file itself.
             fs::create_hard_link(file, link);
             return link;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        const fs::path file = testing::packPlaylist(stage.shows / "Tour.cadenzioorvo", {"One", "Two"});
        const fs::path opened = c.opened(file);
        stage.model().openPlaylist(opened);
        stage.awaitOpening();
        ASSERT_EQ(stage.model().playlistFileURL(), opened);
        stage.edit();
        // Another version copied over it, then handed over again; the changes are to be saved.
        testing::copyPlaylistOver(file, {"Version two"});
        // Read after the copy, so these are the bytes that must survive. The changes in the window
        // belong to the older version.
        const std::string onDisk = testing::readFile(file);
        // The target is made only now, so a link made here leads to the version that was copied
        // over the file.
        const fs::path target = c.target(file);
        stage.questions().answer = "Save";
        stage.rig.panels->answers.push_back(target);
        stage.model().openPlaylist(opened);
        stage.awaitOpening();

        ASSERT_EQ(stage.rig.panels->saveRequests.size(), 1u);
        // A copy's name is proposed, built from the name the playlist was opened by: “Tour copy”,
        // or “Link copy” where it was opened through the symbolic link. Accepting the proposal
        // therefore does not hit the file being opened.
        EXPECT_EQ(stage.rig.panels->saveRequests[0].proposedName, opened.stem().string() + " copy")
            << "the panel proposed the file being opened";
        // Compared inside EXPECT_TRUE, so a failure prints the message and not the bytes of two
        // whole playlist files.
        EXPECT_TRUE(testing::readFile(file) == onDisk) << "the version asked to open was saved over";
        EXPECT_EQ(stage.model().status(), "Could not save the playlist: “" + target.filename().string() +
                                              "” is the playlist file being opened. Choose another name.");
        EXPECT_EQ(stage.model().playlistFileURL(), opened);
        EXPECT_EQ(testing::playlistTitles(stage.model().document()), (Titles{"One", "Two"}));
        EXPECT_TRUE(stage.model().isDirty()) << "the changes were not saved anywhere";
        // A refused save must not leave its temporary files beside the playlists either.
        EXPECT_EQ(testing::hiddenEntries(stage.shows.path()), Titles{});
        // The two paths differ only in the case opened through a symbolic link. Writing to that
        // path by replacing it would turn the link into a file of its own.
        EXPECT_EQ(fs::is_symlink(opened), opened != file) << "a link stays a link";
        // Left out where the target has the file's own name, since nothing was linked there under
        // a new name. For the hard link, both names must still lead to one file.
        if (fs::exists(target) && target.filename() != file.filename()) {
            EXPECT_TRUE(fs::equivalent(target, file)) << "a link stays a link";
        }
    }
}

TEST(OrvoModelQuestions, NoSaveWritesOverAnotherVersionCopiedOverTheOpenFileUnasked) {
    // The four ways a save can come about: the operator's own command, the question before another
    // playlist, the question before quitting, and the model's own save, which nobody asked for.
    enum class Path { save, switchQuestion, quit, automatic };
    struct Case {
        const char* name;
        Path path;
        /// The other version is copied over the file while the first question is
        /// open, not before anything is asked.
        bool copiedWhileAsked;
        std::deque<std::optional<std::string>> answers;
        /// The name given in the save panel ("": cancelled); none: no panel.
        const char* panel;
        /// The choices of the question that says the file changed; none: not asked.
        std::optional<Titles> changedQuestion;
        bool savedToCopy;
        /// The switch or the quit went ahead.
        bool wentAhead;
    };
    // Saving on command has nothing to give up, so that question offers just two choices. A switch
    // or a quit can go on without the changes and has the third one.
    const Titles saveOrCancel{"Save", "Cancel"}, saveCancelOrGiveUp{"Save", "Cancel", "Don’t save"};
    const Case cases[] = {
        {"Ctrl+S, cancelled", Path::save, false, {"Cancel"}, nullptr, saveOrCancel, false, false},
        {"Ctrl+S, Escape", Path::save, false, {"Escape"}, nullptr, saveOrCancel, false, false},
        {"Ctrl+S, the panel cancelled", Path::save, false, {"Save"}, "", saveOrCancel, false, false},
        {"Ctrl+S, into a new file", Path::save, false, {"Return"}, "Tour copy", saveOrCancel, true, true},
        // The switch's save question answers from what the window knows (nothing
        // looked at the file since): Save looks, beside the window, and asks anew.
        {"switch, cancelled",
         Path::switchQuestion,
         false,
         {"Save", "Cancel"},
         nullptr,
         saveCancelOrGiveUp,
         false,
         false},
        {"switch, the panel cancelled",
         Path::switchQuestion,
         false,
         {"Save", "Save"},
         "",
         saveCancelOrGiveUp,
         false,
         false},
        {"switch, into a new file",
         Path::switchQuestion,
         false,
         {"Save", "Save"},
         "Tour copy",
         saveCancelOrGiveUp,
         true,
         true},
        {"switch, given up", Path::switchQuestion, false, {"Save", "Ctrl+D"}, nullptr, saveCancelOrGiveUp, false, true},
        // Judged when the answer acts: Save to a question that did not say so yet asks anew.
        {"switch, changed while asked, then cancelled",
         Path::switchQuestion,
         true,
         {"Save", "Cancel"},
         nullptr,
         saveCancelOrGiveUp,
         false,
         false},
        {"switch, changed while asked, into a new file",
         Path::switchQuestion,
         true,
         {"Save", "Save"},
         "Tour copy",
         saveCancelOrGiveUp,
         true,
         true},
        {"quit, cancelled", Path::quit, false, {"Save", "Cancel"}, nullptr, saveCancelOrGiveUp, false, false},
        {"quit, the panel cancelled", Path::quit, false, {"Save", "Save"}, "", saveCancelOrGiveUp, false, false},
        {"quit, into a new file", Path::quit, false, {"Save", "Save"}, "Tour copy", saveCancelOrGiveUp, true, true},
        {"quit, given up", Path::quit, false, {"Save", "Don’t save"}, nullptr, saveCancelOrGiveUp, false, true},
        // The control: nobody asked for this save.
        {"the automatic save", Path::automatic, false, {}, nullptr, std::nullopt, false, false},
    };
    // The text fits the buttons: only a question that offers "Don’t save" says what it loses.
    const std::string changedOnDisk = "“Tour.cadenzioorvo” changed on disk after it was opened or saved here. Save "
                                      "puts your changes into a new file.";
    const std::string changedOnDiskOrLost = "“Tour.cadenzioorvo” changed on disk after it was opened or saved here. "
                                            "Save puts your changes into a new file; if you don't save, they are lost.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        const fs::path file = stage.openFile();
        stage.edit();
        std::string onDisk;
        // Copies the other version and notes its bytes in one step. The comparison further down
        // thus holds whether the copy is made before the first question or while it is open.
        const auto copyOver = [&] {
            testing::copyPlaylistOver(file, {"Colleague's one", "Colleague's two"});
            onDisk = testing::readFile(file);
        };
        if (c.copiedWhileAsked) {
            stage.questions().whileShown = [&] {
                // Copied during the first question only. Another copy during the second would
                // change the file once more after the operator was told about it.
                if (stage.questions().asked.size() == 1) copyOver();
            };
        } else {
            copyOver();
        }
        stage.questions().queued = c.answers;
        const fs::path copy = stage.shows / "Tour copy.cadenzioorvo";
        if (c.panel) {
            // No panel name means that no panel is expected; an empty name queues a cancelled
            // panel. The name is given without an extension, “Tour copy”, while the file looked
            // for ends in .cadenzioorvo, so the save has to add it.
            stage.rig.panels->answers.push_back(*c.panel ? std::optional(stage.shows / c.panel) : std::nullopt);
        }
        std::optional<Reply> reply;
        switch (c.path) {
        case Path::save: stage.model().save(); break;
        case Path::switchQuestion: stage.model().newPlaylist(); break;
        case Path::quit: reply = stage.model().handleTerminateRequest(); break;
        // The automatic save returns false and asks nothing; what it did not do is told in the
        // status line.
        case Path::automatic: EXPECT_FALSE(stage.model().saveAutomatically()); break;
        }

        EXPECT_TRUE(testing::readFile(file) == onDisk) << "the version on disk was saved over";
        std::vector<testing::AskedQuestion> changed;
        // A case without such a question does not compare equal to the three choices and gets the
        // shorter text here. It is not used then, because nothing may have been asked at all.
        const std::string& changedText = c.changedQuestion == saveCancelOrGiveUp ? changedOnDiskOrLost : changedOnDisk;
        // Picked out by their message, since a switch or a quit first asks the ordinary save
        // question, which says nothing of the change on disk. Exactly one question that does say
        // so must follow: no answer may go unheard, and none is asked for twice.
        for (const testing::AskedQuestion& asked : stage.questions().asked)
            if (asked.message == changedText) changed.push_back(asked);
        if (c.changedQuestion) {
            EXPECT_EQ(changed.size(), 1u);
            for (const testing::AskedQuestion& asked : changed) {
                EXPECT_EQ(asked.title, "Save changes to “Tour”?");
                EXPECT_EQ(asked.choices, *c.changedQuestion);
            }
        } else {
            EXPECT_TRUE(stage.questions().asked.empty());
            EXPECT_EQ(stage.model().status(), "“Tour.cadenzioorvo” changed on disk after it was opened or saved "
                                              "here, and was not saved over. Use Save As to save the playlist to a "
                                              "new file.");
        }
        // Counts the panels too, so a save that opened one without need, or twice, is found.
        EXPECT_EQ(stage.rig.panels->saveRequests.size(), c.panel ? 1u : 0u);
        for (const OrvoFilePanels::SaveRequest& request : stage.rig.panels->saveRequests)
            EXPECT_EQ(request.proposedName, "Tour copy");
        EXPECT_EQ(fs::exists(copy), c.savedToCopy);
        if (fs::exists(copy)) {
            const ShowDocument saved = testing::readPlaylist(copy);
            EXPECT_EQ(testing::playlistTitles(saved), (Titles{"One", "Two"}));
            EXPECT_EQ(saved.playlists.at(0).crossfadeMilliseconds, 2000) << "with the changes";
        }
        if (reply) {
            // What “went ahead” means depends on the path: a quit answers that it may happen now,
            // a switch leaves an empty new playlist, and a save on command makes the new file the
            // open one.
            EXPECT_EQ(*reply, c.wentAhead ? Reply::now : Reply::cancel);
        } else if (c.path == Path::switchQuestion) {
            EXPECT_EQ(stage.model().document().songs.empty(), c.wentAhead) << "the new playlist";
        } else if (c.wentAhead) {
            EXPECT_EQ(stage.model().playlistFileURL(), copy);
        }
        // Whatever was cancelled, the window must be as before: the same open file, its own two
        // songs and the changes still marked as unsaved, so that they can be saved later.
        if (!c.wentAhead) {
            EXPECT_EQ(stage.model().playlistFileURL(), file);
            EXPECT_EQ(testing::playlistTitles(stage.model().document()), (Titles{"One", "Two"}));
            EXPECT_TRUE(stage.model().isDirty());
        }
        EXPECT_EQ(testing::hiddenEntries(stage.shows.path()), Titles{});
    }
}

TEST(OrvoModelQuestions, TheSaveQuestionSavesOrDiscardsOrKeepsThePlaylist) {
    struct Case {
        const char* answer;
        std::optional<std::string> panel;
        bool switched, saved;
        std::size_t panelsShown;
    };
    const Case ofAFile[] = {
        {"Escape", {}, false, false, 0},    {"Cancel", {}, false, false, 0}, {"Ctrl+D", {}, true, false, 0},
        {"Don’t save", {}, true, false, 0}, {"Return", {}, true, true, 0},
    };
    // The untitled playlist has no file yet, so each answer that saves goes through the panel.
    // Cancelling that panel cancels the switch as well: the changes are in no file yet.
    const Case ofTheUntitled[] = {
        {"Escape", {}, false, false, 0},
        {"Ctrl+D", {}, true, false, 0},
        {"Return", "Saved.cadenzioorvo", true, true, 1},
        {"Save", {}, false, false, 1}, // the save panel is cancelled
    };
    for (const bool untitled : {false, true}) {
        // The two lists have different lengths, five and four. A span gives both one type, which
        // the conditional needs.
        for (const Case& c : untitled ? std::span<const Case>(ofTheUntitled) : std::span<const Case>(ofAFile)) {
            SCOPED_TRACE(std::string(c.answer) + (untitled ? " (untitled)" : " (a file)"));
            Stage stage;
            const std::optional<fs::path> file = untitled ? std::nullopt : std::optional(stage.openFile());
            stage.edit();
            stage.questions().answer = c.answer;
            if (c.panel) stage.rig.panels->answers.push_back(stage.shows / *c.panel);
            stage.model().newPlaylist();

            EXPECT_EQ(stage.model().document().songs.empty(), c.switched);
            // After a switch the new playlist is clean, whether the old changes were saved or
            // given up. Without a switch the edit is still there and still unsaved.
            EXPECT_EQ(stage.model().isDirty(), !c.switched);
            EXPECT_EQ(stage.rig.panels->saveRequests.size(), c.panelsShown);
            if (file) {
                // Read from the file itself: 2000 if the edit was saved, otherwise the 0 it was
                // packed with. Giving the changes up must leave the file as it was.
                EXPECT_EQ(testing::readPlaylist(*file).playlists.at(0).crossfadeMilliseconds, c.saved ? 2000 : 0);
            } else if (c.panel) {
                EXPECT_EQ(fs::exists(stage.shows / *c.panel), c.saved);
            }
        }
    }
}

TEST(OrvoModelQuestions, ASaveThatFailsInTheQuestionEndsTheSwitch) {
    Stage stage;
    const fs::path file = stage.openFile();
    stage.edit();
    // The file's folder goes while the question is open; asked about that, the
    // operator saves there all the same.
    stage.questions().queued = {"Save", "Save there"};
    stage.questions().whileShown = [&] {
        // Renamed once, during the first question. At the second question the folder is already
        // gone, and renaming it again would throw.
        if (stage.questions().asked.size() == 1) fs::rename(stage.shows.path(), stage.shows.path().string() + "-gone");
    };
    stage.model().newPlaylist();
    EXPECT_TRUE(stage.model().status().starts_with("Could not save the playlist: ")) << stage.model().status();
    // A failed save must not be taken for a made one: the switch ends, the file stays the open
    // one, and the changes are still marked as unsaved.
    EXPECT_EQ(stage.model().playlistFileURL(), file);
    EXPECT_TRUE(stage.model().isDirty());
    EXPECT_EQ(stage.model().document().songs.size(), 2u);
    // The renamed folder lies beside the scratch folder's path and is not found under the old
    // name, so it is removed by hand.
    fs::remove_all(stage.shows.path().string() + "-gone");
}

TEST(OrvoModelQuestions, QuittingWarnsWhileMusicPlaysAndOffersToSave) {
    struct Case {
        const char* name;
        bool playing, dirty, untitled;
        std::deque<std::optional<std::string>> answers;
        std::optional<std::string> panel;
        Reply reply;
        std::size_t questions;
        bool saved;
    };
    // The music is asked about before the changes, so with both due the first answer is for the
    // music. An answer without a value is a question closed unanswered, which must count as a
    // cancel and not as permission to quit.
    const Case cases[] = {
        {"nothing to ask", false, false, false, {}, {}, Reply::now, 0, false},
        {"playing: quit", true, false, false, {"Quit"}, {}, Reply::now, 1, false},
        {"playing: Return quits", true, false, false, {"Return"}, {}, Reply::now, 1, false},
        {"playing: cancel", true, false, false, {"Escape"}, {}, Reply::cancel, 1, false},
        {"playing: closed without an answer", true, true, false, {std::nullopt}, {}, Reply::cancel, 1, false},
        {"playing and changed: quit, Ctrl+D", true, true, false, {"Quit", "Ctrl+D"}, {}, Reply::now, 2, false},
        {"changed: save", false, true, false, {"Save"}, {}, Reply::now, 1, true},
        {"changed: cancel", false, true, false, {"Escape"}, {}, Reply::cancel, 1, false},
        {"untitled: save, panel cancelled", false, true, true, {"Save"}, {}, Reply::cancel, 1, false},
        {"untitled: save into a file", false, true, true, {"Save"}, "Quit.cadenzioorvo", Reply::now, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        const std::optional<fs::path> file = c.untitled ? std::nullopt : std::optional(stage.openFile());
        // The edit comes before the playing, and neither raises a question itself. Both questions
        // are left for the quit.
        if (c.dirty) stage.edit();
        if (c.playing) stage.play();
        stage.questions().queued = c.answers;
        if (c.panel) stage.rig.panels->answers.push_back(stage.shows / *c.panel);

        EXPECT_EQ(stage.model().handleTerminateRequest(), c.reply);
        EXPECT_EQ(stage.questions().asked.size(), c.questions);
        if (file) {
            // A quit that goes ahead with “Don’t save” leaves 0 in the file; only a save brings
            // 2000 into it.
            EXPECT_EQ(testing::readPlaylist(*file).playlists.at(0).crossfadeMilliseconds, c.saved ? 2000 : 0);
        }
        if (c.panel) {
            EXPECT_TRUE(fs::exists(stage.shows / *c.panel));
        }
        // Giving the changes up does not clear the mark. After “Quit” and Ctrl+D the reply is to
        // quit now, and the playlist still counts as changed.
        EXPECT_EQ(stage.model().isDirty(), c.dirty && !c.saved);
    }
}

TEST(OrvoModelQuestions, ARemovalActsOnTheItemAskedAboutWhateverHappenedMeanwhile) {
    Stage stage({5, 5, 5, 5, 5});
    OrvoModel& model = stage.model();
    // The playing item is not asked about; the current one when paused is.
    stage.play();
    // The playing item is left where it is without a question. Once the music is paused, the same
    // call asks and then removes it.
    model.removeItem(0);
    EXPECT_TRUE(stage.questions().asked.empty());
    model.togglePlayPause();
    ASSERT_TRUE(stage.rig.tickUntil([&] { return model.snapshot().state == TransportState::paused; }));
    stage.questions().answer = "Remove";
    model.removeItem(0);
    EXPECT_EQ(stage.questions().asked.size(), 1u);
    EXPECT_EQ(testing::playlistTitles(model.document()), (Titles{"Song 2", "Song 3", "Song 4", "Song 5"}));

    // The list is reordered while the question is open: the item asked about goes, no other.
    stage.questions().answer = "Remove";
    // The list is Song 2, 3, 4, 5 and the question is about index 1, Song 3. The move makes it 2,
    // 4, 5, 3, so index 1 is now Song 4. Removing by index would take that one; the item asked
    // about is found by its identity, and 2, 4, 5 remain.
    stage.questions().whileShown = [&] { model.moveItem(1, 3); };
    bool continued = false;
    model.removeItem(1, [&] { continued = true; });
    EXPECT_EQ(testing::playlistTitles(model.document()), (Titles{"Song 2", "Song 4", "Song 5"}));
    EXPECT_TRUE(continued);

    // Gone meanwhile (removed from elsewhere): nothing more is removed.
    stage.questions().whileShown = [&] { model.removeConfirmed(1); };
    model.removeItem(1);
    EXPECT_EQ(testing::playlistTitles(model.document()), (Titles{"Song 2", "Song 5"}));

    // Cancelled: nothing, and the continuation does not run.
    stage.questions().whileShown = {};
    stage.questions().answer = "Cancel";
    continued = false;
    // The continuation belongs to a removal that took place. A caller that goes on after a cancel
    // would act on a list that has not changed.
    model.removeItem(1, [&] { continued = true; });
    EXPECT_EQ(testing::playlistTitles(model.document()), (Titles{"Song 2", "Song 5"}));
    EXPECT_FALSE(continued);
}

TEST(OrvoModelQuestions, RemovingTheSelectionLeavesOutTheItemThatStartedPlayingMeanwhile) {
    Stage stage;
    OrvoModel& model = stage.model();
    for (const std::int64_t index : {1, 2, 3}) model.toggleSelected(index);
    stage.questions().answer = "Remove";
    stage.questions().whileShown = [&] {
        // Index 2 is Song 3, one of the three selected. Playing it while the question is open
        // makes it the playing item, which a removal leaves alone.
        model.play(2);
        ASSERT_TRUE(stage.rig.tickUntil([&] {
            // The song to be played has to be decoded first, so the decodes are awaited within the
            // loop and not once before it.
            stage.rig.awaitDecodes();
            return model.snapshot().state == TransportState::playing && model.snapshot().playlistIndex == 2;
        }));
    };
    model.removeSelected();
    // Songs 2, 3 and 4 were selected and Song 3 started playing, so 2 and 4 go. Song 1 was not
    // selected. The removal leaves the playing song out and still carries out the rest.
    EXPECT_EQ(testing::playlistTitles(model.document()), (Titles{"Song 1", "Song 3"}));
    EXPECT_FALSE(model.isSelecting());
    EXPECT_EQ(model.snapshot().state, TransportState::playing);

    // One selected item asks the one-song question; "Cancel" keeps the selection.
    model.toggleSelected(0);
    stage.questions().whileShown = {};
    stage.questions().answer = "Cancel";
    model.removeSelected();
    // With a single item the question names the song instead of giving a count of 1.
    EXPECT_EQ(stage.questions().asked.back().title, "Remove “Song 1” from the playlist?");
    EXPECT_TRUE(model.isSelecting());
    stage.questions().answer = "Remove";
    model.removeSelected();
    EXPECT_EQ(testing::playlistTitles(model.document()), (Titles{"Song 3"}));
    EXPECT_FALSE(model.isSelecting()) << "selection mode ends after the removal";
}

TEST(OrvoModelQuestions, LongTitlesAndFileNamesAreQuotedAsFarAsTheyAreShown) {
    // A title of 100,000 letters in the removal question, and the missing media
    // file of a name as long in the song's issue, which the lanes and the
    // transport header show on every tick.
    ModelRig rig;
    ShowDocument document = rig.writeLibrary({5, 5});
    document.songs[0].title = std::string(100'000, 'x');
    document.songs[1].tracks[0].mediaRelativePath = std::string(100'000, 'y') + ".wav";
    // The long names are put into the document written by the rig and saved again before the model
    // starts, so they reach it as names read from a file.
    ShowBundleIO::save(document, rig.untitledFolder());
    OrvoModel& model = rig.start();
    rig.questions->answer = "Cancel";
    model.removeItem(0);
    ASSERT_EQ(rig.questions->asked.size(), 1u);
    // The title is cut after 256 letters and an ellipsis is added. Short titles, as in the other
    // tests, are quoted whole.
    EXPECT_EQ(rig.questions->asked[0].title, "Remove “" + std::string(256, 'x') + "…” from the playlist?");
    ASSERT_TRUE(model.songIssues().contains(document.songs[1].id));
    // The same limit holds for the file name. It is cut from the end, so the “.wav” after the
    // 100,000 letters is no longer shown.
    EXPECT_EQ(model.songIssues().at(document.songs[1].id), "File missing: " + std::string(256, 'y') + "…");
}

TEST(OrvoModelQuestions, AFileThatIsNoPlaylistIsRefusedBeforeAnythingTouchesTheMusic) {
    Stage stage;
    const fs::path cut = testing::packPlaylist(stage.shows / "Cut.cadenzioorvo", {"One"});
    // Half the file leaves a beginning that still looks like a playlist. It is therefore called
    // damaged, not a file of another kind.
    fs::resize_file(cut, fs::file_size(cut) / 2);
    std::string noise(64, '\0');
    // A fixed pattern of bytes (13, 110, 207 and so on), the same on each run, so a failure can be
    // repeated.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 97 + 13);
    testing::writeFile(stage.shows / "x.cadenzioorvo", noise);
    testing::writeFile(stage.shows / "Empty.cadenzioorvo", "");
    ScratchFolder showSource;
    ShowBundleIO::save(OrvoLibrary::newDocument("Show"), showSource.path());
    // A show packed under the playlists' extension. It is told apart by the kind stored in the
    // package, not by the name, and gets a message that says where to open it.
    ShowPackage::pack(showSource.path(), stage.shows / "Concert.cadenzioorvo", ShowPackage::Kind::show);
    // Its header and index whole: only reading it all finds the damage.
    const fs::path document = testing::packPlaylist(stage.shows / "Document.cadenzioorvo", {"One"});
    testing::damageMiddleOfEntry(document, std::string(ShowBundlePaths::manifest));
    struct Case {
        const char* file;
        const char* english;
        const char* czech;
    };
    const Case cases[] = {
        {"x.cadenzioorvo", "“x.cadenzioorvo” is not a Cadenzio Orvo playlist file.",
         "“x.cadenzioorvo” není soubor playlistu Cadenzio Orvo."},
        {"Cut.cadenzioorvo", "The playlist file “Cut.cadenzioorvo” is damaged or incomplete.",
         "Soubor playlistu “Cut.cadenzioorvo” je poškozený nebo neúplný."},
        {"Concert.cadenzioorvo", "This is a Cadenzio Marovenda show. Open it in Cadenzio Marovenda.",
         "Toto je show Cadenzio Marovenda. Otevřete ji v Cadenzio Marovenda."},
        {"Empty.cadenzioorvo", "“Empty.cadenzioorvo” is not a Cadenzio Orvo playlist file.",
         "“Empty.cadenzioorvo” není soubor playlistu Cadenzio Orvo."},
        {"Document.cadenzioorvo", "The playlist file “Document.cadenzioorvo” is damaged or incomplete.",
         "Soubor playlistu “Document.cadenzioorvo” je poškozený nebo neúplný."},
    };
    stage.play();
    const std::optional<Uuid> playing = stage.model().snapshot().currentSongID;
    const std::string card = stage.model().soundCardStatus();
    // One stage serves all ten openings, five files in two languages. Each refusal must leave the
    // playing song and the document as they were, or the cases after it fail as well.
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::czech}) {
        LanguageScope scope(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.file);
            stage.model().openPlaylist(stage.shows / c.file);
            stage.awaitOpening();
            // The heartbeats would show a stop sent by mistake. Without them the snapshot could
            // still say playing.
            stage.rig.tick(3);
            EXPECT_TRUE(stage.questions().asked.empty()) << "nothing asks to stop the music";
            EXPECT_FALSE(stage.model().openingName());
            EXPECT_EQ(stage.model().snapshot().state, TransportState::playing);
            EXPECT_EQ(stage.model().snapshot().currentSongID, playing);
            EXPECT_EQ(stage.model().document().songs.size(), 4u);
            EXPECT_EQ(stage.model().status(), language == AppLanguage::english ? c.english : c.czech);
            EXPECT_EQ(stage.model().soundCardStatus(), card) << "a file is no news about the sound card";
        }
    }

    // The next file that opens clears the message.
    stage.questions().answer = "Stop and continue";
    stage.openFile();
    EXPECT_EQ(stage.model().status(), "");
}

TEST(OrvoModelQuestions, AFileIsReadWhileTheMusicPlaysAndOnlyThenIsTheMusicAskedAbout) {
    Stage stage;
    const fs::path file = testing::packPlaylist(stage.shows / "Tour.cadenzioorvo", {"One", "Two"});
    // A song's audio is damaged here, not the manifest. Such a file still opens, and the damage is
    // told for that one song; a damaged manifest refuses the whole file.
    testing::damageMiddleOfEntry(file, "media/One.wav");
    // Where the file's contents would be put if it opened. Worked out beforehand, so that the test
    // can see that the folder does not exist while the question is open.
    const fs::path working = OrvoModel::workingFolder(file, stage.model().openRoot());
    std::string noise(64, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 97 + 13);
    testing::writeFile(stage.shows / "x.cadenzioorvo", noise);
    stage.play();
    const std::optional<Uuid> playing = stage.model().snapshot().currentSongID;
    const auto open = [&] {
        stage.model().openPlaylist(file);
        stage.awaitOpening();
    };

    // Asked once the file is read whole (into a folder of the reading's own: the
    // working folder is put in place only when the answer is yes), while the music
    // still plays; kept playing.
    const auto readBeside = [&] {
        // Looks beside the working folder for a hidden one that carries its name and
        // “.unpacking-”. The manifest in it shows that the file was unpacked before anyone was
        // asked.
        for (const auto& entry : fs::directory_iterator(working.parent_path()))
            if (entry.path().filename().string().starts_with("." + working.filename().string() + ".unpacking-") &&
                fs::exists(entry.path() / "manifest.json"))
                return true;
        return false;
    };
    bool readWhenAsked = false;
    stage.questions().whileShown = [&] {
        // Noted while the question is open, because the folder of a file that is not opened is
        // gone when open() returns. It needs all three: the contents unpacked, the working folder
        // not there yet, and the music still playing.
        readWhenAsked =
            readBeside() && !fs::exists(working) && stage.model().snapshot().state == TransportState::playing;
    };
    stage.questions().answer = "Cancel";
    open();
    ASSERT_EQ(stage.questions().asked.size(), 1u);
    EXPECT_EQ(stage.questions().asked[0].title, "Playback is running");
    EXPECT_TRUE(readWhenAsked);
    EXPECT_EQ(stage.model().snapshot().state, TransportState::playing);
    EXPECT_EQ(stage.model().snapshot().currentSongID, playing);
    EXPECT_EQ(stage.model().document().songs.size(), 4u);
    EXPECT_FALSE(fs::exists(working));
    EXPECT_EQ(testing::hiddenEntries(working.parent_path()), Titles{})
        << "the folder read for the file that was not opened goes";

    // A file handed over while the question is open says why it cannot be opened,
    // and the file asked about opens, its damaged first song showing why it cannot play.
    stage.questions().whileShown = [&] { stage.model().openPlaylist(stage.shows / "x.cadenzioorvo"); };
    stage.questions().answer = "Stop and continue";
    open();
    // One question from the first opening and one from this one. The file handed over meanwhile is
    // refused without a question of its own.
    EXPECT_EQ(stage.questions().asked.size(), 2u);
    // The message is about the second file, so the opening of the first must not clear it.
    // Otherwise the operator would not learn why the file handed over did nothing.
    EXPECT_EQ(stage.model().status(), "“x.cadenzioorvo” is not a Cadenzio Orvo playlist file.");
    EXPECT_EQ(stage.model().playlistFileURL(), file);
    const std::map<Uuid, std::string> issues{
        {stage.model().document().songs.at(0).id, "Audio damaged in the playlist file: One.wav"}};
    EXPECT_EQ(stage.model().songIssues(), issues);
    EXPECT_TRUE(stage.rig.tickUntil([&] { return stage.model().snapshot().state == TransportState::stopped; }));
    // The engine, loading the first song, finds only that its file is missing: the lane still says why.
    stage.rig.awaitDecodes();
    stage.rig.tick(3);
    // Compared again after the engine has tried to load the song. Its own finding, a missing file,
    // must not take the place of the more exact reason found while unpacking.
    EXPECT_EQ(stage.model().songIssues(), issues);
}

TEST(OrvoModelQuestions, APlaylistChosenWhileAFileIsReadWinsOverThatFile) {
    Stage stage;
    const fs::path file = testing::packPlaylist(stage.shows / "Tour.cadenzioorvo", {"One", "Two"});
    const fs::path working = OrvoModel::workingFolder(file, stage.model().openRoot());
    const fs::path legacy = stage.shows / "Old";
    ShowBundleIO::save(OrvoLibrary::newDocument("Old"), legacy);
    struct Case {
        const char* name;
        std::function<void()> choose;
    };
    // Both become the untitled playlist (a folder playlist is copied into it).
    const Case cases[] = {
        {"a new playlist", [&] { stage.model().newPlaylist(); }},
        {"a folder playlist", [&] { stage.model().openPlaylist(legacy); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Chosen after the file was handed over, before it is read whole.
        stage.model().openPlaylist(file);
        // The name is set as soon as the file is handed over. This makes sure that the next choice
        // really falls into the time of the reading.
        ASSERT_TRUE(stage.model().openingName());
        // The later choice wins. When the reading ends, its result is dropped without a question,
        // and its folder is removed.
        c.choose();
        stage.awaitOpening();
        stage.rig.tick(3);
        // Checked after the heartbeats, by which time a late opening of the file would have put
        // its own folder and path in place.
        EXPECT_EQ(stage.model().bundleURL(), stage.model().untitledBundleURL());
        EXPECT_EQ(stage.model().playlistFileURL(), std::nullopt);
        EXPECT_FALSE(fs::exists(working)) << "the folder read for the file that was not opened goes";
    }
}

TEST(OrvoModelQuestions, WhileAQuestionTheHeartbeatRaisedIsOpenTheMusicIsFollowedIntoTheNextSong) {
    struct Case {
        const char* name;
        std::function<void(Stage&)> raise;
        const char* title;
    };
    // The cases only hand the file over and do not wait. The question must come out of a heartbeat
    // itself, since the test is about the beats that follow while that one is still waiting for an
    // answer.
    const Case cases[] = {
        {"a playlist file handed over",
         [](Stage& stage) {
             stage.model().openPlaylist(testing::packPlaylist(stage.shows / "Tour.cadenzioorvo", {"One"}));
         },
         "Playback is running"},
        {"a video offered as a song",
         [](Stage& stage) { stage.model().importFiles({testing::writeVideo(stage.shows / "Clip.mp4", 1, true)}); },
         "Add the sound from the video?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Full mode: the first song runs into the second. Long enough to play on
        // however long the reading takes on a busy machine.
        constexpr double firstSeconds = 90;
        Stage stage({firstSeconds, 30}, PlaylistAdvanceMode::automatic);
        const Uuid first = stage.model().document().songs.at(0).id;
        const Uuid second = stage.model().document().songs.at(1).id;
        stage.play();
        // Answered once the first song has ended and the second has played a while.
        struct Seen {
            double secondsWhenAsked = -1;
            bool secondSongPlayed = false;
        } seen;
        stage.questions().whileShown = [&] {
            OrvoModel& model = stage.model();
            // Stays at -1 when the question comes in another song than the first, and the check
            // for at least 0 then fails. The rest would show nothing if the first song had already
            // ended.
            seen.secondsWhenAsked = model.snapshot().currentSongID == first ? model.elapsedSeconds() : -1;
            // Near the first song's end.
            model.engine().submit(TransportCommand::SeekSamplePosition{
                static_cast<std::int64_t>((firstSeconds - 2) * model.snapshot().sampleRate)});
            // Runs heartbeats inside the one that raised the question. 1000 beats of 0.05 s are 50
            // s of music, far more than the two seconds left of the first song and the one second
            // wanted of the second.
            seen.secondSongPlayed = stage.rig.tickUntil(
                [&] {
                    return model.snapshot().currentSongID == second &&
                           model.snapshot().state == TransportState::playing && model.elapsedSeconds() > 1;
                },
                1000);
        };
        stage.questions().answer = "Cancel";
        c.raise(stage);
        // The question has 90 - 10 = 80 s of the first song to appear in, which is 1600
        // heartbeats. The pause of 10 ms between them gives the reading in the background time to
        // finish.
        ASSERT_TRUE(stage.rig.tickUntil([&] { return !stage.questions().asked.empty(); },
                                        static_cast<int>((firstSeconds - 10) / OrvoModel::tickSeconds),
                                        std::chrono::milliseconds(10)));
        EXPECT_EQ(stage.questions().asked.at(0).title, c.title);
        EXPECT_GE(seen.secondsWhenAsked, 0) << "asked while the first song played";
        EXPECT_TRUE(seen.secondSongPlayed) << "the heartbeat stood still while the question was open";
        EXPECT_EQ(stage.model().document().songs.size(), 2u) << "cancelled";
    }
}

TEST(OrvoModelQuestions, MusicStartedDuringTheSaveQuestionIsAskedAboutBeforeItIsStopped) {
    struct Case {
        const char* name;
        std::function<void(Stage&)> replace;
    };
    const Case cases[] = {
        {"a playlist file handed over",
         [](Stage& stage) {
             stage.model().openPlaylist(testing::packPlaylist(stage.shows / "Other.cadenzioorvo", {"Other"}));
             stage.awaitOpening();
         }},
        {"a new playlist", [](Stage& stage) { stage.model().newPlaylist(); }},
    };
    for (const Case& c : cases) {
        for (const char* answer : {"Cancel", "Stop and continue"}) {
            SCOPED_TRACE(std::string(c.name) + ", then " + answer);
            // Stopped, with an edit not saved: only the save question is due.
            Stage stage;
            stage.edit();
            // The phone starts the music while the save question is open.
            stage.questions().whileShown = [&] {
                // The handler runs for each question. Only the first one, about saving, is to
                // start the music; the second is already about that music.
                if (stage.questions().asked.size() != 1) return;
                stage.model().handleRemote(TransportCommand::Play{});
                ASSERT_TRUE(
                    stage.rig.tickUntil([&] { return stage.model().snapshot().state == TransportState::playing; }));
            };
            // The second answer is meant for a question that was not due when the switch began. If
            // it is not asked, the music is stopped unasked and the count below is 1.
            stage.questions().queued = {"Don’t save", answer};
            c.replace(stage);
            stage.rig.tick(2);
            ASSERT_EQ(stage.questions().asked.size(), 2u) << "the music nobody was asked about is asked about";
            EXPECT_EQ(stage.questions().asked[1].title, "Playback is running");
            if (std::string(answer) == "Cancel") {
                EXPECT_EQ(stage.model().snapshot().state, TransportState::playing);
                // Cancelling the late question keeps the edited playlist, although “Don’t save”
                // was answered before. An answer gives the changes up only if the switch really
                // takes place.
                EXPECT_EQ(stage.model().document().songs.size(), 4u) << "the playlist stays";
            } else {
                EXPECT_TRUE(
                    stage.rig.tickUntil([&] { return stage.model().snapshot().state == TransportState::stopped; }));
                // The other playlist has one song and the new one has none, so any count but 4
                // shows that the switch was made.
                EXPECT_NE(stage.model().document().songs.size(), 4u) << "the other playlist is open";
            }
        }
    }
}

TEST(OrvoModelQuestions, AnEditMadeDuringTheSaveQuestionIsAskedAboutBeforeItIsLost) {
    // The phone moves a song while the save question about an earlier edit is open.
    Stage stage;
    stage.edit();
    stage.questions().whileShown = [&] {
        // Moves the third song to the last place while the first question is open. “Don’t save”
        // was said of the crossfade alone, so it must not cover this edit, and the question comes
        // again.
        if (stage.questions().asked.size() == 1) stage.model().handleRemote(TransportCommand::MovePlaylistItem{2, 3});
    };
    stage.questions().queued = {"Don’t save", "Cancel"};
    // The item is remembered by its id before the move: index 2 now, 3 afterwards. This shows that
    // the edit from the phone was kept as well.
    const Uuid moved = OrvoLibrary::playlist(stage.model().document())->items.at(2).id;
    stage.model().newPlaylist();
    ASSERT_EQ(stage.questions().asked.size(), 2u);
    EXPECT_EQ(stage.questions().asked[1].title, "Save changes to “Untitled playlist”?");
    ASSERT_EQ(stage.model().document().songs.size(), 4u) << "cancelled: the playlist and its edits stay";
    EXPECT_EQ(OrvoLibrary::playlist(stage.model().document())->items.at(3).id, moved);
    EXPECT_TRUE(stage.model().isDirty());
}

TEST(OrvoModelQuestions, QuittingAsksAboutMusicThatStartedDuringTheSaveQuestion) {
    Stage stage;
    stage.edit();
    stage.questions().whileShown = [&] {
        if (stage.questions().asked.size() != 1) return;
        stage.model().handleRemote(TransportCommand::Play{});
        ASSERT_TRUE(stage.rig.tickUntil([&] { return stage.model().snapshot().state == TransportState::playing; }));
    };
    // At the start of the quit nothing plays, so only the changes are asked about. The music that
    // starts meanwhile needs an answer of its own, and cancelling there cancels the quit.
    stage.questions().queued = {"Don’t save", "Cancel"};
    EXPECT_EQ(stage.model().handleTerminateRequest(), Reply::cancel);
    ASSERT_EQ(stage.questions().asked.size(), 2u);
    EXPECT_EQ(stage.questions().asked[1].message, "Quitting stops the music.");
}

TEST(OrvoModelQuestions, AnImportQuestionRaisedForOnePlaylistIsNotAskedForTheNext) {
    Stage stage;
    // Without an unsaved edit the opening would raise no question, and there would be no moment in
    // which to drop the video.
    stage.edit();
    const fs::path other = testing::packPlaylist(stage.shows / "Other.cadenzioorvo", {"Other one", "Other two"});
    const fs::path clip = testing::writeVideo(stage.shows / "Clip.mp4", 1, true);
    // A video dropped on the open playlist is classified while the save question
    // for the other playlist is open; its question waits for that one.
    stage.questions().whileShown = [&] {
        if (stage.questions().asked.size() != 1) return;
        stage.model().importFiles({clip});
        // However long the import's work takes at the lowest priority with every core busy.
        ASSERT_TRUE(testing::waitFor(
            [&] {
                // Serves the model without its heartbeat, so the video is looked at to the end
                // while the save question stays open. The import then waits with a question of its
                // own.
                OrvoModelTestAccess::serviceWithoutTime(stage.model());
                return !stage.model().importProgress();
            },
            ModelRig::patience));
    };
    // “Add sound” would answer the video's question if it were asked. It stays in the queue, as
    // the count of one question shows, and the video must not get into the other playlist.
    stage.questions().queued = {"Don’t save", "Add sound"};
    stage.model().openPlaylist(other);
    stage.awaitOpening();
    stage.rig.tick(2);
    ASSERT_TRUE(testing::waitFor(
        [&] {
            stage.rig.tick();
            return !stage.model().importProgress();
        },
        ModelRig::patience));
    EXPECT_EQ(stage.model().playlistFileURL(), other);
    ASSERT_EQ(stage.questions().asked.size(), 1u) << "the video's question was for the playlist that went";
    EXPECT_EQ(testing::playlistTitles(stage.model().document()), (Titles{"Other one", "Other two"}));
    // The operator dropped a file and sees no song, so the status has to say why it was not added.
    EXPECT_EQ(stage.model().status(), "The songs were not added: another playlist was opened meanwhile.");
}

TEST(OrvoModelQuestions, NoOpeningCardShowsWhileAQuestionIsOpenAndAFileHandedOverThenIsAskedAboutAfter) {
    Stage stage;
    const fs::path first = testing::packPlaylist(stage.shows / "First.cadenzioorvo", {"First"});
    const fs::path second = testing::packPlaylist(stage.shows / "Second.cadenzioorvo", {"Second"});
    stage.play();
    std::vector<std::optional<std::string>> cardsWhileAsked;
    stage.questions().whileShown = [&] {
        // Noted as soon as each question opens and in each round of the wait below, so a card
        // shown for a moment is found too.
        cardsWhileAsked.push_back(stage.model().openingName());
        if (stage.questions().asked.size() != 1) return;
        // The second file is handed over, and read, while the first one's question is open.
        stage.model().openPlaylist(second);
        ASSERT_TRUE(testing::waitFor([&] {
            OrvoModelTestAccess::serviceWithoutTime(stage.model());
            cardsWhileAsked.push_back(stage.model().openingName());
            // Asks whether files are being read and not for the name on the card: the card is
            // hidden while a question is open, so its absence does not say that the reading is
            // over.
            return !OrvoModelTestAccess::isReadingPlaylistFiles(stage.model());
        }));
    };
    // The first file is refused, the second accepted. Its turn comes after the first question is
    // closed, so two questions are never open at once.
    stage.questions().queued = {"Cancel", "Stop and continue"};
    stage.model().openPlaylist(first);
    EXPECT_EQ(stage.model().openingName(), "First") << "shown while the file is read";
    stage.awaitOpening();
    stage.rig.tick(2);
    ASSERT_EQ(stage.questions().asked.size(), 2u) << "the second file is asked about after the first";
    for (const std::optional<std::string>& card : cardsWhileAsked) EXPECT_EQ(card, std::nullopt);
    EXPECT_EQ(stage.model().playlistFileURL(), second);
    EXPECT_FALSE(stage.model().openingName());
}

TEST(OrvoModelQuestions, OfPlaylistsHandedOverTogetherWhileMusicPlaysOnlyTheFirstAsksToStopIt) {
    Stage stage;
    std::vector<fs::path> files;
    for (const char* name : {"Q1", "Q2", "Q3"})
        files.push_back(testing::packPlaylist(stage.shows / (std::string(name) + ".cadenzioorvo"), {name}, {}, 5));
    stage.play();
    stage.questions().answer = "Stop and continue";
    // Handed over one after another, and all read before the first is asked about,
    // as when the others come in while its question is open.
    for (const fs::path& file : files) stage.model().openHandedOver({file});
    ASSERT_TRUE(testing::waitFor(
        [&] {
            // Finishes the reading but does not turn the event loop, so none of the questions is
            // asked yet. All three files are then ready when awaitOpening() lets the first
            // question come.
            OrvoModelTestAccess::serviceWithoutTime(stage.model());
            return !OrvoModelTestAccess::isReadingPlaylistFiles(stage.model());
        },
        std::chrono::seconds(60)));
    stage.awaitOpening();
    stage.rig.tick(2);

    // Agreeing for Q1 stops the music, and Q2 and Q3 find nothing left to ask about. They open in
    // the order given, so the last one, Q3, stays open.
    ASSERT_EQ(stage.questions().asked.size(), 1u) << "asked to stop music that the first switch stopped";
    EXPECT_EQ(stage.questions().asked[0].title, "Playback is running");
    EXPECT_EQ(stage.questions().asked[0].message, "Opening “Q1” stops playback.");
    EXPECT_EQ(stage.model().playlistFileURL(), files.back());
    EXPECT_EQ(testing::playlistTitles(stage.model().document()), Titles{"Q3"});
    EXPECT_EQ(stage.model().snapshot().state, TransportState::stopped);

    // Music started again is asked about again.
    stage.rig.awaitDecodes();
    stage.play();
    stage.questions().answer = "Cancel";
    // The consent given for Q1 was for the music of that time. It must not be kept for music that
    // the operator has started since.
    stage.model().openHandedOver({files.front()});
    stage.awaitOpening();
    ASSERT_EQ(stage.questions().asked.size(), 2u);
    EXPECT_EQ(stage.questions().asked[1].message, "Opening “Q1” stops playback.");
    EXPECT_EQ(stage.model().snapshot().state, TransportState::playing);
}

TEST(OrvoModelQuestions, AFileSavedOverWhileItsOpeningWaitsIsNotOpenedFromItsOldReading) {
    Stage stage;
    stage.edit();
    const fs::path a = testing::packPlaylist(stage.shows / "A.cadenzioorvo", {"A one"});
    const fs::path b = testing::packPlaylist(stage.shows / "B.cadenzioorvo", {"B one", "B two"});
    // Both handed over and read before anything is asked.
    stage.model().openPlaylist(a);
    stage.model().openPlaylist(b);
    ASSERT_TRUE(testing::waitFor(
        [&] {
            // Serves the reading of both files without turning the event loop. B is then held in
            // memory as already read when the answer to A's question writes over it.
            OrvoModelTestAccess::serviceWithoutTime(stage.model());
            return !OrvoModelTestAccess::isReadingPlaylistFiles(stage.model());
        },
        std::chrono::seconds(60)));
    // A's question about the untitled playlist's changes: saved, in the panel, onto B.
    stage.questions().answer = "Save";
    // The four songs of the untitled playlist are saved onto B, which is itself waiting to be
    // opened. The reading made of B before is out of date from here on.
    stage.rig.panels->answers.push_back(b);
    stage.awaitOpening();
    awaitAnalysis(stage);

    ASSERT_EQ(stage.questions().asked.size(), 1u);
    // Opening B from its old reading and then saving it by itself would bring “B one” and “B two”
    // back into the file and lose the four songs just saved.
    EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(b)), (Titles{"Song 1", "Song 2", "Song 3", "Song 4"}))
        << "B holds what was saved into it";
    EXPECT_EQ(testing::readPlaylist(b).playlists.at(0).crossfadeMilliseconds, 2000);
    // A was asked about first and opens as chosen. B is given up, and the status says so, since it
    // had been handed over as well.
    EXPECT_EQ(stage.model().playlistFileURL(), a);
    EXPECT_EQ(testing::playlistTitles(stage.model().document()), Titles{"A one"});
    EXPECT_EQ(stage.model().status(), "“B.cadenzioorvo” was not opened: another playlist was chosen after it.");
}

TEST(OrvoModelQuestions, AFileChangedOnDiskWhileItsQuestionIsOpenIsNotOpenedFromItsOldReading) {
    Stage stage;
    stage.edit();
    const fs::path b = testing::packPlaylist(stage.shows / "B.cadenzioorvo", {"Version one"});
    // A colleague's save replaces the file while the question about the changes is open.
    stage.questions().whileShown = [&] { testing::packPlaylist(b, {"Version two", "Added later"}); };
    stage.questions().answer = "Don’t save";
    stage.model().openPlaylist(b);
    stage.awaitOpening();
    awaitAnalysis(stage);

    ASSERT_EQ(stage.questions().asked.size(), 1u);
    EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(b)), (Titles{"Version two", "Added later"}));
    EXPECT_EQ(stage.model().status(),
              "“B.cadenzioorvo” changed on disk while it was being opened and was not opened. Open it again.");
    EXPECT_FALSE(stage.model().playlistFileURL());
    EXPECT_EQ(stage.model().document().songs.size(), 4u);
    // “Don’t save” allowed the changes to be dropped for the other playlist. As that one did not
    // open, they must still be here and still count as unsaved.
    EXPECT_TRUE(stage.model().isDirty()) << "nothing was given up for a playlist that did not open";

    // Opened again, it opens as it is now.
    stage.questions().whileShown = {};
    stage.model().openPlaylist(b);
    stage.awaitOpening();
    EXPECT_EQ(stage.model().playlistFileURL(), b);
    EXPECT_EQ(testing::playlistTitles(stage.model().document()), (Titles{"Version two", "Added later"}));
}

TEST(OrvoModelQuestions, WhatTheStatusSaysOfTheOpenFileGoesWithIt) {
    Stage stage;
    const fs::path tour = stage.openFile();
    // The tags and loudness must be saved before the music starts. Otherwise the playlist could
    // count as changed, and a save question would follow the one about the music.
    awaitAnalysis(stage);
    const fs::path other = testing::packPlaylist(stage.shows / "Other.cadenzioorvo", {"Other"});
    stage.play();
    // While the question about the other playlist is open, a colleague's version
    // replaces the open file, which an automatic save then leaves as it is.
    const std::string warning = "“Tour.cadenzioorvo” changed on disk after it was opened or saved here, and was "
                                "not saved over. Use Save As to save the playlist to a new file.";
    stage.questions().whileShown = [&] {
        testing::packPlaylist(tour, {"Colleague's"});
        // The save finds the colleague's version and leaves it. Its warning goes into the status,
        // where it still stands when the question is answered.
        EXPECT_FALSE(stage.model().saveAutomatically());
        EXPECT_EQ(stage.model().status(), warning);
    };
    stage.questions().answer = "Stop and continue";
    stage.model().openPlaylist(other);
    stage.awaitOpening();
    ASSERT_EQ(stage.questions().asked.size(), 1u);
    EXPECT_EQ(stage.model().playlistFileURL(), other);
    // The advice to use Save As would now be read as meaning the other playlist, so the message
    // has to go with the file it was about.
    EXPECT_EQ(stage.model().status(), "") << "it was about the file that is no longer open";
    EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(tour)), Titles{"Colleague's"});
}

TEST(OrvoModelQuestions, QuittingWhileSongsAreStillBeingAddedAsksAsForUnsavedChanges) {
    struct Case {
        const char* answer;
        Reply reply;
        const char* status;
    };
    const Case cases[] = {
        {"Cancel", Reply::cancel, ""},
        {"Don’t save", Reply::now, ""},
        // What is not copied yet cannot be saved: the operator quits once the songs are in.
        {"Save", Reply::cancel, "Songs are still being added. Try again when they are in the playlist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Stage stage;
        // The import is started and not waited for, so the quit comes while the song is still
        // being copied.
        stage.model().importFiles({testing::writeTone(stage.shows / "New song.wav", 2)});
        ASSERT_TRUE(stage.model().importProgress());
        // The playlist itself is unchanged, so a quit that looked only at unsaved edits would ask
        // nothing. The running import alone must raise the question.
        ASSERT_FALSE(stage.model().isDirty());
        stage.questions().answer = c.answer;

        // Only “Don’t save” lets the quit go ahead and drops the song. “Save” cannot do what it
        // says before the copy is made, so it cancels the quit and the status gives the reason.
        EXPECT_EQ(stage.model().handleTerminateRequest(), c.reply);
        ASSERT_EQ(stage.questions().asked.size(), 1u) << "the songs being added were dropped unasked";
        EXPECT_EQ(stage.questions().asked[0].title, "Save changes before quitting?");
        EXPECT_EQ(stage.model().status(), c.status);
    }
}

} // namespace
} // namespace cadenzio
