// The model's start-up without a real sound card: what it reads and writes in the
// settings, the library folder it settles on, what the test-host option leaves
// out, the release notes it takes, and that the first song is decoded off the
// main thread.
#include "app/model/OrvoModel.hpp"
#include "app/model/OrvoSettingsKeys.hpp"
#include "app/model/support/ModelRig.hpp"
#include "core/io/XdgFolders.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/localization/Localization.hpp"
#include "core/product/AppVersion.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace cadenzio {
namespace {

namespace Keys = OrvoSettingsKeys;
using testing::ModelRig;
using testing::ScratchFolder;

// The library folder given from outside makes this a run that leaves no trace. The model starts,
// plays, and passes the moments at which it would save, and then each key is checked to be
// missing.
TEST(OrvoModelStartup, LibraryOverrideLeavesTheUsersSettingsAlone) {
    ModelRig rig;
    ScratchFolder library;
    // Set before the library is written and the model started, since both songs are expected in
    // this folder.
    rig.environment.libraryFolder = library.path();
    rig.writeLibrary({2, 2});
    OrvoModel& model = rig.start();

    EXPECT_EQ(model.libraryFolder(), library.path());
    EXPECT_EQ(model.bundleURL(), library / "Library.cadenzio");
    EXPECT_EQ(model.document().songs.size(), 2u);
    EXPECT_FALSE(model.pendingWhatsNew());
    // The PIN exists in the model only; the loop at the end checks that it was not stored.
    EXPECT_EQ(model.remotePIN().size(), 6u) << "a PIN is made for this run";
    // The rig has no fake card here, and playback below has to work without one.
    EXPECT_EQ(model.soundCardStatus(), "No sound card");

    rig.awaitDecodes();
    model.togglePlayPause();
    // A song prepared earlier may have expired meanwhile and is decoded again.
    EXPECT_TRUE(rig.tickUntil([&] { return model.snapshot().samplePosition > 0; }, 400, std::chrono::milliseconds(50)))
        << "it plays without a sound card";
    // With a heartbeat of 0.05 s, 41 ticks stand for 2.05 s.
    rig.tick(41); // past a resume save and a device poll
    // The keys hold texts and a number, so the loop asks for the bare value of each.
    for (const std::string_view key : {Keys::remotePIN, Keys::lastPlaylistPath, Keys::resumePlaylistPath,
                                       Keys::resumeItemID, Keys::resumeSeconds, WhatsNew::seenVersionKey})
        EXPECT_FALSE(rig.settings->value(key)) << key;
    EXPECT_FALSE(std::filesystem::exists(ModelRig::defaultLibrary()));
}

// The same start runs twice and differs in one flag. The expectations come in pairs, so a service
// that starts in the wrong case shows up in either direction.
TEST(OrvoModelStartup, TheTestHostOptionStartsNothingOutsideTheModel) {
    for (const bool testHost : {true, false}) {
        SCOPED_TRACE(testHost ? "test host" : "application");
        ModelRig rig;
        rig.environment.isTestHost = testHost;
        // A card is offered in both runs. Without it, a start count of 0 for the test host would
        // prove nothing.
        rig.fakeDevices.add("fake:card", 2);
        rig.writeLibrary({1});
        OrvoModel& model = rig.start();

        EXPECT_EQ(model.document().songs.size(), 1u) << "the document is there either way";
        EXPECT_EQ(rig.scheduler->repeatingCount(), testHost ? 0u : 1u);
        // The test host has no repeating timer, so there is no entry 0 to ask for.
        if (!testHost) {
            EXPECT_EQ(rig.scheduler->repeatingPeriod(0), 0.05);
        }
        EXPECT_EQ(rig.keys->handler != nullptr, !testHost);
        EXPECT_EQ(rig.awake->alive, testHost ? 0 : 1);
        if (!testHost) {
            EXPECT_EQ(rig.awake->reasons, std::vector<std::string>{"Cadenzio Orvo plays music"});
        }
        EXPECT_EQ(model.hasSyncServer(), !testHost);
        EXPECT_EQ(model.engine().isAudioRunning(), !testHost);
        EXPECT_EQ(rig.fakeDevices.entries[0].state.starts, testHost ? 0 : 1);
        EXPECT_EQ(model.engine().document() != nullptr, !testHost);
        // Nothing has ticked yet, so even the application still shows the default snapshot,
        // although its engine already has the document.
        EXPECT_EQ(model.snapshot(), TransportSnapshot{});

        rig.stop();
        EXPECT_EQ(rig.awake->alive, 0) << "the activity ends with the model";
        rig.tick(3); // a heartbeat left in the scheduler does nothing once the model is gone
    }
}

/// The devices, counting how often they are listed.
class CountingDevices final : public AudioDeviceSystem {
public:
    // Keeps a reference only, so the wrapped system has to outlive this object.
    explicit CountingDevices(AudioDeviceSystem& devices) : devices_(devices) {}
    std::vector<AudioDeviceInfo> outputDevices() override {
        ++listings;
        return devices_.outputDevices();
    }
    // Passed on without counting, so the counter shows whether opening a card needs another
    // listing.
    std::unique_ptr<AudioDevice> open(const AudioDeviceInfo& device) override { return devices_.open(device); }
    int listings = 0;

private:
    AudioDeviceSystem& devices_;
};

// The port that runs steps after the first paint is replaced by one that merely keeps them. The
// test can so look at the model before and after, and decide when the steps run.
TEST(OrvoModelStartup, WhatTheFirstPaintDoesNotNeedWaitsForItAndTheCardsAreListedOnce) {
    ModelRig rig;
    rig.fakeDevices.add("fake:card", 2);
    // Wraps the system the rig had until now. The pointer is replaced only afterwards, or the
    // wrapper would call itself without end.
    CountingDevices counting(*rig.devices);
    rig.devices = &counting;
    rig.writeLibrary({1});
    std::function<void()> heldBack;
    // Taken after the devices were exchanged, so that the ports are made with the counting ones.
    OrvoModelPorts ports = rig.ports();
    ports.afterFirstPaint = [&](std::function<void()> steps) { heldBack = std::move(steps); };
    OrvoModel& model = rig.start(std::move(ports));

    EXPECT_EQ(model.document().songs.size(), 1u) << "the playlist is there for the first paint";
    // Listing cards belongs to the steps held back, so the count is still 0 and not just low.
    EXPECT_EQ(counting.listings, 0);
    EXPECT_FALSE(model.engine().isAudioRunning());
    EXPECT_FALSE(model.hasSyncServer());
    EXPECT_EQ(rig.keys->handler, nullptr);
    EXPECT_EQ(rig.awake->alive, 0);
    EXPECT_EQ(rig.scheduler->repeatingCount(), 0u);

    // Calling an empty function would throw, so the test stops here if the model handed over no
    // steps.
    ASSERT_TRUE(heldBack);
    heldBack();
    // Choosing the card and opening it share one listing; a second one would make this 2.
    EXPECT_EQ(counting.listings, 1) << "the device is opened from the list just read";
    EXPECT_TRUE(model.engine().isAudioRunning());
    EXPECT_EQ(rig.fakeDevices.entries[0].state.starts, 1);
    EXPECT_TRUE(model.hasSyncServer());
    EXPECT_NE(rig.keys->handler, nullptr);
    EXPECT_EQ(rig.awake->alive, 1);
    EXPECT_EQ(rig.scheduler->repeatingCount(), 1u);

    rig.stop();
    heldBack(); // held past the model's end, the steps do nothing
}

// Start-up has to return while the first song is still being decoded. The state is checked before
// and after the decodes are taken in, with no tick in between that could hide a wait.
TEST(OrvoModelStartup, TheFirstSongIsDecodedInTheBackground) {
    ModelRig rig;
    // The first song is much longer than the others, so its decode takes the longest.
    const ShowDocument written = rig.writeLibrary({20, 1, 1});
    OrvoModel& model = rig.start();

    EXPECT_FALSE(model.engine().snapshot().currentSongID) << "the constructor returned before the decode";
    // Tells "not finished yet" from "never asked for", which would also leave the current song
    // empty.
    EXPECT_TRUE(model.engine().hasPendingSubmissions());
    rig.awaitDecodes();
    EXPECT_EQ(model.snapshot().currentSongID, written.songs[0].id);
    EXPECT_EQ(model.snapshot().playlistIndex, 0);
}

// The stored folder, item and time are used together or not at all: if the folder is another one
// or the item is gone, the start falls back to the first item at 0.
TEST(OrvoModelStartup, ARememberedPositionOfThisFolderLoadsItsItemAndQueuesTheSeek) {
    struct Case {
        const char* name;
        std::optional<std::string> path; // none: the untitled folder's
        // An index into the playlist; -1 stores a random id that matches no item.
        int item;
        double seconds;
        std::int64_t index;
        // In samples at 48000.
        std::int64_t position;
    };
    // 1.4 s is sample 67200 and lies inside the third song of 3 s. The last two cases keep the
    // same time on purpose, to show that it is not applied to the first item.
    const Case cases[] = {
        {"position on the third item", std::nullopt, 2, 1.4, 2, static_cast<std::int64_t>(1.4 * 48000)},
        {"no seek for 0 s", std::nullopt, 2, 0, 2, 0},
        {"another working folder", "/elsewhere/Library.cadenzio", 2, 1.4, 0, 0},
        {"an item no longer there", std::nullopt, -1, 1.4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelRig rig;
        const ShowDocument written = rig.writeLibrary({2, 2, 3});
        const Playlist& playlist = *OrvoLibrary::playlist(written);
        // The three entries have to be stored before start(), which is when they are read.
        rig.settings->setString(Keys::resumePlaylistPath, c.path.value_or(rig.untitledFolder().string()));
        rig.settings->setString(Keys::resumeItemID,
                                c.item >= 0 ? playlist.items[c.item].id.string() : Uuid::random().string());
        rig.settings->setNumber(Keys::resumeSeconds, c.seconds);
        OrvoModel& model = rig.start();
        rig.awaitDecodes();
        EXPECT_EQ(model.snapshot().playlistIndex, c.index);
        EXPECT_EQ(model.snapshot().samplePosition, c.position);
        // Loading and seeking must not start playback.
        EXPECT_EQ(model.snapshot().state, TransportState::stopped);
    }
}

// The comparison is exact, capitals included: "Light" counts as unknown and gives the dark theme,
// as does a missing entry.
TEST(OrvoModelStartup, ThemeIsDarkUnlessExactlyLightAndIsStoredWhenChanged) {
    const std::pair<std::optional<std::string>, AppTheme> cases[] = {{"light", AppTheme::light},
                                                                     {"Light", AppTheme::dark},
                                                                     {"blue", AppTheme::dark},
                                                                     {std::nullopt, AppTheme::dark}};
    for (const auto& [stored, theme] : cases) {
        SCOPED_TRACE(stored.value_or("(none)"));
        ModelRig rig;
        rig.environment.isTestHost = true;
        if (stored) rig.settings->setString(Keys::theme, *stored);
        OrvoModel& model = rig.start();
        EXPECT_EQ(model.theme(), theme);
        // Light comes first and dark second, so the second call is a real change in each case,
        // even where "light" was stored from the beginning.
        model.setTheme(AppTheme::light);
        EXPECT_EQ(rig.settings->string(Keys::theme), "light");
        model.setTheme(AppTheme::dark);
        EXPECT_EQ(rig.settings->string(Keys::theme), "dark");
    }
}

// The text is looked up inside the callback, so the list holds what an observer would read at that
// very moment. If the change were reported too early, the old language would be recorded.
TEST(OrvoModelStartup, ANewLanguageIsInForceWhenItsChangeIsReported) {
    ModelRig rig;
    rig.environment.isTestHost = true;
    OrvoModel& model = rig.start();
    std::vector<std::string> seen;
    model.setOnChange([&](OrvoModel::Property property) {
        // Other properties may be reported too and must not add entries.
        if (property == OrvoModel::Property::language) seen.push_back(L("Save playlist"));
    });
    model.setLanguage(AppLanguage::czech);
    const std::string czech = L("Save playlist");
    model.setLanguage(AppLanguage::english);
    // The callback refers to `seen`, which goes before the model does.
    model.setOnChange({});
    // Without a translation both texts would be the same and the comparison below would prove
    // nothing.
    EXPECT_NE(czech, "Save playlist");
    EXPECT_EQ(seen, (std::vector<std::string>{czech, "Save playlist"})) << "observers redraw in the new language";
}

// The messages are made in English and then only the language changes. The model has to build the
// text again, including the parts set into it, without the action being repeated.
TEST(OrvoModelStartup, TheStatusTextsShownFollowANewLanguage) {
    ModelRig rig;
    // The card is listed but fails to start; the 7 comes back in the message as "status 7".
    rig.fakeDevices.add("fake:dead", 2).startStatus = 7;
    rig.writeLibrary({1});
    OrvoModel& model = rig.start();
    ScratchFolder shows;
    // A folder with the name of a playlist file makes saveAs() refuse the name.
    std::filesystem::create_directory(shows / "Photos.cadenzioorvo");
    // A shared_ptr calls its deleter even for a null pointer, so English returns on each way out,
    // a failed ASSERT included. The language is shared by the whole process.
    const std::shared_ptr<void> english(nullptr, [](void*) { Loc::setLanguageForTesting(AppLanguage::english); });
    std::set<OrvoModel::Property> reported;
    model.setOnChange([&](OrvoModel::Property property) { reported.insert(property); });
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* english;
        const char* czech;
    };
    const Case cases[] = {
        {"a name in a text", [&] { model.openPlaylist(shows / "Gone.cadenzioorvo"); },
         "The playlist file “Gone.cadenzioorvo” was not found.", "Soubor playlistu “Gone.cadenzioorvo” nebyl nalezen."},
        {"a text in a text", [&] { model.saveAs(shows / "Photos.cadenzioorvo"); },
         "Could not save the playlist: “Photos.cadenzioorvo” is a folder, not a playlist. Choose another name.",
         "Playlist nelze uložit: “Photos.cadenzioorvo” je složka, ne playlist. Zvolte jiný název."},
    };
    // The card's own error says why, in the language of the text around it.
    const std::string cardEnglish = "Sound card unavailable: the device did not start (status 7)";
    const std::string cardCzech = "Zvuková karta není dostupná: zařízení se nespustilo (stav 7)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        ASSERT_EQ(model.status(), c.english);
        ASSERT_EQ(model.soundCardStatus(), cardEnglish);
        // Cleared after the message was made, so what is reported from here on comes from the
        // change of language.
        reported.clear();
        model.setLanguage(AppLanguage::czech);
        EXPECT_EQ(model.status(), c.czech);
        EXPECT_EQ(model.soundCardStatus(), cardCzech);
        EXPECT_TRUE(reported.contains(OrvoModel::Property::status) &&
                    reported.contains(OrvoModel::Property::soundCardStatus))
            << "the window learns of the new texts";
        // The next case expects its first message in English again.
        model.setLanguage(AppLanguage::english);
        EXPECT_EQ(model.status(), c.english);
        EXPECT_EQ(model.soundCardStatus(), cardEnglish);
    }
    model.setOnChange({});
}

