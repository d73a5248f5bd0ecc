// The model's start-up with the real engine on a JACK server with the dummy
// driver (JACK_DEFAULT_SERVER), in the temporary XDG home of the test run: the
// first start, a second start that resumes, and a server that goes away.
#include "app/model/OrvoModel.hpp"
#include "app/model/OrvoSettingsKeys.hpp"
#include "app/model/support/ModelRig.hpp"
#include "audio/support/JackTestServer.hpp"
#include "audio/support/SharedPlaybackLog.hpp"
#include "audio/support/TestJackSystem.hpp"
#include "core/io/XdgFolders.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "support/ScratchFolder.hpp"
#include "support/WaitFor.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <unistd.h>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
namespace Keys = OrvoSettingsKeys;
using namespace std::chrono_literals;
using testing::ModelRig;
using testing::ScratchFolder;

/// Starts the model on the JACK server `name` with one song of 30 s and plays it
/// until its clock runs; null when it does not.
OrvoModel* startPlayingOn(ModelRig& rig, testing::TestJackSystem& jack, const std::string& name) {
    // The devices and the library have to be in place before start(), because the check of the
    // active device follows it without a single tick.
    rig.devices = &jack;
    rig.writeLibrary({30});
    OrvoModel& model = rig.start();
    if (model.activeDeviceUID() != "jack:" + name) return nullptr;
    // The song is decoded in the background and becomes current only through ticks, so play waits
    // for it.
    if (!rig.tickUntil([&] { return model.snapshot().currentSongID.has_value(); })) return nullptr;
    model.togglePlayPause();
    // A moving clock proves that the server really calls the audio. The song of 30 s leaves the
    // callers room to measure further positions before it ends.
    if (!rig.tickUntil([&] { return model.elapsedSeconds() > 0.2; }, 100, 20ms)) return nullptr;
    return &model;
}

// Two models run one after the other on the same settings file. What the second one restores can
// therefore only come from that file and from the working folder the first one left.
TEST(OrvoModelStartupEndToEnd, FirstStartThenASecondStartThatResumes) {
    CADENZIO_REQUIRE_JACK_SERVER();
    testing::TestJackSystem jack; // outlives the model, which reads its devices until it goes
    ModelRig rig;
    rig.devices = &jack;
    const fs::path settingsFile = SettingsStore::domainFile("CadenzioOrvo");
    // Checked before the remove below, so that only a file under the configuration folder of the
    // test run is deleted. The comparison is a plain string prefix.
    ASSERT_TRUE(settingsFile.string().starts_with(XdgFolders::configHome().string()));
    // Without the file no key is stored, which is what makes this a first start. A missing file is
    // no error for remove().
    fs::remove(settingsFile);
    rig.settings = SettingsStore::file(settingsFile);

    // The first start on a new account.
    OrvoModel& first = rig.start();
    const fs::path library = XdgFolders::dataHome() / "Cadenzio Orvo";
    EXPECT_EQ(first.libraryFolder(), library);
    EXPECT_TRUE(fs::exists(library / "Library.cadenzio" / "manifest.json"));
    EXPECT_EQ(first.bundleURL(), library / "Library.cadenzio");
    EXPECT_FALSE(first.pendingWhatsNew()) << "a fresh installation shows no notes";
    {
        // A separate store opened on the same file shows that the values reached the disk and not
        // just the memory of the model's store.
        const auto stored = SettingsStore::file(settingsFile);
        const auto pin = stored->string(Keys::remotePIN);
        ASSERT_TRUE(pin);
        EXPECT_EQ(*pin, first.remotePIN());
        // An empty string would pass this check too, hence the size check after it.
        EXPECT_EQ(pin->find_first_not_of("0123456789"), std::string::npos);
        EXPECT_EQ(pin->size(), 6u);
        // The running version is marked as seen at once, although no notes were shown.
        EXPECT_EQ(stored->string(WhatsNew::seenVersionKey), "0.47.0");
    }
    EXPECT_EQ(first.activeDeviceUID(), "jack:" + *testing::sharedJackServer());
    EXPECT_TRUE(first.engine().isAudioRunning());
    EXPECT_EQ(first.status(), "");

    // A playlist file becomes current and plays for a while on its second song.
    ScratchFolder shows;
    ShowDocument tour = OrvoLibrary::newDocument("Tour");
    ScratchFolder source;
    // The second song is longer than the others, so the pause after about 0.6 s falls well inside
    // it. The first and third share the title "2.000000", and songs are told apart by id below.
    for (const double seconds : {2.0, 4.0, 2.0})
        ModelRig::addSong(tour, source.path(), std::to_string(seconds), seconds);
    // pack() makes the file from this folder, so the document has to be saved there next to its
    // songs first.
    ShowBundleIO::save(tour, source.path());
    const fs::path file = shows / "Tour.cadenzioorvo";
    ShowPackage::pack(source.path(), file, ShowPackage::Kind::orvoPlaylist);
    first.switchTo(OrvoModel::prepareWorkingFolder(file, first.openRoot()).folder, file, ShowPackage::identity(file),
                   OrvoModel::driveOf(file), false, true);
    EXPECT_EQ(rig.settings->string(Keys::lastPlaylistPath), file.string());
    // The switch has to be complete before play(1), or the index could still meet the playlist
    // that was open before.
    ASSERT_TRUE(rig.tickUntil([&] { return first.snapshot().currentSongID == tour.songs[0].id; }));
    first.play(1);
    // More than half a second is played so that the rounded position is not 0 and the second start
    // has something to seek to.
    ASSERT_TRUE(rig.tickUntil([&] { return first.elapsedSeconds() > 0.6; }, 100, 50ms));
    first.togglePlayPause();
    ASSERT_TRUE(rig.tickUntil([&] { return first.snapshot().state == TransportState::paused; }));
    // The snapshot below is taken only after these ticks, when the position has come to rest.
    rig.tick(20);
    const TransportSnapshot paused = first.snapshot();
    // The position is stored in tenths of a second. Sample 30100 at 48000 is 0.627 s and becomes
    // 0.6, so the expected value has to be rounded the same way to compare equal.
    const double seconds = std::round(static_cast<double>(paused.samplePosition) / paused.sampleRate * 10) / 10;
    ASSERT_TRUE(testing::waitFor([&] { return rig.settings->number(Keys::resumeSeconds) == seconds; }));
    // The resume entry names the working folder, while lastPlaylistPath above names the playlist
    // file.
    EXPECT_EQ(rig.settings->string(Keys::resumePlaylistPath), first.bundleURL().string());
    // The id is that of the playlist item, not of the song it plays.
    EXPECT_EQ(rig.settings->string(Keys::resumeItemID), OrvoLibrary::playlist(tour)->items[1].id.string());
    EXPECT_EQ(rig.settings->number(Keys::resumeSeconds), seconds);
    // Ends the first model before the file is read again; `first` must not be used after this.
    rig.stop();

    // The second start reads the settings back from the file.
    rig.settings = SettingsStore::file(settingsFile);
    OrvoModel& second = rig.start();
    EXPECT_EQ(second.playlistFileURL(), file);
    EXPECT_EQ(second.bundleURL(), OrvoModel::workingFolder(file, second.openRoot()));
    // The second song becomes current without a call to play(1), so the choice comes from the
    // stored item.
    ASSERT_TRUE(rig.tickUntil([&] { return second.snapshot().currentSongID == tour.songs[1].id; }));
    rig.tick();
    EXPECT_EQ(second.snapshot().playlistIndex, 1);
    // The seek goes to the rounded time, not to the exact sample of the pause: 0.6 s is sample
    // 28800, even if the pause was at 30100. The constant stands for a rate of 48000.
    EXPECT_EQ(second.snapshot().samplePosition, static_cast<std::int64_t>(seconds * 48000));
    EXPECT_EQ(second.snapshot().state, TransportState::stopped) << "restoring does not start playback";
}

