/*
 * Runs a SyncServer on a loopback port against raw peers and checks what travels over the
 * connection and what the callbacks record. A typical test starts the server, pairs a peer with a
 * PIN, reads the greeting messages away with kinds, then acts and lets kindsBeforePong show
 * exactly what followed. The fixture's security object is shared by all connections of a test, so
 * wrong PINs and stored devices carry over from one peer to the next. Limits are shortened where a
 * test would otherwise wait long or send much.
 */
#include "network/server/SyncServer.hpp"

#include "network/server/SyncNetworkError.hpp"
#include "network/server/SyncServerFixture.hpp"
#include "network/support/RawSyncPeer.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace cadenzio {
namespace {

using namespace std::chrono_literals;
using testing::RawSyncPeer;

// Reads up to count messages and returns their kinds in order of arrival. Some tests ignore the
// result and call it just to take the greeting off the connection.
std::vector<std::string> kinds(RawSyncPeer& peer, std::size_t count) {
    std::vector<std::string> received;
    while (received.size() < count) {
        const auto message = peer.receive();
        // A missing message ends the reading, so the caller's comparison fails on a short list and
        // the test does not hang.
        if (!message) break;
        received.push_back(message->kind);
    }
    return received;
}

/// Sends a ping and returns the kinds that arrive before its pong: proof that nothing else is on the way.
std::vector<std::string> kindsBeforePong(RawSyncPeer& peer) {
    peer.send("ping");
    std::vector<std::string> received;
    // This relies on order: what the server sent to the peer before answering the ping is read
    // before the pong.
    while (const auto message = peer.receive()) {
        if (message->kind == "pong") return received;
        received.push_back(message->kind);
    }
    // An entry that no comparison expects, so a missing pong fails even where the expected list is
    // empty.
    received.push_back("(no pong)");
    return received;
}

// One waveform under a new random id, so two calls give different sets even for the same number of
// points.
WaveformSet waveforms(std::size_t points) {
    return WaveformSet(std::nullopt, {{Uuid::random(), std::vector<float>(points, 0.5f)}}, {});
}

class SyncServerTest : public testing::SyncServerFixture {};

TEST_F(SyncServerTest, PairedDeviceGetsAcceptanceStateShowWaveformsAndStageInThatOrder) {
    startServer();
    // All three are published before anyone is connected, so the peer can only get them from what
    // the server kept.
    server->publish(document());
    server->publish(waveforms(8));
    server->publish(StageInfo{12.5, 30, 300});

    RawSyncPeer peer(port());
    const auto result = peer.pair(testing::kCompanionPIN, "phone-1");
    ASSERT_TRUE(result.is_object());
    EXPECT_EQ(result.at("accepted"), true);
    EXPECT_EQ(result.at("assignedRole"), "companion");
    EXPECT_EQ(result.at("masterName"), "Studio");
    EXPECT_EQ(RawSyncPeer::unbase64(result.at("sealedDeviceSecret")).size(), 60u);
    EXPECT_FALSE(result.contains("reason"));

    EXPECT_EQ(kinds(peer, 4), (std::vector<std::string>{"stateSnapshot", "showSnapshot", "waveforms", "stageInfo"}));
    // The callback may come later than the greeting, hence the wait; the server's own count is
    // read after it.
    EXPECT_TRUE(countReached(1));
    EXPECT_EQ(server->authenticatedClientCount(), 1);
    EXPECT_TRUE(store->device("phone-1").has_value());
}

TEST_F(SyncServerTest, BroadcastsGoOutOnlyWhenSomethingChanged) {
    startServer();
    server->publish(document());
    RawSyncPeer peer(port());
    ASSERT_EQ(peer.pair(testing::kCompanionPIN, "phone-1").at("accepted"), true);
    // No waveforms or stage info were published, so the greeting has two messages. They are read
    // here so that the list at the end holds broadcasts alone.
    EXPECT_EQ(kinds(peer, 2), (std::vector<std::string>{"stateSnapshot", "showSnapshot"}));

    TransportSnapshot playing;
    playing.state = TransportState::playing;
    setSnapshot(playing);
    // The first call finds the state changed to playing and sends a delta; the second finds the
    // same snapshot and sends nothing.
    server->broadcastSnapshot();
    server->broadcastSnapshot();
    server->publish(MeterFrame{{0.1234f}, {}});
    server->publish(MeterFrame{{0.12341f}, {}}); // rounds to the same thousandths
    server->publish(document("Concert, second half"));
    server->publish(document("Concert, second half")); // another document, but the same change: a patch again
    // Six calls make four messages: the repeated snapshot and the repeated meter frame are held
    // back, while both documents go out as patches.
    EXPECT_EQ(kindsBeforePong(peer), (std::vector<std::string>{"stateDelta", "meters", "showPatch", "showPatch"}));
}

TEST_F(SyncServerTest, ShowFollowsPublicationsAndResyncRequests) {
    startServer();
    RawSyncPeer early(port());
    ASSERT_EQ(early.pair(testing::kCompanionPIN, "phone-early").at("accepted"), true);
    // Nothing published yet: the transport state only.
    EXPECT_EQ(kindsBeforePong(early), std::vector<std::string>{"stateSnapshot"});

    server->publish(document()); // the first document makes no patch
    server->publish(waveforms(4));
    server->publish(StageInfo{std::nullopt, 30, 300});
    EXPECT_EQ(kindsBeforePong(early), (std::vector<std::string>{"waveforms", "stageInfo"}));

    // From a device, this kind is a request for the show. The answer is the whole show and the
    // waveforms; the transport state and stage info are not repeated.
    early.send("showManifest");
    EXPECT_EQ(kindsBeforePong(early), (std::vector<std::string>{"showSnapshot", "waveforms"}));
}

TEST_F(SyncServerTest, CommandsPassByRoleAndRefusedOnesLeaveTheDeviceConnected) {
    startServer();
    RawSyncPeer companion(port());
    ASSERT_EQ(companion.pair(testing::kCompanionPIN, "phone-1").at("accepted"), true);
    // Nothing has been published, so the greeting is the state snapshot alone.
    kinds(companion, 1);

    companion.sendJSON("command", {{"play", nlohmann::json::object()}});
    companion.sendJSON("command", {{"setMasterVolume", {{"_0", 0.5}}}});
    // The play command before it draws no reply, so the first message other than a pong must be
    // the refusal of the volume change.
    const auto refusal = companion.receiveSkipping("pong");
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->kind, "error");
    EXPECT_EQ(refusal->json(), (nlohmann::json{{"message", "Not permitted for this device"}}));
    // A companion's playlist switch is dropped without an answer.
    companion.sendJSON("command", {{"selectPlaylist", {{"_0", Uuid::random().string()}}}});
    EXPECT_EQ(kindsBeforePong(companion), std::vector<std::string>{});

