/*
 * Runs BonjourDiscovery against a real Avahi daemon and real servers: hosts appear in name order,
 * vanish with their server and can be connected to. The discovery passes its tasks to the queue
 * given at construction, and they run only when the test drains it. Every wait for hosts therefore
 * goes through runUntil, which takes turns between running tasks and testing the condition, so
 * those tasks and the test's reads of the host list share one thread.
 */
#include "network/bonjour/BonjourDiscovery.hpp"

#include "network/client/SyncClientFixture.hpp"
#include "network/identity/SyncFlavor.hpp"
#include "network/support/AvahiTestDaemon.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <unistd.h>

namespace cadenzio {
namespace {

/// The test's main thread: tasks are queued and run when the test drains them.
class MainQueue {
public:
    BonjourDiscovery::MainQueue queue() {
        // The function keeps a pointer to this object, so the queue has to outlive the discovery
        // using it. Here the queue belongs to the fixture and the discovery is local to the test.
        return [this](std::function<void()> task) {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
        };
    }
    /// Runs the queued tasks until the condition holds or the time is up.
    bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // The condition is tested before the deadline and before any task runs, so one that
        // already holds returns true at once and leaves the queue as it is.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::deque<std::function<void()>> ready;
            {
                std::lock_guard lock(mutex_);
                // The tasks are taken out under the lock but run without it. A task that queues
                // another would otherwise lock the same mutex twice; the new task waits for the
                // next round.
                ready.swap(tasks_);
            }
            for (auto& task : ready) task();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
};

class BonjourDiscoveryEndToEnd : public testing::SyncClientFixture {
protected:
    void SetUp() override {
        CADENZIO_REQUIRE_AVAHI_DAEMON();
        SyncClientFixture::SetUp();
        // The flavor is process-wide and has to be set before a discovery starts browsing.
        // TearDown puts type and port back for the tests that follow.
        SyncFlavor::useOrvo();
    }
    void TearDown() override {
        SyncFlavor::setServiceType("_cadenzio._tcp");
        SyncFlavor::setDefaultPort(9001);
    }

    /// The names of this test's hosts (those ending in the process id), in the discovery's order.
    std::vector<std::string> ourHosts(const BonjourDiscovery& discovery) {
        std::vector<std::string> result;
        // Other hosts on the network may be found too; only names with this run's suffix count,
        // and they are returned without it.
        for (const auto& found : discovery.hosts())
            if (found.name.ends_with(suffix)) result.push_back(found.name.substr(0, found.name.size() - suffix.size()));
        return result;
    }

    const std::string suffix = " " + std::to_string(::getpid());
    MainQueue main;
};

TEST_F(BonjourDiscoveryEndToEnd, FindsRunningServersInNameOrderAndForgetsVanishedOnes) {
    std::vector<std::unique_ptr<SyncServer>> servers;
    // Service names differ in more than letter case: the network treats "alpha" and "Alpha" as one name.
    for (const std::string name : {"beta", "Alpha", "gamma", "Zed"}) {
        servers.push_back(makeServer({}, true));
        servers.back()->start(name + suffix, "_cadenzioorvo._tcp");
    }
    int changes = 0;
    BonjourDiscovery discovery(main.queue());
    discovery.onWillChange = [&] { ++changes; };
    discovery.startBrowsing();
    ASSERT_TRUE(main.runUntil([&] { return ourHosts(discovery).size() == 4; }));
    // Capitals come first because the order goes by code point: "Z" is 0x5A, "a" is 0x61.
    EXPECT_EQ(ourHosts(discovery), (std::vector<std::string>{"Alpha", "Zed", "beta", "gamma"}));
    EXPECT_EQ(discovery.statusMessage(), std::nullopt);
    EXPECT_GT(changes, 0);
    const auto& first = std::get<ServiceEndpoint>(discovery.hosts().front().endpoint);
    EXPECT_EQ(first.type, "_cadenzioorvo._tcp");

    servers[0]->stop(); // "beta" vanishes
    ASSERT_TRUE(main.runUntil([&] { return ourHosts(discovery).size() == 3; }));
    EXPECT_EQ(ourHosts(discovery), (std::vector<std::string>{"Alpha", "Zed", "gamma"}));

    // The list is empty as soon as the call returns, with no queued task run in between.
    discovery.stopBrowsing();
    EXPECT_TRUE(discovery.hosts().empty());
}

TEST_F(BonjourDiscoveryEndToEnd, ClientConnectsToAFoundService) {
    server = makeServer({}, true);
    server->start("Pult" + suffix, "_cadenzioorvo._tcp");
    BonjourDiscovery discovery(main.queue());
    discovery.startBrowsing();
    ASSERT_TRUE(main.runUntil([&] { return ourHosts(discovery).size() == 1; }));

    auto client = makeClient();
    for (const auto& found : discovery.hosts())
        if (found.name == "Pult" + suffix)
            client->connect(found.endpoint, NetworkSettings::Role::companion, {"phone-1", testing::kCompanionPIN, {}});
    EXPECT_TRUE(reached(SyncClientState::connected(), std::chrono::seconds(10)));
}

} // namespace
} // namespace cadenzio
