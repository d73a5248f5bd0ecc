/*
 * Runs a SyncClient against a real server on the loopback address, in some tests through a proxy
 * that can drop, hold and count messages. The client's callbacks fill logs of states, events and
 * documents, and the tests poll these because the client works on its own time. A client goes from
 * connecting through authenticating to connected, and after a loss to reconnecting with the number
 * of the attempt. Clients made with makeClient(true) follow the manual clock, so their delays pass
 * only when a test advances it.
 */
#include "network/client/SyncClient.hpp"

#include "core/settings/SettingsStore.hpp"
#include "network/client/SyncClientFixture.hpp"
#include "network/identity/SyncIdentity.hpp"
#include "network/support/SyncProxy.hpp"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

namespace cadenzio {
namespace {

using namespace std::chrono_literals;
using State = SyncClientState;

/// A port that nothing listens on right now.
std::uint16_t freePort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    // The port stays 0 from the zeroed struct, so bind lets the system choose a free one and
    // getsockname reads back which it was.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    // The socket address holds the port in network byte order.
    return ntohs(address.sin_port);
}

class SyncClientEndToEnd : public testing::SyncClientFixture {};

TEST_F(SyncClientEndToEnd, PairsStoresTheSecretAndResumesAfterTheServerDropsIt) {
    SettingsStore::setStandard(SettingsStore::inMemory());
    // The port is fixed in advance because the server is started twice and the client has to find
    // it again at the same place.
    const std::uint16_t port = freePort();
    server = makeServer({}, false, port);
    server->start("Studio", "_cadenzioorvo._tcp");

    auto client = makeClient();
    // The secret arrives between authenticating and connected, as the expected events show, so it
    // is already saved when the wait for connected ends.
    client->onDeviceSecretIssued = [this](const std::vector<std::uint8_t>& secret) {
        log("secret");
        SyncIdentity::saveDeviceSecret(secret, "127.0.0.1");
    };
    client->connect("127.0.0.1", port, NetworkSettings::Role::companion, {"phone-7", testing::kCompanionPIN, {}});
    ASSERT_TRUE(reached(State::connected()));
    EXPECT_EQ(loggedEvents(), (std::vector<std::string>{"state connecting", "state authenticating", "secret",
                                                        "state connected", "master Studio", "role companion"}));
    const auto stored = SyncIdentity::deviceSecret("127.0.0.1");
    ASSERT_TRUE(stored);
    // Both sides have to hold the same bytes, the server under the device id and the client under
    // the host, or a later resume would be refused.
    EXPECT_EQ(store->device("phone-7")->secret.bytes, *stored);

    server->stop();
    // Waiting for the loss first matters: the client still reports connected just after the stop,
    // and the next wait could end on that old state.
    ASSERT_TRUE(reached(State::reconnecting(1)));
    server->start("Studio", "_cadenzioorvo._tcp");
    ASSERT_TRUE(reached(State::connected()));
    // Resumed with the secret: no second pairing, no new secret.
    const auto after = loggedEvents();
    EXPECT_EQ(std::count(after.begin(), after.end(), "secret"), 1);
    EXPECT_EQ(store->device("phone-7")->secret.bytes, *stored);
    client.reset();
    SettingsStore::setStandard(SettingsStore::inMemory());
}

TEST_F(SyncClientEndToEnd, AsksForTheWholeShowOnceAfterAGapAndThenFollowsPatches) {
    startServer();
    server->publish(document("Act 1"));
    testing::SyncProxy proxy(port());
    auto client = makeClient();
    // The client connects to the proxy's port, not the server's, so everything between the two
    // passes through it.
    client->connect("127.0.0.1", proxy.port(), NetworkSettings::Role::companion,
                    {"phone-1", testing::kCompanionPIN, {}});
    ASSERT_TRUE(testing::waitFor([&] {
        std::lock_guard lock(mutex);
        return documents.size() == 1;
    }));
    EXPECT_EQ(documents[0].manifest.name, "Act 1");

    // The client stays at "Act 1" when the patch to "Act 2" is lost. The patch to "Act 3" then
    // builds on a show it does not have, which makes it send showManifest. One request has to do
    // for both patches that do not fit.
    proxy.dropNextShowPatch();
    server->publish(document("Act 2")); // lost on the way
    server->publish(document("Act 3")); // cannot follow: asks for the show
    server->publish(document("Act 4")); // cannot follow either, but the request is out already
    ASSERT_TRUE(testing::waitFor([&] {
        std::lock_guard lock(mutex);
        return !documents.empty() && documents.back().manifest.name == "Act 4";
    }));
    EXPECT_EQ(proxy.sentByDevice("showManifest"), 1);

    server->publish(document("Act 5"));
    ASSERT_TRUE(testing::waitFor([&] {
        std::lock_guard lock(mutex);
        return documents.back().manifest.name == "Act 5";
    }));
    // The count is still 1, so "Act 5" arrived as a patch on top of the whole show and the chain
    // of patches is intact again.
    EXPECT_EQ(proxy.sentByDevice("showManifest"), 1);
}

TEST_F(SyncClientEndToEnd, RefusalsEndInTheServersReasonExceptAResumeWhileAPINIsHeld) {
    startServer();
    const std::vector<std::uint8_t> unknownSecret(32, 7);
    struct Case {
        SyncCredentials credentials;
        std::vector<std::string> states;
    };
    // All but the last case first try to resume with a secret the server does not know. Holding a
    // PIN, the client then goes through "reconnecting 0" and pairs with it: phone-a gets in,
    // phone-b ends with the reason for its wrong PIN. phone-c has no PIN to turn to, so the
    // refused resume is final. phone-d has neither and is asked for a PIN.
    const std::vector<Case> cases = {
        {{"phone-a", testing::kCompanionPIN, unknownSecret},
         {"connecting", "authenticating", "reconnecting 0", "authenticating", "connected"}},
        {{"phone-b", "000000", unknownSecret},
         {"connecting", "authenticating", "reconnecting 0", "authenticating", "authFailed Wrong PIN"}},
        {{"phone-c", std::nullopt, unknownSecret}, {"connecting", "authenticating", "authFailed Unknown device"}},
        {{"phone-d", std::nullopt, std::nullopt}, {"connecting", "authenticating", "authFailed PIN required"}},
    };
    for (const auto& [credentials, expected] : cases) {
        {
            std::lock_guard lock(mutex);
            // The log is shared by all cases, so each starts with an empty one; leftover states
            // would spoil the count waited for below.
            states.clear();
        }
        auto client = makeClient();
        client->connect("127.0.0.1", port(), NetworkSettings::Role::companion, credentials);
        EXPECT_TRUE(testing::waitFor([&] { return loggedStates().size() == expected.size(); }));
        std::this_thread::sleep_for(100ms); // nothing follows a final state
        std::vector<std::string> seen;
        for (const auto& state : loggedStates()) seen.push_back(describe(state));
        EXPECT_EQ(seen, expected) << credentials.deviceID;
        // All cases come from the same address. Recording a success clears the failures counted
        // against it, so that they do not add up and block a later case.
        limiter->recordSuccess("127.0.0.1");
    }
}

TEST_F(SyncClientEndToEnd, BacksOffOnTheScheduleWhileTheServerIsDown) {
    auto client = makeClient(true);
    // Nothing listens on this port, so the attempt is refused at once instead of timing out.
    client->connect("127.0.0.1", freePort(), NetworkSettings::Role::companion, {"phone-1", testing::kCompanionPIN, {}});
    ASSERT_TRUE(reached(State::reconnecting(1)));
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(networkErrors.back(),
                  "The computer was found, but Cadenzio is not running on it or the phone connection is turned off.");
    }
    // Seconds to wait before each new attempt: they grow to 3.0 and stay there.
    const double delays[] = {0.3, 0.6, 1.0, 2.0, 3.0, 3.0, 3.0};
    for (std::size_t i = 0; i < std::size(delays); ++i) {
        const auto attempt = static_cast<std::int64_t>(i + 1);
        // The clock stops 0.01 short of the delay and then covers the rest. For the first delay,
        // 0.29 still shows attempt 1, and at 0.3 the client tries, is refused and moves to attempt
        // 2.
        manualClock.advance(delays[i] - 0.01);
        std::this_thread::sleep_for(50ms); // many ticks: still waiting
        EXPECT_EQ(loggedStates().back(), State::reconnecting(attempt)) << "before delay " << i;
        manualClock.advance(0.01);
        EXPECT_TRUE(reached(State::reconnecting(attempt + 1))) << "after delay " << i;
    }
}

