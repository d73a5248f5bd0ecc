// Saving while a song plays on a sound card. The file work of a save the
// operator asks for runs beside the heartbeat, which goes on following the
// music; under a new name the working folder moves to the new file's name with
// its audio unchanged, so the music runs on from what is decoded, frame for
// frame, and nothing is decoded again. What would change the document or write
// into the working folder meanwhile waits until the save has ended.
#include "app/model/OrvoModel.hpp"
#include "app/model/support/FileFaults.hpp"
#include "app/model/support/ModelRig.hpp"
#include "app/model/support/ModelTestAccess.hpp"
#include "app/model/support/PlaylistFiles.hpp"
#include "audio/support/SharedPlaybackLog.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "support/PacedLoop.hpp"
#include "support/ScratchFolder.hpp"
#include "support/WaitFor.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ModelRig;
using Key = OrvoKeyEvent::Key;

/// The ways an explicit save is asked for.
enum class Save { untitledFirst, saveAs, inPlace };

/// The two-minute song's file and the song after it.
struct Songs {
    double nextSeconds = 30;
    float nextLevel = 0.25f;
    int sampleRate = 48000;
};

/// A two-minute song (and a short one after it) in a playlist saved as "First"
/// beforehand unless untitled, playing on a fake card run at a real card's pace
/// once `play` was called.
class Stage {
public:
    /// Songs of these lengths, titled "Song 1", "Song 2" …, unmeasured.
    explicit Stage(bool titled, const std::vector<double>& seconds = {}, Songs songs = {}) {
        if (seconds.empty()) {
            ShowDocument document = OrvoLibrary::newDocument("Playlist");
            ModelRig::addSong(document, rig.untitledFolder(), title, 120, 0.25f, songs.sampleRate);
            ModelRig::addSong(document, rig.untitledFolder(), title + " next", songs.nextSeconds, songs.nextLevel,
                              songs.sampleRate);
            ShowBundleIO::save(document, rig.untitledFolder());
        } else {
            rig.writeLibrary(seconds);
        }
        card = &rig.fakeDevices.add("fake:a", 2);
        rig.start();
        if (titled) {
            EXPECT_TRUE(model().saveAs(shows / "First.cadenzioorvo")) << model().status();
        }
    }

    void play() {
        rig.awaitDecodes();
        model().togglePlayPause();
        rig.awaitDecodes();
        device = std::make_unique<testing::PacedLoop>(std::chrono::microseconds(512 * 1'000'000 / 48000), [this] {
            if (frames >= heldAt) return;
            rig.runDevice(*card, 2);
            frames += 512;
        });
        ASSERT_TRUE(rig.tickUntil([&] { return played().second > 24000; }));
    }

    /// The card plays `seconds` more at most and then stands still, as a card whose
    /// thread the system holds up, until `releaseCard`: the song outlasts whatever
    /// the test does meanwhile, however slow the machine.
    void holdCardAfter(double seconds) {
        device->between([&] { heldAt = frames + static_cast<std::int64_t>(seconds * 48000); });
    }
    void releaseCard() {
        device->between([&] { heldAt = std::numeric_limits<std::int64_t>::max(); });
    }

    /// The save asked for as the operator asks for it; false when it failed.
    bool save(Save how) {
        switch (how) {
        case Save::untitledFirst:
            rig.panels->answers.push_back(shows / "Tour.cadenzioorvo");
            model().save();
            return model().playlistFileURL() == shows / "Tour.cadenzioorvo";
        case Save::saveAs: return model().saveAs(shows / "Second.cadenzioorvo");
        case Save::inPlace: model().save(); return model().status().empty() && !model().isDirty();
        }
        return false;
    }

    /// The next save's file work runs beside the test's thread, which meanwhile
    /// sleeps a little and runs `turn` with the turn's number, `turns` times at least.
    void whileSaving(int turns, std::function<void(int)> turn) {
        rig.busyWork->beside = true;
        rig.busyWork->turns = turns;
        rig.busyWork->whileWorking = [turn = std::move(turn), count = 0]() mutable {
            std::this_thread::sleep_for(10ms);
            turn(count++);
        };
    }