    RawSyncPeer foh(port());
    ASSERT_EQ(foh.pair(testing::kFohPIN, "desk-1", "foh").at("assignedRole"), "foh");
    kinds(foh, 1);
    foh.sendJSON("command", {{"setMasterVolume", {{"_0", 0.5}}}});
    EXPECT_EQ(kindsBeforePong(foh), std::vector<std::string>{});

    // No wait is needed: each peer's ping followed its commands, and its pong has been read.
    const auto received = recordedCommands();
    // Four commands were sent and two arrive: the companion's play and the FOH desk's volume. The
    // companion's own volume change and playlist switch are missing.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<TransportCommand::Play>(received[0].value()));
    EXPECT_EQ(received[1], TransportCommand(TransportCommand::SetMasterVolume{0.5}));
}

TEST_F(SyncServerTest, RefusedDeviceGetsItsAnswerBeforeTheConnectionCloses) {
    startServer();
    RawSyncPeer peer(port());
    const auto result = peer.pair("000000", "phone-1");
    ASSERT_TRUE(result.is_object());
    EXPECT_EQ(result.at("accepted"), false);
    EXPECT_EQ(result.at("reason"), "Wrong PIN");
    EXPECT_TRUE(peer.waitForClose(2000ms));
    // The refused connection makes the server report a count as well, and it is zero because the
    // device never authenticated.
    EXPECT_TRUE(countReached(0));

    // Wrong PINs count per host, over connections: the sixth try is locked out even with the right PIN.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(RawSyncPeer(port()).pair("000000", "phone-1").at("reason"), "Wrong PIN");
    EXPECT_EQ(RawSyncPeer(port()).pair(testing::kCompanionPIN, "phone-1").at("reason"),
              "Too many attempts, try again later");
    EXPECT_EQ(RawSyncPeer(port(), "127.0.0.2").pair(testing::kCompanionPIN, "phone-2").at("accepted"), true);
}

