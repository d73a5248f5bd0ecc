/*
 * Checks how a RemoteTarget, a service name or a host with a port, yields its display name, key
 * and endpoint, and how it is kept in the settings. A service name takes precedence over a host.
 * The service type comes from SyncFlavor and the storage from the standard SettingsStore, both
 * process-wide, so each test resets what it changed.
 */
#include "network/client/RemoteTarget.hpp"

#include "core/json/JsonText.hpp"
#include "core/settings/SettingsStore.hpp"
#include "core/sync/SyncCodec.hpp"
#include "core/text/Base64.hpp"
#include "network/identity/SyncFlavor.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

std::string json(const RemoteTarget& target) {
    const auto bytes = SyncCodec::encode(target);
    return std::string(bytes.begin(), bytes.end());
}

TEST(RemoteTargetTest, DerivedValuesPreferTheServiceName) {
    const RemoteTarget both{"Studio", "10.0.0.2", 9002};
    EXPECT_EQ(both.displayName(), "Studio");
    EXPECT_EQ(both.key(), "svc:Studio");
    EXPECT_EQ(both.endpoint(), NetworkEndpoint(ServiceEndpoint{"Studio", "_cadenzio._tcp", "local."}));
    // The same target now gives another endpoint: the type is read at the call, not kept in the
    // target.
    SyncFlavor::useOrvo();
    EXPECT_EQ(both.endpoint(), NetworkEndpoint(ServiceEndpoint{"Studio", "_cadenzioorvo._tcp", "local."}));
    SyncFlavor::setServiceType("_cadenzio._tcp");
    SyncFlavor::setDefaultPort(9001);

    // An empty service name still counts as set, and its endpoint needs neither host nor port.
    const RemoteTarget emptyService{"", std::nullopt, 0};
    EXPECT_EQ(emptyService.displayName(), "");
    EXPECT_EQ(emptyService.key(), "svc:");
    EXPECT_TRUE(emptyService.endpoint());

    const RemoteTarget neither{std::nullopt, std::nullopt, 9002};
    EXPECT_EQ(neither.displayName(), "?");
    EXPECT_EQ(neither.key(), "host:");
    EXPECT_FALSE(neither.endpoint());

    // A host is stricter: empty, or with port 0, it gives no endpoint. "?" is shown only when both
    // names are absent, not for an empty one.
    EXPECT_FALSE((RemoteTarget{std::nullopt, "", 9002}.endpoint()));
    EXPECT_EQ((RemoteTarget{std::nullopt, "", 9002}.displayName()), "");
    EXPECT_FALSE((RemoteTarget{std::nullopt, "10.0.0.2", 0}.endpoint()));
    EXPECT_EQ((RemoteTarget{std::nullopt, "10.0.0.2", 9002}.endpoint()),
              NetworkEndpoint(HostPortEndpoint{"10.0.0.2", 9002}));
}

TEST(RemoteTargetTest, JSONFormAndStoredState) {
    // An absent name is left out of the JSON, while the port is written even when 0.
    EXPECT_EQ(json({std::nullopt, "10.0.0.2", 9002}), R"({"host":"10.0.0.2","port":9002})");
    EXPECT_EQ(json({"Studio", std::nullopt, 0}), R"({"serviceName":"Studio","port":0})");

    auto settings = SettingsStore::inMemory();
    SettingsStore::setStandard(settings);
    EXPECT_FALSE(RemoteTarget::isRemoteModeEnabled());
    EXPECT_FALSE(RemoteTarget::load());

    const RemoteTarget target{std::nullopt, "10.0.0.2", 9002};
    target.saveAsActive();
    EXPECT_TRUE(RemoteTarget::isRemoteModeEnabled());
    EXPECT_EQ(RemoteTarget::load(), target);
    // Only the mode is switched off; the target stays stored and can still be loaded.
    RemoteTarget::disableRemoteMode();
    EXPECT_FALSE(RemoteTarget::isRemoteModeEnabled());
    EXPECT_EQ(RemoteTarget::load(), target);

    // Without a port, or with one past 16 bits, nothing is loaded; the stored bytes stay.
    for (const std::string stored : {R"({"host":"10.0.0.2"})", R"({"host":"10.0.0.2","port":70000})"}) {
        // The stored form is the JSON text in Base64, so these cases get past the decoding of the
        // Base64 and fail on the port.
        settings->setString("Cadenzio.remoteTarget",
                            Base64::encode(std::vector<std::uint8_t>(stored.begin(), stored.end())));
        EXPECT_FALSE(RemoteTarget::load()) << stored;
    }
    SettingsStore::setStandard(SettingsStore::inMemory());
}

} // namespace
} // namespace cadenzio