TEST_F(SyncClientEndToEnd, PingsWhileConnectedAndCountsSilenceAsALoss) {
    startServer();
    testing::SyncProxy proxy(port());
    auto client = makeClient(true);
    // The callback may write this on another thread while the test polls it. It starts at -1 so
    // that it cannot be mistaken for the marker's position.
    std::atomic<std::int64_t> lastPosition{-1};
    client->onSnapshot = [&](const TransportSnapshot& snapshot) { lastPosition = snapshot.samplePosition; };
    client->connect("127.0.0.1", proxy.port(), NetworkSettings::Role::companion,
                    {"phone-1", testing::kCompanionPIN, {}});
    ASSERT_TRUE(reached(State::connected()));
    EXPECT_TRUE(testing::waitFor([&] { return proxy.sentByDevice("ping") == 1; })); // the first tick pings
    // Two seconds bring the second ping. Its pong is the last sign of life before the silence
    // below.
    manualClock.advance(2.0);
    EXPECT_TRUE(testing::waitFor([&] { return proxy.passedToDevice("pong") == 2; }));
    // What the server sends after the pong arrives after it: once the client has
    // this snapshot, it has taken the pong in.
    TransportSnapshot marker;
    marker.samplePosition = 1;
    setSnapshot(marker);
    server->broadcastSnapshot();
    // The clock must not move before that pong is taken in. Counted from the first pong, the 4.5
    // seconds below would already be 6.5, which is enough for a loss.
    ASSERT_TRUE(testing::waitFor([&] { return lastPosition == 1; }));

    proxy.hold(true); // the server's pongs no longer arrive
    // 4.5 seconds of silence are still tolerated, and 2 more, 6.5 in all, end the connection. The
    // limit lies between the two.
    manualClock.advance(4.5);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(loggedStates().back(), State::connected());
    manualClock.advance(2.0);
    EXPECT_TRUE(reached(State::reconnecting(1)));
}

} // namespace
} // namespace cadenzio
