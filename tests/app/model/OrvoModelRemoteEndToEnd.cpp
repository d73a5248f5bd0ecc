// A phone paired over loopback with the project's own sync client drives the
// model: every command the phone may give, commands it may not, the snapshots
// and the document it receives, and switching the remote off and on.
#include "app/model/OrvoModel.hpp"
#include "app/model/OrvoSettingsKeys.hpp"
#include "app/model/OrvoWaveformCache.hpp"
#include "app/model/support/ModelRig.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/sync/SyncProtocol.hpp"
#include "network/client/SyncClient.hpp"
#include "support/WaitFor.hpp"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace cadenzio {
namespace {

using testing::ModelRig;
using C = TransportCommand;
using namespace std::chrono_literals;

/// The phone: what it received, under a lock of its own.
class Phone {
public:
    Phone() : client("Test phone", SyncProtocol::orvoVersion) {
        client.onStateChange = [this](const SyncClientState& value) {
            std::lock_guard lock(mutex);
            state = value;
        };
        client.onSnapshot = [this](const TransportSnapshot& snapshot) {
            std::lock_guard lock(mutex);
            snapshots.push_back(snapshot);
        };
        client.onShowDocument = [this](const ShowDocument& document) {
            std::lock_guard lock(mutex);
            documents.push_back(document);
        };
    }
    ~Phone() { client.disconnect(); }

    void pair(std::uint16_t port, const std::string& pin) {
        client.connect("127.0.0.1", port, NetworkSettings::Role::companion, {"phone-1", pin, std::nullopt});
    }
    bool connected() {
        std::lock_guard lock(mutex);
        return state == SyncClientState::connected();
    }
    std::size_t snapshotCount() {
        std::lock_guard lock(mutex);
        return snapshots.size();
    }
    std::optional<TransportSnapshot> lastSnapshot() {
        std::lock_guard lock(mutex);
        return snapshots.empty() ? std::nullopt : std::optional(snapshots.back());
    }
    std::vector<ShowDocument> receivedDocuments() {
        std::lock_guard lock(mutex);
        return documents;
    }

    std::mutex mutex;
    SyncClientState state;
    std::vector<TransportSnapshot> snapshots;
    std::vector<ShowDocument> documents;
    // Last, so that it is gone (its network thread stopped) before what its
    // callbacks write into.
    SyncClient client;
};

/// A model with the remote switched on, on a free port, and a phone paired with it;
/// on a fake card when one is asked for. Its songs are measured and their tags
/// read already: no work in the background changes the document the phone follows.
struct Paired {
    explicit Paired(bool onACard = false) {
        if (onACard) card = &rig.fakeDevices.add("fake:card", 2);
        rig.settings->setBool(OrvoSettingsKeys::remoteEnabled, true);
        ShowDocument document = rig.writeLibrary({10, 10, 10, 10, 10, 10});
        std::map<std::string, OrvoWaveform> waveforms;
        for (Song& song : document.songs) {
            song.measuredLoudnessLUFS = -15;
            song.measuredPeakDBFS = -12;
            song.tags = std::vector<SongTag>{};
            waveforms[*song.tracks.front().mediaRelativePath] =
                OrvoWaveform{std::vector<float>(OrvoWaveform::points), std::vector<float>(OrvoWaveform::points)};
        }
        ShowBundleIO::save(document, rig.untitledFolder());
        OrvoWaveformCache::write(rig.untitledFolder(), waveforms);
        rig.start();
        rig.awaitDecodes();
        phone.pair(model().syncServer().listeningPort(), model().remotePIN());
        EXPECT_TRUE(rig.tickUntil([&] { return phone.connected() && model().remoteClientCount() == 1; }, 1000));
    }
    OrvoModel& model() { return *rig.model; }
    const Playlist& playlist() { return *OrvoLibrary::playlist(model().document()); }
    bool sendAndWait(const TransportCommand& command, const std::function<bool()>& done) {
        phone.client.send(command);
        return rig.tickUntil(done, 1000);
    }
    /// Everything the server sent is in: the phone's last snapshot is the one the
    /// server sends now. The server sends changes only, in order; a snapshot that
    /// differs from every earlier one makes the wait exact.
    bool phoneCaughtUpWithTheSnapshot() {
        const TransportSnapshot sent = model().syncServer().snapshotProvider();
        return testing::waitFor([&] { return phone.lastSnapshot() == sent; });
    }
    /// Likewise for the document: the phone's last one is the model's.
    bool phoneCaughtUpWithTheDocument() {
        const JsonValue current = encodeJson(model().document());
        return testing::waitFor([&] {
            const std::vector<ShowDocument> documents = phone.receivedDocuments();
            return !documents.empty() && encodeJson(documents.back()) == current;
        });
    }