    /// Turns of the event loop, without heartbeats, until the songs' tags, waveforms
    /// and loudness are in, and the save the model makes by itself after them is made.
    void awaitAnalysis() {
        ASSERT_TRUE(rig.serviceUntil(
            [&] {
                return !model().isReadingTags() && !model().isReadingWaveforms() && model().loudnessPending() == 0 &&
                       !model().isDirty();
            },
            std::chrono::seconds(120)))
            << "the songs' facts did not come in";
    }

    /// The engine's position and the frames the card played, read between two cycles.
    std::pair<std::int64_t, std::int64_t> played() {
        return device->between([&] { return std::pair(model().engine().snapshot().samplePosition, frames); });
    }
    /// The loads of the playing song (not of the song after it, whose title begins alike).
    std::size_t loads() const { return testing::sharedLogLines("LOAD «" + title + "»").size(); }
    OrvoModel& model() { return *rig.model; }
    bool press(Key key) const { return rig.keys->press({.key = key}); }

    ModelRig rig;
    const std::string title = "Long " + Uuid::random().string().substr(0, 8);
    testing::ScratchFolder shows;
    testing::FakeDeviceState* card = nullptr;
    std::int64_t frames = 0;
    /// The frames after which the card stands still.
    std::int64_t heldAt = std::numeric_limits<std::int64_t>::max();
    /// Declared last: the card stops before the model goes.
    std::unique_ptr<testing::PacedLoop> device;
};

TEST(OrvoModelSaveWhilePlaying, TheHeartbeatFollowsTheMusicWhileTheFileIsWrittenAndTheMusicRunsOnFrameForFrame) {
    struct Case {
        const char* name;
        Save how;
    };
    for (const Case c : {Case{"the first save of the untitled playlist", Save::untitledFirst},
                         Case{"save as", Save::saveAs}, Case{"save in place", Save::inPlace}}) {
        SCOPED_TRACE(c.name);
        Stage stage(c.how != Save::untitledFirst);
        ASSERT_NO_FATAL_FAILURE(stage.play());
        OrvoModel& model = stage.model();
        const std::size_t loadsBefore = stage.loads();
        const std::vector<Song> songs = model.document().songs;
        const std::vector<Playlist> playlists = model.document().playlists;
        const int runsBefore = stage.rig.busyWork->runs;

        int heartbeats = 0;
        bool sayingSaving = true;
        std::vector<std::int64_t> published;
        stage.whileSaving(20, [&](int) {
            stage.rig.tick();
            ++heartbeats;
            sayingSaving = sayingSaving && model.isSaving();
            published.push_back(model.snapshot().samplePosition);
        });
        const auto before = stage.played();
        ASSERT_TRUE(stage.save(c.how)) << model.status();
        // Under a new name the target is looked at first, beside the window too.
        EXPECT_EQ(stage.rig.busyWork->runs, runsBefore + (c.how == Save::inPlace ? 1 : 2))
            << "the file was written on the window's thread";
        EXPECT_GE(heartbeats, 20) << "no heartbeat while the file was written";
        EXPECT_TRUE(sayingSaving) << "the window did not say the playlist is being saved";
        EXPECT_FALSE(model.isSaving());
        ASSERT_FALSE(published.empty());
        EXPECT_GT(published.back(), published.front()) << "the heartbeat did not follow the music";
        EXPECT_EQ(model.document().songs, songs) << "what the save left open is not what was in memory";
        EXPECT_EQ(model.document().playlists, playlists);
        EXPECT_EQ(stage.loads(), loadsBefore) << "a song decoded on the window's thread";

        ASSERT_TRUE(stage.rig.tickUntil([&] { return stage.played().second > before.second + 24000; }));
        const auto after = stage.played();
        stage.device->stop();
        EXPECT_EQ(after.first - before.first, after.second - before.second) << "frames played twice or left out";
        EXPECT_EQ(stage.loads(), loadsBefore) << "a song decoded again";
        EXPECT_EQ(model.engine().snapshot().state, TransportState::playing);
        EXPECT_EQ(model.bundleURL(), OrvoModel::workingFolder(*model.playlistFileURL(), model.openRoot()));
    }
}

