/*
 * Derives a name, a list key and a connectable endpoint from the chosen server, and keeps that
 * choice in the standard settings store. Saving passes the target through its JsonCodec and then
 * Base64 into one string; load() goes the same way back. The remote mode flag is a separate value,
 * so turning the mode off leaves the target stored.
 */
#include "network/client/RemoteTarget.hpp"

#include "core/io/AtomicFile.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/settings/SettingsStore.hpp"
#include "core/sync/SyncCodec.hpp"
#include "core/text/Base64.hpp"
#include "network/identity/SyncFlavor.hpp"

#include <limits>

namespace cadenzio {
namespace {

SettingsStore& settings() { return *SettingsStore::standard(); }

/// A failed write of the settings file leaves the value set for the rest of the process.
template <class Change>
void change(Change&& apply) {
    try {
        apply(settings());
    } catch (const FileError&) {
    }
}

} // namespace

std::string RemoteTarget::displayName() const {
    if (serviceName) return *serviceName;
    if (host) return *host;
    return "?";
}

// The port is not part of the key: two targets on one host with ports 9002 and 9003 share "host:"
// and that host.
std::string RemoteTarget::key() const {
    if (serviceName) return "svc:" + *serviceName;
    return "host:" + host.value_or("");
}

std::optional<NetworkEndpoint> RemoteTarget::endpoint() const {
    if (serviceName) return ServiceEndpoint{*serviceName, SyncFlavor::serviceType(), "local."};
    // Port 0 names no server that one could connect to.
    if (host && !host->empty() && port != 0) return HostPortEndpoint{*host, port};
    return std::nullopt;
}

bool RemoteTarget::isRemoteModeEnabled() { return settings().boolean(enabledKey).value_or(false); }

std::optional<RemoteTarget> RemoteTarget::load() {
    const auto stored = settings().string(targetKey);
    if (!stored) return std::nullopt;
    const auto bytes = Base64::decode(*stored);
    if (!bytes) return std::nullopt;
    try {
        return SyncCodec::decode<RemoteTarget>(*bytes);
    } catch (const JsonDecodingError&) {
        return std::nullopt;
    }
}

void RemoteTarget::saveAsActive() const {
    // Two separate changes, so that a failed write of the target does not keep the flag from being
    // set.
    change([this](SettingsStore& store) { store.setString(targetKey, Base64::encode(SyncCodec::encode(*this))); });
    change([](SettingsStore& store) { store.setBool(enabledKey, true); });
}

void RemoteTarget::disableRemoteMode() {
    change([](SettingsStore& store) { store.setBool(enabledKey, false); });
}

JsonValue JsonCodec<RemoteTarget>::encode(const RemoteTarget& target) {
    return JsonObjectWriter()
        .put("serviceName", target.serviceName)
        .put("host", target.host)
        .put("port", std::int64_t{target.port})
        .take();
}

RemoteTarget JsonCodec<RemoteTarget>::decode(const JsonReader& reader) {
    const JsonReader port = reader.member("port");
    const auto value = port.decode<std::int64_t>();
    // Checked on the 64-bit value, because the cast below would wrap: 70000 would silently become
    // port 4464.
    if (value < 0 || value > std::numeric_limits<std::uint16_t>::max())
        port.fail(JsonErrorKind::dataCorrupted, "The port does not fit 16 bits.");
    return RemoteTarget{reader.optional<std::string>("serviceName"), reader.optional<std::string>("host"),
                        static_cast<std::uint16_t>(value)};
}

} // namespace cadenzio