TEST_F(SyncServerTest, TheWrongPINThatStopsPairingIsReportedOnce) {
    // Made without startServer so that onPairingStopped is in place before the server runs.
    server = makeServer();
    // Atomic because the callback may run on a thread of the server's while the test reads the
    // value.
    std::atomic<int> stops = 0;
    server->onPairingStopped = [&] { ++stops; };
    server->start("Cadenzio Test", "_cadenzioorvo._tcp");
    // Four from each host: no host is shut out.
    for (std::int64_t i = 0; i < SyncServerSecurity::maxWrongPINs; ++i) {
        const std::string host = "127.0.1." + std::to_string(i / 4 + 1);
        ASSERT_EQ(RawSyncPeer(port(), host).pair("000000", "guesser").at("reason"), "Wrong PIN") << i;
    }
    EXPECT_TRUE(testing::waitFor([&] { return stops == 1; }));
    // From a host without failures the right PIN and a wrong one get the same answer, so the
    // answer no longer tells them apart.
    for (const char* pin : {testing::kCompanionPIN, "000000"})
        EXPECT_EQ(RawSyncPeer(port(), "127.0.2.1").pair(pin, "phone-1").at("reason"),
                  "Too many attempts, try again later");
    EXPECT_EQ(RawSyncPeer(port()).pair(testing::kFohPIN, "desk", "foh").at("accepted"), true)
        << "the other PIN still pairs";
    // Read again at the end: the refused tries since then have not reported a second stop.
    EXPECT_EQ(stops, 1);
}