TEST(OrvoModelSaveWhilePlaying, ASongFileSomeoneElseChangedIsTakenBackFromTheFileAndTheMusicRunsOn) {
    // The working folder is this window's copy of the playlist file: the playing
    // song's file there, changed by someone else, is never packed over the file's
    // good copy; the save takes it back from the file and the music runs on.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    const Case cases[] = {
        {"cut short", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 480); }},
        {"written over with zeros",
         [](const fs::path& file) { testing::writeFile(file, std::string(fs::file_size(file), '\0')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage(true);
        ASSERT_NO_FATAL_FAILURE(stage.play());
        // However long the reading and the save take, the two-minute song does not
        // reach its end meanwhile: the card plays a minute of it at most, then waits.
        stage.holdCardAfter(60);
        OrvoModel& model = stage.model();
        const std::string path = *model.document().songs.at(0).tracks.at(0).mediaRelativePath;
        const fs::path media = ShowBundleIO::mediaDirectory(model.bundleURL()) / path;
        const std::string audio = testing::readFile(media);
        c.damage(media);

        const auto before = stage.played();
        ASSERT_TRUE(stage.save(Save::inPlace)) << model.status();
        stage.releaseCard();
        ASSERT_TRUE(stage.rig.tickUntil([&] { return stage.played().second > before.second + 24000; }));
        const auto after = stage.played();
        const std::vector<float> output = stage.device->between([&] { return stage.rig.lastOutput(); });
        stage.device->stop();
        EXPECT_EQ(after.first - before.first, after.second - before.second) << "frames played twice or left out";
        EXPECT_EQ(model.engine().snapshot().state, TransportState::playing);
        EXPECT_TRUE(std::any_of(output.begin(), output.end(), [](float sample) { return sample != 0; }))
            << "the music fell silent";

        EXPECT_TRUE(testing::readFile(media) == audio) << "not taken back from the playlist file";
        testing::ScratchFolder saved;
        ShowPackage::unpack(*model.playlistFileURL(), saved / "saved", ShowPackage::Kind::orvoPlaylist);
        EXPECT_TRUE(testing::readFile(ShowBundleIO::mediaDirectory(saved / "saved") / path) == audio)
            << "the playlist file lost its good copy";
    }
}

TEST(OrvoModelSaveWhilePlaying, CopiesOfOneSizeSwappedWithTheirTimesKeptComeBackAndTheSongKeepsItsAudio) {
    // The playing song's copy and the next song's, of one size, swapped and each
    // given back its time (as a tag editor that keeps the time does): size and time
    // say nothing. The save takes both back from the file, and the playing song,
    // decoded again from its copy, sounds with its own audio, not the other's.
    for (const Save how : {Save::inPlace, Save::saveAs}) {
        SCOPED_TRACE(how == Save::saveAs ? "save as" : "save in place");
        // Of one length, one level above zero and the other below; files of a low
        // rate keep the test's file work small.
        Stage stage(true, {}, {120, -0.25f, 8000});
        // What the songs' facts bring in (an automatic save among it) comes first.
        ASSERT_NO_FATAL_FAILURE(stage.awaitAnalysis());
        ASSERT_NO_FATAL_FAILURE(stage.play());
        OrvoModel& model = stage.model();
        const std::vector<Song> songs = model.document().songs;
        const auto output = [&] { return stage.device->between([&] { return stage.rig.lastOutput(); }); };
        const auto ownAudio = [](const std::vector<float>& samples) {
            return !samples.empty() && std::ranges::all_of(samples, [](float sample) { return sample > 0; });
        };
        // However long its decode takes.
        ASSERT_TRUE(testing::waitFor(
            [&] {
                stage.rig.tick();
                return ownAudio(output());
            },
            std::chrono::seconds(120)));
        ASSERT_EQ(model.engine().snapshot().currentSongID, songs[0].id);

        std::vector<std::string> paths, audio;
        const fs::path media = ShowBundleIO::mediaDirectory(model.bundleURL());
        for (const Song& song : songs) {
            paths.push_back(*song.tracks.at(0).mediaRelativePath);
            audio.push_back(testing::readFile(media / paths.back()));
        }
        ASSERT_EQ(audio[0].size(), audio[1].size());
        struct ::stat times[2]{};
        for (int i = 0; i < 2; ++i) ASSERT_EQ(::stat((media / paths[i]).c_str(), &times[i]), 0);
        fs::rename(media / paths[0], media / "swapping");
        fs::rename(media / paths[1], media / paths[0]);
        fs::rename(media / "swapping", media / paths[1]);
        for (int i = 0; i < 2; ++i) {
            const struct ::timespec kept[2] = {times[i].st_atim, times[i].st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, (media / paths[i]).c_str(), kept, 0), 0);
        }
        const std::size_t loadsBefore = stage.loads();
        const auto before = stage.played();

        ASSERT_TRUE(stage.save(how)) << model.status();
        // The playing song's copy, put back, is decoded again and takes over.
        ASSERT_TRUE(testing::waitFor(
            [&] {
                stage.rig.tick();
                return stage.loads() > loadsBefore;
            },
            std::chrono::seconds(120)));
        const auto decoded = stage.played();
        ASSERT_TRUE(stage.rig.tickUntil([&] { return stage.played().second > decoded.second + 24000; }));
        const auto after = stage.played();
        const std::vector<float> sounding = output();
        stage.device->stop();
        EXPECT_EQ(after.first - before.first, after.second - before.second) << "frames played twice or left out";
        EXPECT_EQ(model.engine().snapshot().currentSongID, songs[0].id);
        EXPECT_TRUE(ownAudio(sounding)) << "the playing song sounds with the other song's audio";

        testing::ScratchFolder saved;
        ShowPackage::unpack(*model.playlistFileURL(), saved / "saved", ShowPackage::Kind::orvoPlaylist);
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(testing::readFile(ShowBundleIO::mediaDirectory(model.bundleURL()) / paths[i]) == audio[i])
                << paths[i] << " was not taken back from the file";
            EXPECT_TRUE(testing::readFile(ShowBundleIO::mediaDirectory(saved / "saved") / paths[i]) == audio[i])
                << paths[i] << " is packed with the other song's audio";
        }
    }
}

