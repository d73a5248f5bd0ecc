/*
 * Checks against a running Avahi daemon that a server can be found by browsing for its service
 * type and is gone once stopped. An announcement is made in two ways: by starting a sync server
 * with a name and type, or by starting a listener from BonjourAdvertiser. Either way the test then
 * browses repeatedly until the service shows up or disappears, because the daemon needs time for
 * both.
 */
#include "network/bonjour/BonjourAdvertiser.hpp"

#include "core/product/CadenzioConstants.hpp"
#include "network/server/SyncServerFixture.hpp"
#include "network/support/AvahiTestDaemon.hpp"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace cadenzio {
namespace {

using testing::BrowsedService;

// The process id keeps the services of test runs going on at the same time apart.
std::string uniqueName(const std::string& base) { return base + " " + std::to_string(::getpid()); }

/// The services of the type named `name`, once the browse has them (or not) within the time.
std::vector<BrowsedService> servicesNamed(const std::string& type, const std::string& name, bool expectPresent) {
    std::vector<BrowsedService> found;
    testing::waitFor(
        [&] {
            // Each round starts from nothing, so a service that has vanished since the last browse
            // is not kept and one seen twice is not counted twice.
            found.clear();
            for (auto& service : testing::browseServices(type))
                if (service.name == name) found.push_back(service);
            return found.empty() != expectPresent;
        },
        std::chrono::seconds(15));
    // When the time runs out this is the last browse's result, and the caller's checks report the
    // failure.
    return found;
}

class BonjourAdvertisingEndToEnd : public testing::SyncServerFixture {
protected:
    void SetUp() override {
        CADENZIO_REQUIRE_AVAHI_DAEMON();
        SyncServerFixture::SetUp();
    }
};

TEST_F(BonjourAdvertisingEndToEnd, RunningServerIsAnnouncedAndWithdrawnAtStop) {
    const std::string name = uniqueName("Cadenzio Stage Left");
    server = makeServer({}, true);
    // The type comes from the constant but the browse uses the literal, so changing the constant
    // alone makes this test fail.
    server->start(name, std::string(CadenzioConstants::orvoBonjourServiceType));

    const auto found = servicesNamed("_cadenzioorvo._tcp", name, true);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].port, port());
    EXPECT_EQ(found[0].address, "127.0.0.1");

    server->stop();
    EXPECT_TRUE(servicesNamed("_cadenzioorvo._tcp", name, false).empty());
}

TEST_F(BonjourAdvertisingEndToEnd, NameCollisionTakesAvahisAlternativeName) {
    const std::string name = uniqueName("Cadenzio Twin");
    server = makeServer({}, true);
    server->start(name, "_cadenzioorvo._tcp");
    auto twin = makeServer({}, true);
    twin->start(name, "_cadenzioorvo._tcp");

    const auto first = servicesNamed("_cadenzioorvo._tcp", name, true);
    const auto second = servicesNamed("_cadenzioorvo._tcp", name + " #2", true);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    // Two different ports show that both servers are announced, whichever of them got the plain
    // name.
    EXPECT_NE(first[0].port, second[0].port);
    twin.reset();
}

TEST_F(BonjourAdvertisingEndToEnd, AdvertisedListenerAnnouncesTheShowEditionsTypeWithoutTXTRecord) {
    const std::string name = uniqueName("Cadenzio Show");
    // Port 0 lets the system choose, so the real port has to be asked from the listener.
    const auto listener = BonjourAdvertiser::makeListener(0, name);
    ASSERT_TRUE(listener);
    EXPECT_EQ(listener->serviceType(), "_cadenzio._tcp");
    std::atomic<int> accepted{0};
    // The handler is given the accepted socket and has to close it. The counter is atomic because
    // the test polls it while the handler may run on another thread.
    listener->setNewConnectionHandler([&](int socket) {
        ++accepted;
        ::close(socket);
    });
    listener->start();

    const auto found = servicesNamed("_cadenzio._tcp", name, true);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].port, listener->port());
    EXPECT_EQ(found[0].txt, "");

    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(listener->port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // connect can succeed as soon as the system has queued the connection, before the handler has
    // run, hence the wait.
    EXPECT_TRUE(testing::waitFor([&] { return accepted == 1; }));
    ::close(client);

    listener->cancel();
    EXPECT_TRUE(servicesNamed("_cadenzio._tcp", name, false).empty());
}

} // namespace
} // namespace cadenzio