TEST_F(SyncServerTest, WatchdogDropsSilentDevicesAndUnfinishedHandshakes) {
    using Clock = std::chrono::steady_clock;
    SyncServer::Limits limits;
    limits.idleTimeout = 1;
    limits.handshakeTimeout = 1.5;
    limits.watchdogInterval = 0.05;
    startServer(limits);
    // Each time is measured from before the server starts counting: from before
    // the silent device's last word, and from before the stalling one connects.
    RawSyncPeer silent(port());
    RawSyncPeer pinging(port());
    const Clock::time_point silentSpeaks = Clock::now();
    ASSERT_EQ(silent.pair(testing::kCompanionPIN, "phone-silent").at("accepted"), true);
    ASSERT_EQ(pinging.pair(testing::kCompanionPIN, "phone-pinging").at("accepted"), true);
    const Clock::time_point stallingConnects = Clock::now();
    RawSyncPeer stalling(port());
    ASSERT_FALSE(stalling.hello("companion", SyncProtocol::orvoVersion).empty());

    // Taken once the close is seen, which is after it happened.
    const auto secondsSince = [](Clock::time_point start) {
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    std::optional<double> silentGone;
    std::optional<double> stallingGone;
    bool pingingGone = false;
    // Only a guard against hanging. The checks below set lower bounds alone, as a busy machine may
    // notice a close late.
    const Clock::time_point giveUp = Clock::now() + 30s;
    while ((!silentGone || !stallingGone) && Clock::now() < giveUp) {
        pinging.send("ping");
        // The stalling peer pings as often as the pinging one, so the different outcome comes from
        // its unfinished handshake, not from silence.
        stalling.send("ping");
        if (!silentGone && silent.waitForClose(1ms)) silentGone = secondsSince(silentSpeaks);
        if (!stallingGone && stalling.waitForClose(1ms)) stallingGone = secondsSince(stallingConnects);
        // Reads the pongs, and sees a close.
        pingingGone = pingingGone || pinging.waitForClose(1ms);
        // Well under the idle limit of one second, so the pinging device is not taken for a silent
        // one.
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(silentGone);
    EXPECT_GE(*silentGone, limits.idleTimeout);
    ASSERT_TRUE(stallingGone); // pings do not keep an unfinished handshake alive
    EXPECT_GE(*stallingGone, limits.handshakeTimeout);
    EXPECT_FALSE(pingingGone);
    // The one left is the pinging device.
    EXPECT_EQ(server->authenticatedClientCount(), 1);
}

TEST_F(SyncServerTest, HandshakingConnectionsAreBoundedInTotalAndPerHost) {
    SyncServer::Limits limits;
    limits.maxHandshakingConnections = 3;
    limits.maxHandshakingConnectionsPerHost = 2;
    startServer(limits);
    RawSyncPeer first(port(), "127.0.0.1");
    RawSyncPeer second(port(), "127.0.0.1");
    RawSyncPeer thirdFromSameHost(port(), "127.0.0.1");
    RawSyncPeer otherHost(port(), "127.0.0.2");
    RawSyncPeer overTotal(port(), "127.0.0.3");

    EXPECT_TRUE(thirdFromSameHost.waitForClose(2000ms));
    EXPECT_TRUE(overTotal.waitForClose(2000ms));
    // An answer to hello shows that the connections within the bounds are still served after the
    // others were closed.
    EXPECT_FALSE(second.hello("companion", SyncProtocol::orvoVersion).empty());
    EXPECT_FALSE(otherHost.hello("companion", SyncProtocol::orvoVersion).empty());

    // An authenticated device no longer counts against the bounds.
    ASSERT_EQ(first.pair(testing::kCompanionPIN, "phone-1").at("accepted"), true);
    // With the first peer authenticated, its host has one handshaking connection and the server
    // two, so this one fits both bounds.
    RawSyncPeer later(port(), "127.0.0.1");
    EXPECT_FALSE(later.hello("companion", SyncProtocol::orvoVersion).empty());
}

TEST_F(SyncServerTest, OverlongFramesDropTheDeviceWithoutAnswer) {
    SyncServer::Limits limits;
    limits.maxHandshakeFrameLength = 1024;
    startServer(limits);

    RawSyncPeer handshaking(port());
    // The length 4 is given because the literal begins with NUL bytes and would otherwise make an
    // empty string. The prefix is big-endian: 0x0401 is 1025, one over the limit. Just the start
    // of the body follows, so the server has to act on the declared length.
    handshaking.sendBytes(std::string("\x00\x00\x04\x01", 4) + "{\"kind\":"); // 1025 bytes declared
    EXPECT_FALSE(handshaking.receive(500ms));
    EXPECT_TRUE(handshaking.waitForClose(1000ms));

    RawSyncPeer authenticated(port());
    ASSERT_EQ(authenticated.pair(testing::kCompanionPIN, "phone-1").at("accepted"), true);
    kinds(authenticated, 1);
    // After the handshake a long frame is fine (this one is no envelope and is dropped) ...
    const std::string body(100'000, 'x');
    // 0x000186a0 is 100,000, the size of the body and far above the handshake limit of 1024 set
    // here.
    authenticated.sendBytes(std::string("\x00\x01\x86\xa0", 4) + body);
    EXPECT_EQ(kindsBeforePong(authenticated), std::vector<std::string>{});
    // ... up to the reader's limit of 64 MiB.
    authenticated.sendBytes(std::string("\x04\x00\x00\x01", 4));
    // 0x04000001 is 64 MiB plus one byte. No body is sent, so the prefix alone ends the
    // connection.
    EXPECT_TRUE(authenticated.waitForClose(1000ms));
}

TEST_F(SyncServerTest, DeviceThatLetsItsQueueGrowPastTheBoundIsDropped) {
    SyncServer::Limits limits;
    limits.maxQueuedBytesPerDevice = 256 * 1024;
    limits.idleTimeout = 60; // the devices only listen
    startServer(limits);
    RawSyncPeer slow(port(), "127.0.0.1", 4096);
    RawSyncPeer reading(port());
    ASSERT_EQ(slow.pair(testing::kCompanionPIN, "phone-slow").at("accepted"), true);
    ASSERT_EQ(reading.pair(testing::kCompanionPIN, "phone-reading").at("accepted"), true);
    // Takes away the state snapshot, so that the reader thread starts with the waveforms.
    kinds(reading, 1);

    // Both atomics are shared with the reader thread: it counts the sets received, and done tells
    // it to finish.
    std::atomic<int> received{0};
    std::atomic<bool> done{false};
    std::thread reader([&] {
        while (!done)
            if (const auto message = reading.receive(50ms); message && message->kind == "waveforms") ++received;
    });
    // One set of about 90 kB at a time, as fast as the reading device takes them,
    // until the slow one's socket buffers and queue are full.
    const auto slowDropped = [&] { return recordedCounts().back() == 1; };
    int published = 0;
    // The client count falls from 2 to 1 when the slow device goes. The bound of 500 ends the loop
    // if that does not happen.
    while (published < 500 && !slowDropped()) {
        server->publish(waveforms(50'000));
        ++published;
        // Waiting for each set keeps the reading device's own queue short. The bound of 256 KiB
        // holds fewer than three sets of 90 kB, so publishing without a pause could drop this
        // device too.
        if (!testing::waitFor([&] { return received == published; })) break;
    }
    EXPECT_TRUE(slowDropped());
    EXPECT_EQ(received, published);
    EXPECT_EQ(server->authenticatedClientCount(), 1);
    // Must come before join, or the reader would loop for ever. The checks above are EXPECT and
    // not ASSERT, because a return with the thread still joinable would end the whole program.
    done = true;
    reader.join();
    EXPECT_TRUE(slow.waitForClose(5000ms));
}

TEST_F(SyncServerTest, StartStopAndRestart) {
    startServer();
    const auto firstPort = port();
    server->start("Cadenzio Test", "_cadenzioorvo._tcp"); // running already: nothing happens
    EXPECT_EQ(port(), firstPort);

    // The port is taken: a second server cannot listen on it.
    SyncServer other(firstPort, security, false, SyncProtocol::orvoVersion);
    try {
        other.start("Other", "_cadenzioorvo._tcp");
        // Reached only when start returns normally; the test then goes on with its remaining
        // checks.
        ADD_FAILURE() << "start on a taken port did not throw";
    } catch (const SyncNetworkError& error) {
        EXPECT_EQ(error.kind(), SyncNetworkError::Kind::listenerFailed);
    }

    RawSyncPeer before(port());
    ASSERT_EQ(before.pair(testing::kCompanionPIN, "phone-1").at("accepted"), true);
    // Gives the server a last snapshot sent, which the restart below must not compare with.
    server->broadcastSnapshot();
    server->stop();
    // Read without waiting: the zero has been reported by the time stop returns.
    EXPECT_EQ(recordedCounts().back(), 0);
    EXPECT_EQ(port(), 0);
    EXPECT_TRUE(before.waitForClose(1000ms));

    server->start("Cadenzio Test", "_cadenzioorvo._tcp");
    // The port is asked for again, because a server made with port 0 may get a different one at
    // each start.
    RawSyncPeer after(port());
    ASSERT_EQ(after.pair(testing::kCompanionPIN, "phone-1").at("accepted"), true);
    kinds(after, 1);
    // Had the server kept what it sent before the stop, this equal snapshot would be held back and
    // the list below would be empty.
    server->broadcastSnapshot(); // the same snapshot as before the stop, but sent again
    EXPECT_EQ(kindsBeforePong(after), std::vector<std::string>{"stateDelta"});

    SyncServer neverStarted(0, security, false, SyncProtocol::orvoVersion);
    std::vector<std::int64_t> stopCounts;
    neverStarted.onClientCountChanged = [&](std::int64_t count) { stopCounts.push_back(count); };
    neverStarted.stop();
    // Stopping a server that never ran still reports a count of zero, exactly once.
    EXPECT_EQ(stopCounts, std::vector<std::int64_t>{0});
}

} // namespace
} // namespace cadenzio