TEST(OrvoModelSaveWhilePlaying, WhileTheFileIsWrittenSpacePausesTheMusicAndTheDeletingKeysRemoveNothing) {
    Stage stage(true);
    ASSERT_NO_FATAL_FAILURE(stage.play());
    OrvoModel& model = stage.model();
    model.startSelecting();
    model.toggleSelected(1);
    bool pausedMeanwhile = false;
    bool deletingTaken = false;
    stage.whileSaving(12, [&](int turn) {
        if (turn == 2) {
            EXPECT_TRUE(stage.press(Key::space));
        }
        if (turn == 3) deletingTaken = stage.press(Key::backspace) || stage.press(Key::forwardDelete);
        stage.rig.tick();
        if (turn > 2 && model.snapshot().state == TransportState::paused) pausedMeanwhile = true;
    });
    ASSERT_TRUE(stage.save(Save::saveAs)) << model.status();
    stage.rig.tick(10);

    EXPECT_TRUE(pausedMeanwhile) << "Space did not pause the music while the file was written";
    EXPECT_EQ(model.snapshot().state, TransportState::paused);
    EXPECT_FALSE(deletingTaken);
    EXPECT_TRUE(stage.rig.questions->asked.empty()) << "a deleting key asked to remove a song";
    EXPECT_EQ(OrvoLibrary::playlist(model.document())->items.size(), 2u);
}

