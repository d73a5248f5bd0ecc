// The server a device has chosen to control, remembered in its settings with the
// flag that says whether remote mode is on: a Bonjour service by name, or a host
// and port. A service name wins over the host in everything derived from it.
#pragma once

#include "core/json/JsonFwd.hpp"
#include "network/client/NetworkEndpoint.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cadenzio {

struct RemoteTarget {
    static constexpr std::string_view targetKey = "Cadenzio.remoteTarget";
    static constexpr std::string_view enabledKey = "Cadenzio.remoteEnabled";

    std::optional<std::string> serviceName;
    std::optional<std::string> host;
    std::uint16_t port = 0;

    /// The service name, else the host, else "?".
    std::string displayName() const;
    /// "svc:" and the service name, else "host:" and the host (nothing after the colon without one).
    std::string key() const;
    /// The service of the current flavour's type in "local.", else the host and
    /// port; none without a usable name or host, or with port 0.
    std::optional<NetworkEndpoint> endpoint() const;

    static bool isRemoteModeEnabled();
    /// The remembered target; none when nothing readable is stored.
    static std::optional<RemoteTarget> load();
    /// Remembers this target and turns remote mode on.
    void saveAsActive() const;
    /// Turns remote mode off and keeps the remembered target.
    static void disableRemoteMode();

    friend bool operator==(const RemoteTarget&, const RemoteTarget&) = default;
};

/// "serviceName" and "host" left out when absent; "port" always written and required when read.
template <>
struct JsonCodec<RemoteTarget> {
    static JsonValue encode(const RemoteTarget& target);
    static RemoteTarget decode(const JsonReader& reader);
};

} // namespace cadenzio
