// The process's one client of the shared test JACK server (scripts/test starts
// it and names it in JACK_DEFAULT_SERVER): what reads the server while the
// output plays reads it through the output's client, and the MIDI output plays
// through that client too. libjack frees every client of a process that opens
// a client after one of its clients saw its server go away, so a second open
// while the output plays could take the output down with it.
#include "audio/device/AudioOutputEngine.hpp"
#include "audio/midi/MIDIBackEnd.hpp"
#include "audio/midi/jack/JackMIDIBackEnd.hpp"
#include "audio/support/JackTestServer.hpp"
#include "audio/support/TestJackSystem.hpp"
#include "support/WaitFor.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <sys/socket.h>

namespace cadenzio {
namespace {

using testing::sharedJackServer;
using testing::TestJackSystem;
using testing::waitFor;

std::string sharedUID() { return "jack:" + *sharedJackServer(); }

/// The process's open sockets.
std::set<int> openSockets() {
    std::set<int> sockets;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const auto target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target.string().starts_with("socket:")) sockets.insert(std::stoi(entry.path().filename()));
    }
    return sockets;
}

/// An output started on the shared server, counting the buffers it is asked for.
struct PlayingOutput {
    PlayingOutput() {
        engine.setRenderCallback([this](float*, std::size_t, std::size_t) { ++calls; });
        engine.selectDevice(sharedUID());
        engine.start();
    }
    /// Whether more than `count` further buffers are asked for.
    bool playsOn(int count = 0) {
        const int before = calls.load();
        return waitFor([&] { return calls.load() > before + count; });
    }

    std::atomic<int> calls{0};
    TestJackSystem system;
    AudioOutputEngine engine{48000, 256, system};
};

/// A client of the process whose sockets are shut under it while its server
/// runs on, as when the server drops it: libjack then takes the server for
/// gone in the whole process, and frees every client of the process with the
/// next client the process opens. Left to libjack: the test opens none.
class DroppedClient {
public:
    explicit DroppedClient(const std::string& server) {
        const std::set<int> before = openSockets();
        jack_status_t status{};
        jack_client_t* client =
            jack_client_open((testing::testClientName() + "-dropped").c_str(),
                             static_cast<jack_options_t>(JackNoStartServer | JackServerName), &status, server.c_str());
        if (!client) return;
        jack_on_info_shutdown(
            client, [](jack_status_t, const char*, void* self) { static_cast<DroppedClient*>(self)->dropped_ = true; },
            this);
        for (const int socket : openSockets())
            if (!before.contains(socket)) ::shutdown(socket, SHUT_RDWR);
    }
    /// Its server is gone as far as libjack can tell.
    bool dropped() const { return dropped_.load(); }

private:
    std::atomic<bool> dropped_{false};
};

TEST(JackSharedClientTest, ReadingTheServerWhileTheOutputPlaysOpensNoClientThatWouldTakeItDown) {
    CADENZIO_REQUIRE_JACK_SERVER();
    PlayingOutput output;
    TestJackSystem& system = output.system;
    AudioOutputEngine& engine = output.engine;
    ASSERT_TRUE(output.playsOn());

    DroppedClient dropped(*sharedJackServer());
    ASSERT_TRUE(waitFor([&] { return dropped.dropped(); }));
    // What the model's device poll reads every two seconds, and what the MIDI settings list.
    const auto devices = system.outputDevices();
    ASSERT_EQ(devices.size(), 1u) << "the server is read through the playing client";
    EXPECT_EQ(devices.front().uid, sharedUID());
    EXPECT_EQ(devices.front().outputChannelCount, 8);
    MIDIBackEnd::defaultDestinations(testing::testClientName());

    EXPECT_TRUE(output.playsOn(100)) << "the output plays on";
    EXPECT_FALSE(engine.deviceLost());
    engine.stop();
}

TEST(JackSharedClientTest, TheMIDIOutputPlaysThroughTheAudioOutputsClient) {
    CADENZIO_REQUIRE_JACK_SERVER();
    PlayingOutput output;
    TestJackSystem& system = output.system;
    AudioOutputEngine& engine = output.engine;
    ASSERT_NE(system.last, nullptr);
    const std::string client = system.last->clientName();
    const auto midi = JackMIDIBackEnd::open(*sharedJackServer(), testing::testClientName() + "-midi");
    ASSERT_NE(midi, nullptr);
    EXPECT_EQ(midi->clientName(), client) << "one client carries both outputs";

    // Selected again, as each reconnection does, the output finds its ports'
    // names free on the client that the MIDI output kept open.
    engine.selectDevice(sharedUID());
    engine.start();
    EXPECT_EQ(system.last->clientName(), client);
    EXPECT_TRUE(output.playsOn()) << "the output plays again";
    engine.stop();
}

} // namespace
} // namespace cadenzio