TEST(OrvoModelSaveWhilePlaying, WhatWouldChangeThePlaylistMeanwhileWaitsAndTheAutomaticSaveRunsAfter) {
    // Measured and tagged in the background from the start: the results come
    // while the file is written. The first action is the save, and it waits for
    // them, however slowly the lowest priority measures with every core busy.
    Stage stage(false, {2, 2});
    OrvoModel& model = stage.model();
    const std::vector<Song> songs = model.document().songs;
    const std::vector<Playlist> playlists = model.document().playlists;
    const Uuid secondItem = playlists.front().items.at(1).id;
    const fs::path file = stage.shows / "Tour.cadenzioorvo";

    bool unchangedMeanwhile = true;
    bool automaticSaveWaited = false;
    stage.whileSaving(5, [&](int turn) {
        if (turn == 0) {
            // The two songs' measurements, their tags and the start's look for
            // crash records are in, and wait.
            EXPECT_TRUE(stage.rig.serviceUntil([&] { return OrvoModelTestAccess::heldWhileSaving(model) == 4; }, 120s))
                << OrvoModelTestAccess::heldWhileSaving(model) << " results wait";
            model.handleRemote(TransportCommand::SetItemsSkipped{{secondItem}, true});
            automaticSaveWaited = !model.saveAutomatically();
        }
        stage.rig.tick();
        unchangedMeanwhile =
            unchangedMeanwhile && model.document().songs == songs && model.document().playlists == playlists;
    });
    ASSERT_TRUE(model.saveAs(file)) << model.status();
    EXPECT_TRUE(unchangedMeanwhile) << "the playlist changed while it was being saved";
    EXPECT_TRUE(automaticSaveWaited) << "an automatic save ran while the file was written";
    EXPECT_EQ(model.document().songs, songs) << "what the save left open is not what was in memory";
    EXPECT_EQ(model.document().playlists, playlists);
    EXPECT_TRUE(testing::readPlaylist(file).songs == songs);

    // Then the phone's edit comes in, the songs are measured, and the
    // automatic save puts both into the file.
    ASSERT_TRUE(stage.rig.tickUntil([&] {
        const ShowDocument saved = testing::readPlaylist(file);
        return saved.songs.size() == 2 && saved.songs[1].measuredLoudnessLUFS && saved.songs[1].tags &&
               saved.playlists.front().items.at(1).isSkipped;
    })) << "what waited for the save was not saved after it";
    EXPECT_FALSE(model.isDirty());
    EXPECT_TRUE(model.document().playlists.front().items.at(1).isSkipped);
}

TEST(OrvoModelSaveWhilePlaying, AnEditMadeWhileTheFileIsWrittenStaysAndIsLeftUnsaved) {
    // A song's name field that loses the keyboard while the file is written renames it.
    for (const Save how : {Save::saveAs, Save::inPlace}) {
        SCOPED_TRACE(how == Save::saveAs ? "save as" : "save in place");
        Stage stage(true);
        OrvoModel& model = stage.model();
        const Uuid songID = model.document().songs.front().id;
        // While the file is written: under a new name, after the target was looked at.
        const int writing = stage.rig.busyWork->runs + (how == Save::saveAs ? 2 : 1);
        bool renamed = false;
        stage.whileSaving(3, [&](int) {
            if (stage.rig.busyWork->runs == writing && !std::exchange(renamed, true))
                model.rename(songID, "Renamed meanwhile");
        });
        model.setCrossfade(2);
        stage.save(how);
        ASSERT_TRUE(model.status().empty()) << model.status();
        EXPECT_EQ(model.document().song(songID)->title, "Renamed meanwhile");
        EXPECT_TRUE(model.isDirty()) << "an edit that is not in the file was marked saved";
        const ShowDocument saved = testing::readPlaylist(*model.playlistFileURL());
        EXPECT_EQ(saved.song(songID)->title, stage.title);
        EXPECT_EQ(saved.playlists.front().crossfadeMilliseconds, 2000) << "the edit made before the save";
    }
}