// Two issues found in different places, one by the engine and one by the model, end up in the same
// map. Both have to be worded anew when the language changes.
TEST(OrvoModelStartup, TheSongsIssuesShownFollowANewLanguage) {
    ModelRig rig;
    rig.writeLibrary({1, 1});
    // The first song's file cannot be decoded (the engine finds it loading the
    // current song); the second's is gone (the model finds it).
    const std::filesystem::path media = rig.untitledFolder() / "media";
    // The files are spoiled after the library was written and before the model starts, so the
    // document still lists both songs.
    testing::writeFile(media / "Song-1.wav", "not a sound");
    std::filesystem::remove(media / "Song-2.wav");
    OrvoModel& model = rig.start();
    rig.awaitDecodes();
    const Uuid first = model.document().songs.at(0).id;
    const Uuid second = model.document().songs.at(1).id;
    const std::map<Uuid, std::string> english{{first, "The file cannot be loaded: Song-1.wav"},
                                              {second, "File missing: Song-2.wav"}};
    // The two issues need not arrive together, so the test waits for the complete map.
    ASSERT_TRUE(rig.tickUntil([&] { return model.songIssues() == english; }));
    const std::shared_ptr<void> backToEnglish(nullptr, [](void*) { Loc::setLanguageForTesting(AppLanguage::english); });

    model.setLanguage(AppLanguage::czech);
    EXPECT_EQ(model.songIssues(), (std::map<Uuid, std::string>{{first, "Soubor nelze načíst: Song-1.wav"},
                                                               {second, "Chybí soubor: Song-2.wav"}}));
    model.setLanguage(AppLanguage::english);
    EXPECT_EQ(model.songIssues(), english);
}