    ModelRig rig;
    testing::FakeDeviceState* card = nullptr;
    Phone phone;
};

TEST(OrvoModelRemoteEndToEnd, APairedPhoneDrivesEveryCommandOfItsTable) {
    Paired test;
    OrvoModel& model = test.model();
    const Uuid skippedItem = test.playlist().items[3].id;
    const Uuid movedItem = test.playlist().items[4].id;
    const Uuid lastItem = test.playlist().items[5].id;
    const auto& snapshot = [&]() -> const TransportSnapshot& { return model.snapshot(); };
    struct Step {
        const char* name;
        TransportCommand command;
        std::function<bool()> done;
    };
    const Step steps[] = {
        {"play", C::Play{}, [&] { return snapshot().state == TransportState::playing; }},
        {"pause", C::Pause{}, [&] { return snapshot().state == TransportState::paused; }},
        {"cueIndex", C::CueIndex{2},
         [&] { return snapshot().playlistIndex == 2 && snapshot().state == TransportState::playing; }},
        {"setNextSong", C::SetNextSong{4}, [&] { return snapshot().nextSongIndex == 4; }},
        {"cueNext", C::CueNext{}, [&] { return snapshot().playlistIndex == 4; }},
        {"stop", C::Stop{}, [&] { return snapshot().state == TransportState::stopped; }},
        {"loadPlaylistIndex", C::LoadPlaylistIndex{1},
         [&] { return snapshot().playlistIndex == 1 && !model.pendingCurrentIndex(); }},
        {"seekSamplePosition", C::SeekSamplePosition{3 * 48000},
         [&] { return snapshot().samplePosition == 3 * 48000; }},
        {"setItemsSkipped", C::SetItemsSkipped{{skippedItem}, true},
         [&] { return test.playlist().items[3].isSkipped; }},
        {"movePlaylistItem", C::MovePlaylistItem{4, 5}, [&] { return test.playlist().items[5].id == movedItem; }},
        {"setStopAfterItem", C::SetStopAfterItem{lastItem}, [&] { return model.stopAfterItemID() == lastItem; }},
        {"play again", C::Play{}, [&] { return snapshot().state == TransportState::playing; }},
        {"fadeOut", C::FadeOut{10, FadeOutEnd::stayHere}, [&] { return snapshot().isFadingOut; }},
    };
    for (const Step& step : steps) EXPECT_TRUE(test.sendAndWait(step.command, step.done)) << step.name;

    // Commands the phone may not give change nothing: the ones its role forbids
    // never reach the model, the others the model ignores. The marker after them
    // arrives last, so they have been dealt with once it has.
    test.phone.client.send(C::SetMasterVolume{0.1});
    test.phone.client.send(C::SetClickEnabled{false});
    test.phone.client.send(C::SetGroupOutputs{OrvoLibrary::outputGroupID, {4, 5}, GroupOutputLayout::stereo});
    EXPECT_TRUE(test.sendAndWait(C::Stop{}, [&] { return snapshot().state == TransportState::stopped; }));
    test.rig.tick(2);
    EXPECT_EQ(snapshot().masterVolume, 1);
    EXPECT_TRUE(snapshot().isClickEnabled);
    EXPECT_EQ(OrvoLibrary::outputs(model.document()), (OrvoLibrary::OutputPair{0, 1}));
}

TEST(OrvoModelRemoteEndToEnd, APhoneThatAnswersWhatItSeesIsNeverIgnored) {
    // The card plays on a thread of its own, as a real one does: the engine
    // pauses between two heartbeats, and the phone can see it before the model's
    // heartbeat does. A phone that sends Play as soon as it sees "paused" must
    // still be heard.
    Paired test(true);
    OrvoModel& model = test.model();
    ASSERT_EQ(model.activeDeviceUID(), "fake:card");
    std::atomic<bool> playing{true};
    std::thread card([&] {
        while (playing) {
            test.rig.runDevice(*test.card, 2);
            std::this_thread::sleep_for(10ms); // about the 512 frames' own time
        }
    });
    auto phoneSees = [&](TransportState state) {
        std::lock_guard lock(test.phone.mutex);
        return !test.phone.snapshots.empty() && test.phone.snapshots.back().state == state;
    };
    auto modelPlays = [&] { return model.snapshot().state == TransportState::playing; };
    for (int trial = 0; trial < 10; ++trial) {
        SCOPED_TRACE(trial);
        test.phone.client.send(C::Play{});
        ASSERT_TRUE(test.rig.tickUntil([&] { return modelPlays() && phoneSees(TransportState::playing); }, 1000));
        test.phone.client.send(C::Pause{});
        ASSERT_TRUE(test.rig.tickUntil([&] { return phoneSees(TransportState::paused); }, 1000));
        test.phone.client.send(C::Play{});
        EXPECT_TRUE(test.rig.tickUntil([&] { return modelPlays() && phoneSees(TransportState::playing); }, 200))
            << "the phone's Play was dropped";
    }
    playing = false;
    card.join();
}

TEST(OrvoModelRemoteEndToEnd, ThePhoneGetsSnapshotsOnlyWhenTheyChange) {
    Paired test;
    OrvoModel& model = test.model();
    // The phone had the state as it paired and again with the first heartbeat
    // after; a seek makes the state one it has not seen.
    model.engine().submit(TransportCommand::SeekSamplePosition{48000});
    test.rig.tick();
    ASSERT_EQ(model.snapshot().samplePosition, 48000);
    ASSERT_TRUE(test.phoneCaughtUpWithTheSnapshot());
    const std::size_t idle = test.phone.snapshotCount();
    test.rig.tickUntil([] { return false; }, 40);
    EXPECT_EQ(test.phone.snapshotCount(), idle) << "40 heartbeats of an unchanged state send nothing";

    model.togglePlayPause();
    test.rig.tick(5); // music that plays moves with every heartbeat
    ASSERT_TRUE(test.phoneCaughtUpWithTheSnapshot());
    EXPECT_GT(test.phone.snapshotCount(), idle + 3);
    {
        std::lock_guard lock(test.phone.mutex);
        EXPECT_EQ(test.phone.snapshots.back().state, TransportState::playing);
        for (std::size_t i = idle + 1; i < test.phone.snapshots.size(); ++i)
            EXPECT_NE(test.phone.snapshots[i], test.phone.snapshots[i - 1]);
    }

    // The stop-after mark, kept beside the snapshot in the engine, reaches the phone in it.
    model.toggleStopAfterCurrent();
    const Uuid marked = *model.stopAfterItemID();
    test.rig.tick();
    ASSERT_TRUE(test.phoneCaughtUpWithTheSnapshot());
    EXPECT_EQ(test.phone.lastSnapshot()->stopAfterItemID, marked);
}

TEST(OrvoModelRemoteEndToEnd, ABurstOfEditsReachesThePhoneAsOneDocument) {
    Paired test;
    OrvoModel& model = test.model();
    // What changed while the phone paired is published first.
    test.rig.tick(3);
    ASSERT_TRUE(test.phoneCaughtUpWithTheDocument());
    const std::size_t before = test.phone.receivedDocuments().size();
    model.setOutputTrim(-1);
    const std::size_t waiting = test.rig.scheduler->pendingOnceCount();
    model.setOutputTrim(-2);
    model.setOutputTrim(-3);
    EXPECT_EQ(test.rig.scheduler->pendingOnceCount(), waiting) << "the later edits wait for the same publication";
    test.rig.tick(3);
    ASSERT_TRUE(test.phoneCaughtUpWithTheDocument());
    const auto documents = test.phone.receivedDocuments();
    EXPECT_EQ(documents.size(), before + 1);
    EXPECT_EQ(documents.back().manifest.outputTrimDecibels, -3);
}

TEST(OrvoModelRemoteEndToEnd, SwitchingOffAndOnKeepsTheServerAndThePINAndANewPINKeepsThePhone) {
    Paired test;
    OrvoModel& model = test.model();
    SyncServer* server = &model.syncServer();
    const std::string pin = model.remotePIN();

    model.makeNewRemotePIN();
    EXPECT_NE(model.remotePIN(), pin);
    EXPECT_EQ(test.rig.settings->string(OrvoSettingsKeys::remotePIN), model.remotePIN());
    EXPECT_EQ(model.syncSecurity()->playerPIN(), model.remotePIN());
    test.rig.tickUntil([] { return false; }, 20);
    EXPECT_TRUE(test.phone.connected()) << "a paired phone stays trusted";
    EXPECT_EQ(model.remoteClientCount(), 1);

    model.setRemoteEnabled(false);
    EXPECT_EQ(test.rig.settings->boolean(OrvoSettingsKeys::remoteEnabled), false);
    EXPECT_TRUE(test.rig.tickUntil([&] { return model.remoteClientCount() == 0; }));
    EXPECT_EQ(model.syncServer().listeningPort(), 0);
    const std::string newPIN = model.remotePIN();
    model.setRemoteEnabled(true);
    EXPECT_EQ(&model.syncServer(), server);
    EXPECT_EQ(model.remotePIN(), newPIN);
    EXPECT_NE(model.syncServer().listeningPort(), 0);
}

TEST(OrvoModelRemoteEndToEnd, AServerThatCannotStartLeavesTheSwitchOnAndTriesAgain) {
    const int blocker = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(::bind(blocker, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(blocker, 1), 0);
    socklen_t length = sizeof address;
    ::getsockname(blocker, reinterpret_cast<sockaddr*>(&address), &length);

    ModelRig rig;
    rig.settings->setBool(OrvoSettingsKeys::remoteEnabled, true);
    OrvoModelPorts ports = rig.ports();
    ports.remotePort = ntohs(address.sin_port);
    OrvoModel& model = rig.start(ports);
    EXPECT_TRUE(model.status().starts_with("The phone connection could not start: ")) << model.status();
    EXPECT_TRUE(model.remoteEnabled());
    EXPECT_EQ(model.syncServer().listeningPort(), 0);

    ::close(blocker);
    model.configureRemote();
    EXPECT_EQ(model.syncServer().listeningPort(), ntohs(address.sin_port));
}

} // namespace
} // namespace cadenzio
