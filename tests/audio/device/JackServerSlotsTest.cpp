// A JACK server killed without its clean-up keeps its name taken in the
// machine's table of eight; the test rig takes back the names of its own dead
// servers, and only those.
#include "audio/support/JackTestServer.hpp"
#include "support/JackServerSlots.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace cadenzio {
namespace {

/// Whether the table names the server.
bool tableNames(const std::string& server) {
    std::ifstream table("/dev/shm/jack-shm-registry", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(table), {}};
    return bytes.find(":" + server + ":") != std::string::npos;
}

TEST(JackServerSlotsTest, TheNameOfAKilledTestServerComesFreeAndARunningOneKeepsItsName) {
    const std::string base = "cadenzio-test-" + std::to_string(::getpid());
    testing::PrivateJackServer running(base + "-slot-running");
    ASSERT_TRUE(running.waitUntilAnswering());
    {
        testing::PrivateJackServer killed(base + "-slot-killed");
        ASSERT_TRUE(killed.waitUntilAnswering());
        killed.kill();
        ASSERT_TRUE(tableNames(killed.name())) << "a killed server keeps its row";
    }

    // Other test processes may free it first: what counts is that it is free.
    testing::freeStaleJackServerSlots("cadenzio-test-");
    EXPECT_FALSE(tableNames(base + "-slot-killed"));
    EXPECT_TRUE(tableNames(running.name()));
}

} // namespace
} // namespace cadenzio