// The notes pass through two states, pending and shown, and the seen mark is written only on
// closing. A fresh installation is the exception: it gets the mark at the start and no notes.
TEST(OrvoModelStartup, ReleaseNotesAreTakenOnceAndMarkedSeenWhenClosed) {
    Loc::setLanguageForTesting(AppLanguage::czech);
    struct Case {
        const char* name;
        // Stands for an earlier run by a stored PIN, the only thing that separates the first two
        // cases.
        bool previousRun;
        bool showsLatest;
        std::optional<std::string> seen;
        bool notes;
        // None means that the start must leave the key missing.
        std::optional<std::string> seenAfterStart;
    };
    // Seen "0.46.0" stays as it is through the start and becomes "0.47.0" on closing. With the
    // newest notes asked for, they appear although "0.47.0" is already marked.
    const Case cases[] = {
        {"fresh installation", false, false, std::nullopt, false, "0.47.0"},
        {"update from a run without a seen mark", true, false, std::nullopt, true, std::nullopt},
        {"update from 0.46.0", true, false, "0.46.0", true, "0.46.0"},
        {"already seen", true, false, "0.47.0", false, "0.47.0"},
        {"newest notes asked for", true, true, "0.47.0", true, "0.47.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelRig rig;
        rig.environment.isTestHost = true;
        rig.environment.showsLatestWhatsNew = c.showsLatest;
        // Any earlier run would have stored a PIN, so this alone turns a fresh installation into
        // an update.
        if (c.previousRun) rig.settings->setString(Keys::remotePIN, "123456");
        if (c.seen) rig.settings->setString(WhatsNew::seenVersionKey, *c.seen);
        OrvoModel& model = rig.start();
        // The test stops on a mismatch, because the lines below read the notes without asking
        // again.
        ASSERT_EQ(model.pendingWhatsNew().has_value(), c.notes);
        EXPECT_EQ(rig.settings->string(WhatsNew::seenVersionKey), c.seenAfterStart);
        if (!c.notes) continue;
        EXPECT_EQ(model.pendingWhatsNew()->version, "0.47.0");
        ASSERT_EQ(model.pendingWhatsNew()->items.size(), 3u);
        EXPECT_EQ(model.pendingWhatsNew()->items[1],
                  "Odebrání několika skladeb najednou – tlačítko Vybrat skladby v horní liště.");

        // Showing moves the notes out of the pending place, so they are not offered a second time.
        model.showPendingWhatsNew();
        EXPECT_FALSE(model.pendingWhatsNew());
        EXPECT_TRUE(model.whatsNew());
        model.closeWhatsNew();
        EXPECT_FALSE(model.whatsNew());
        EXPECT_EQ(rig.settings->string(WhatsNew::seenVersionKey), c.showsLatest ? c.seen : "0.47.0");
    }
    Loc::setLanguageForTesting(AppLanguage::english);
}

// An empty entry counts as no PIN at all. In both cases the model and its sync security have to
// agree on the same one.
TEST(OrvoModelStartup, TheStoredPINIsKeptAndAnEmptyOneIsReplaced) {
    // The leading zeros matter: read as a number, "004217" would come back as 4217.
    for (const std::string stored : {"004217", ""}) {
        ModelRig rig;
        rig.environment.isTestHost = true;
        rig.settings->setString(Keys::remotePIN, stored);
        OrvoModel& model = rig.start();
        if (stored.empty()) {
            EXPECT_EQ(model.remotePIN().size(), 6u);
            // The new PIN is stored too, so the next start finds it.
            EXPECT_EQ(rig.settings->string(Keys::remotePIN), model.remotePIN());
        } else {
            EXPECT_EQ(model.remotePIN(), stored);
        }
        // Holds for a test host as well, which has no sync server.
        EXPECT_EQ(model.syncSecurity()->playerPIN(), model.remotePIN());
    }
}

// The stored path is relative to the documents folder, which is redirected to a scratch folder for
// the length of the start.
TEST(OrvoModelStartup, ALastPlaylistInTheDocumentsFolderReopensThroughItsWorkingFolder) {
    ModelRig rig;
    rig.environment.isTestHost = true;
    ScratchFolder documents;
    // Has to exist before start(), because the "docs:" path is resolved there.
    testing::writeFile(XdgFolders::configHome() / "user-dirs.dirs",
                       "XDG_DOCUMENTS_DIR=\"" + documents.path().string() + "\"\n");
    ScratchFolder source;
    ShowDocument tour = OrvoLibrary::newDocument("Tour");
    ModelRig::addSong(tour, source.path(), "Opening", 1);
    ShowBundleIO::save(tour, source.path());
    const std::filesystem::path file = documents / "Shows" / "Tour.cadenzioorvo";
    // The subfolder is created first, as the file is packed straight into it.
    std::filesystem::create_directories(file.parent_path());
    ShowPackage::pack(source.path(), file, ShowPackage::Kind::orvoPlaylist);
    // Stands for "Shows/Tour.cadenzioorvo" below the documents folder, the same file as the
    // absolute path above.
    rig.settings->setString(Keys::lastPlaylistPath, "docs:Shows/Tour.cadenzioorvo");

    OrvoModel& model = rig.start();
    // Removed before the first check, so a failing one cannot leave the redirection to later
    // tests.
    std::filesystem::remove(XdgFolders::configHome() / "user-dirs.dirs");
    EXPECT_EQ(model.playlistFileURL(), file);
    EXPECT_EQ(model.bundleURL(), OrvoModel::workingFolder(file, model.openRoot()));
    ASSERT_EQ(model.document().songs.size(), 1u);
    EXPECT_EQ(model.document().songs[0].title, "Opening");
    // The stamp lies next to the working folder, under its name with another extension, and has to
    // match the file as it is now.
    EXPECT_EQ(OrvoModel::fileStamp(file),
              testing::readFile(std::filesystem::path(model.bundleURL()).replace_extension(".stamp")));
}

// A file that is not there is passed over quietly: the untitled playlist opens and the entry stays
// for a later start.
TEST(OrvoModelStartup, AMissingLastPlaylistOpensTheUntitledOneAndKeepsThePath) {
    ModelRig rig;
    rig.environment.isTestHost = true;
    // The one song shows that the untitled playlist was really read and not replaced by an empty
    // document.
    rig.writeLibrary({1});
    rig.settings->setString(Keys::lastPlaylistPath, "/nowhere/Gone.cadenzioorvo");
    OrvoModel& model = rig.start();
    EXPECT_EQ(model.bundleURL(), model.untitledBundleURL());
    EXPECT_FALSE(model.playlistFileURL());
    EXPECT_EQ(model.document().songs.size(), 1u);
    EXPECT_EQ(rig.settings->string(Keys::lastPlaylistPath), "/nowhere/Gone.cadenzioorvo");
    EXPECT_EQ(model.status(), "") << "no message";
}

} // namespace
} // namespace cadenzio