TEST(OrvoModelSaveWhilePlaying, TheSwitchAndQuitQuestionsSaveBesideTheHeartbeatAndAutomaticSavesDoNot) {
    struct Case {
        const char* name;
        std::function<void(Stage&)> ask;
    };
    const std::vector<Case> cases{
        {"the save question of a new playlist",
         [](Stage& stage) {
             stage.rig.questions->answer = "Save";
             stage.model().newPlaylist();
             stage.rig.tick();
             EXPECT_TRUE(stage.model().isUntitled()) << "the new playlist did not follow the save";
         }},
        {"the quit question",
         [](Stage& stage) {
             stage.rig.questions->answer = "Save";
             EXPECT_EQ(stage.model().handleTerminateRequest(), OrvoModel::TerminateReply::now);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage(true);
        OrvoModel& model = stage.model();
        const fs::path file = *model.playlistFileURL();
        const int runsBefore = stage.rig.busyWork->runs;
        int heartbeats = 0;
        stage.whileSaving(3, [&](int) {
            stage.rig.tick();
            ++heartbeats;
        });
        model.setCrossfade(3);
        c.ask(stage);
        EXPECT_EQ(stage.rig.busyWork->runs, runsBefore + 1);
        EXPECT_GE(heartbeats, 3);
        EXPECT_EQ(testing::readPlaylist(file).playlists.front().crossfadeMilliseconds, 3000) << "not saved";
    }

    // Started where no event loop may turn, it waits in none of its own.
    Stage stage(true);
    const int runsBefore = stage.rig.busyWork->runs, startsBefore = stage.rig.busyWork->starts;
    stage.model().setCrossfade(3);
    ASSERT_TRUE(stage.model().saveAutomatically());
    EXPECT_EQ(stage.rig.busyWork->runs, runsBefore) << "an automatic save turned an event loop of its own";
    EXPECT_EQ(stage.rig.busyWork->starts, startsBefore + 1);
    EXPECT_FALSE(stage.model().isDirty());
}

TEST(OrvoModelSaveWhilePlaying, TheAutomaticSaveReadsTheFileBesideTheWindowWhileTheHeartbeatAndTheKeysGoOn) {
    // A backup tool gave the next song's copy a new status: the automatic save
    // compares it with its entry in the playlist file, on a drive that reads as
    // slowly as the test lets it. Every read of the file by another thread is
    // held until the test lets it go.
    Stage stage(true);
    ASSERT_NO_FATAL_FAILURE(stage.play());
    ASSERT_NO_FATAL_FAILURE(stage.awaitAnalysis());
    OrvoModel& model = stage.model();
    const fs::path file = *model.playlistFileURL();
    const fs::path copy =
        ShowBundleIO::mediaDirectory(model.bundleURL()) / *model.document().songs.at(1).tracks.at(0).mediaRelativePath;
    const std::string audio = testing::readFile(copy);
    fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write);
    stage.rig.busyWork->beside = true;
    const int startsBefore = stage.rig.busyWork->starts;

    testing::WatchedReads reads(file);
    reads.hold();
    EXPECT_FALSE(model.saveAutomatically());
    EXPECT_TRUE(model.isSaving()) << "the window does not show that it saves";
    ASSERT_TRUE(testing::waitFor([&] { return reads.held() > 0; }, 120s)) << "the save did not read the file";
    // The heartbeat follows the music, and Space acts, while the file is read.
    const std::int64_t heard = model.snapshot().samplePosition;
    // Heartbeats 10 ms apart in real time: the card plays half a second well within them.
    ASSERT_TRUE(stage.rig.tickUntil([&] { return model.snapshot().samplePosition > heard + 24000; }, 400, 10ms))
        << "the heartbeat stood still";
    EXPECT_TRUE(stage.press(Key::space));
    EXPECT_TRUE(stage.rig.tickUntil([&] { return model.snapshot().state == TransportState::paused; }, 400, 10ms))
        << "Space did not act while the file was read";
    EXPECT_TRUE(model.isSaving());
    EXPECT_EQ(reads.onThisThread(), 0) << "the window's thread read the file";

    reads.release();
    ASSERT_TRUE(stage.rig.serviceUntil([&] { return !model.isSaving(); }, 120s));
    EXPECT_EQ(reads.onThisThread(), 0) << "the window's thread read the file";
    EXPECT_EQ(model.status(), "");
    EXPECT_FALSE(model.isDirty());
    EXPECT_TRUE(testing::readFile(copy) == audio);
    EXPECT_EQ(stage.rig.busyWork->starts, startsBefore + 1) << "the automatic save was started more than once";
}

} // namespace
} // namespace cadenzio