// The model runs on a server of its own, so stopping it does not disturb the shared one. The
// position noted at the loss is the reference for everything after the return.
TEST(OrvoModelStartupEndToEnd, AJackServerThatGoesAwayAndComesBack_Slow) {
    CADENZIO_REQUIRE_JACK_SERVER();
    const std::string shared = *testing::sharedJackServer();
    // The process id keeps test runs at the same time from using one server name.
    const std::string name = "cadenzio-test-" + std::to_string(::getpid()) + "-model-lost";
    auto server = std::make_unique<testing::PrivateJackServer>(name);
    ASSERT_TRUE(server->waitUntilAnswering());
    // The device list offers the server that clients reach by default.
    ::setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);

    testing::TestJackSystem jack; // outlives the model, which reads its devices until it goes
    ModelRig rig;
    OrvoModel* const playing = startPlayingOn(rig, jack, name);
    ASSERT_NE(playing, nullptr) << "the model did not play on the server " << name;
    OrvoModel& model = *playing;

    const std::string said = "Playback paused: the connection to the sound card was lost";
    server->stop();
    ASSERT_TRUE(rig.tickUntil([&] { return !model.activeDeviceUID(); }, 200, 20ms));
    EXPECT_EQ(model.soundCardStatus(), said);
    EXPECT_EQ(model.snapshot().state, TransportState::paused) << "the show stopped where the sound did";
    // Read once the device is gone, so nothing moves the clock any more.
    const std::int64_t reached = model.snapshot().samplePosition;
    ASSERT_TRUE(rig.tickTakingInDeviceLists(40, [&] { return model.outputDevices().empty(); }))
        << "the next device poll finds it gone";
    // Long enough for another device poll. An empty list must neither start the audio nor replace
    // the message.
    rig.tick(45);
    EXPECT_FALSE(model.engine().isAudioRunning());
    EXPECT_EQ(model.soundCardStatus(), said);

    // The old server object has to go first: the assignment below would build the new one under
    // the same name while the old one still existed.
    server.reset();
    server = std::make_unique<testing::PrivateJackServer>(name);
    ASSERT_TRUE(server->waitUntilAnswering());
    ASSERT_TRUE(rig.tickTakingInDeviceLists(40, [&] { return model.activeDeviceUID().has_value(); }))
        << "the audio starts again within a device poll of its return";
    EXPECT_TRUE(model.engine().isAudioRunning());
    // The audio comes back by itself, but the transport stays paused until somebody presses play.
    EXPECT_EQ(model.snapshot().state, TransportState::paused);
    EXPECT_EQ(model.snapshot().samplePosition, reached);
    EXPECT_EQ(model.soundCardStatus(), said) << "why the music stopped is said until the operator moves on";
    model.togglePlayPause();
    // 4800 samples are 0.1 s at 48000.
    EXPECT_TRUE(rig.tickUntil([&] { return model.snapshot().samplePosition > reached + 4800; }, 200, 20ms))
        << "it plays on from where the music stopped";
    EXPECT_EQ(model.soundCardStatus(), "");
    rig.stop();
    ::setenv("JACK_DEFAULT_SERVER", shared.c_str(), 1);
}

