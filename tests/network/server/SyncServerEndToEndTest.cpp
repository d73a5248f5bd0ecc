#include "network/server/SyncServer.hpp"

#include "network/server/SyncServerFixture.hpp"
#include "network/support/RawSyncPeer.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace cadenzio {
namespace {

using namespace std::chrono_literals;
using testing::RawSyncPeer;

class SyncServerEndToEnd : public testing::SyncServerFixture {};

// The real limits: 8 s of silence after the handshake, 10 s for the handshake.
TEST_F(SyncServerEndToEnd, WatchdogKeepsTheRealTimeLimits) {
    startServer();
    // Taken before the peers connect: the handshake's limit counts from the
    // stalling peer's acceptance, and pairing the other one takes a while on a busy machine.
    const auto start = std::chrono::steady_clock::now();
    RawSyncPeer silent(port());
    RawSyncPeer stalling(port());
    ASSERT_EQ(silent.pair(testing::kCompanionPIN, "phone-silent").at("accepted"), true);
    ASSERT_FALSE(stalling.hello("companion", SyncProtocol::orvoVersion).empty());
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };

    std::optional<double> silentGone;
    std::optional<double> stallingGone;
    while (elapsed() < 12 && !(silentGone && stallingGone)) {
        stalling.send("ping");
        if (!silentGone && silent.waitForClose(0ms)) silentGone = elapsed();
        if (!stallingGone && stalling.waitForClose(500ms)) stallingGone = elapsed();
    }
    ASSERT_TRUE(silentGone);
    EXPECT_GT(*silentGone, 8.0);
    EXPECT_LT(*silentGone, 9.7);
    ASSERT_TRUE(stallingGone);
    EXPECT_GT(*stallingGone, 10.0);
    EXPECT_LT(*stallingGone, 11.7);
}

} // namespace
} // namespace cadenzio