// A server that stops calling without closing is a stall, not a loss: the device stays active, the
// transport keeps playing and only the clock stands.
TEST(OrvoModelStartupEndToEnd, AJackServerThatStandsStillIsWaitedForAndTheMusicGoesOnWhereItStood_Slow) {
    CADENZIO_REQUIRE_JACK_SERVER();
    const std::string shared = *testing::sharedJackServer();
    const std::string name = "cadenzio-test-" + std::to_string(::getpid()) + "-model-stopped";
    testing::PrivateJackServer server(name);
    ASSERT_TRUE(server.waitUntilAnswering());
    ::setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);

    testing::TestJackSystem jack; // outlives the model, which reads its devices until it goes
    ModelRig rig;
    // The server goes on whatever the test found.
    const struct Resume {
        testing::PrivateJackServer& server;
        // Runs on a failed ASSERT as well, and before `rig` and `server` go, because locals end in
        // reverse order. After a full run it is the second resume(), so that call has to bear
        // repetition.
        ~Resume() { server.resume(); }
    } resumeBeforeTheModelEnds{server};
    OrvoModel* const playing = startPlayingOn(rig, jack, name);
    ASSERT_NE(playing, nullptr) << "the model did not play on the server " << name;
    OrvoModel& model = *playing;

    // The server stops calling while it still holds the application's client.
    const std::size_t losses = testing::sharedLogLines("DEVICE lost: ").size();
    server.pause();
    ASSERT_TRUE(rig.tickUntil([&] { return model.soundCardStatus() == "Sound card not responding"; }, 1000, 20ms));
    const std::int64_t reached = model.snapshot().samplePosition;
    // Well past a second: the heartbeat goes on, and the transport stands where it stood.
    const auto moved = [&] {
        // Covers the ways a stall could be mistaken for something else: the clock runs on, the
        // transport changes state, or the device is dropped or replaced.
        return model.snapshot().samplePosition != reached || model.snapshot().state != TransportState::playing ||
               model.activeDeviceUID() != "jack:" + name;
    };
    const auto until = std::chrono::steady_clock::now() + 2s;
    // Ends early when something moved, and is true then as well. The expectations after it decide,
    // and they say which value changed.
    ASSERT_TRUE(rig.tickUntil([&] { return moved() || std::chrono::steady_clock::now() >= until; }, 1000, 20ms));
    EXPECT_EQ(model.snapshot().state, TransportState::playing) << "the transport keeps its state";
    EXPECT_EQ(model.snapshot().samplePosition, reached) << "the clock stood still with the sound";
    EXPECT_EQ(model.soundCardStatus(), "Sound card not responding");

    server.resume();
    ASSERT_TRUE(rig.tickUntil([&] { return model.snapshot().samplePosition != reached; }, 1000, 20ms));
    EXPECT_GT(model.snapshot().samplePosition, reached);
    // The server stood for at least 2 s, or 96000 samples. A clock that caught up with real time
    // would land beyond this limit.
    EXPECT_LT(model.snapshot().samplePosition, reached + 48000) << "it goes on from where it stood";
    EXPECT_TRUE(rig.tickUntil([&] { return model.snapshot().samplePosition > reached + 48000; }, 1000, 20ms))
        << "and plays on";
    EXPECT_EQ(model.snapshot().state, TransportState::playing);
    EXPECT_EQ(model.activeDeviceUID(), "jack:" + name);
    EXPECT_EQ(model.soundCardStatus(), "") << "nothing says the card was lost";
    // The log is shared, so the number of lines is compared with the one from before the pause
    // instead of expecting none.
    EXPECT_EQ(testing::sharedLogLines("DEVICE lost: ").size(), losses);
    const auto stalls = testing::sharedLogLines("DEVICE stalled: ");
    ASSERT_FALSE(stalls.empty());
    EXPECT_EQ(stalls.back(), "DEVICE stalled: jack:" + name);
    rig.stop();
    ::setenv("JACK_DEFAULT_SERVER", shared.c_str(), 1);
}

} // namespace
} // namespace cadenzio
