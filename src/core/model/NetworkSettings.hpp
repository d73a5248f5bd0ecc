// The show-sync settings of a document: the role this computer takes, and where
// the master's sync server is found and with which PIN a device pairs with it.
#pragma once

#include "core/json/JsonFwd.hpp"
#include "core/product/CadenzioConstants.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cadenzio {

struct NetworkSettings {
    enum class Role : std::uint8_t {
        master,        ///< owns the show and serves it ("master")
        fohController, ///< a second computer that edits the show and controls playback ("foh")
        companion,     ///< a phone or tablet remote limited to transport commands ("companion")
    };

    Role role = Role::master;
    std::optional<std::string> masterHost;
    std::int64_t masterPort = CadenzioConstants::syncPort;
    std::optional<std::string> pairingPIN;

    /// The role whose raw text is exactly `raw`; anything else gives no value.
    static std::optional<Role> roleFromRawValue(std::string_view raw);

    friend bool operator==(const NetworkSettings&, const NetworkSettings&) = default;
};

/// "master", "foh" or "companion".
std::string_view rawValue(NetworkSettings::Role role);

template <>
struct JsonCodec<NetworkSettings::Role> {
    static JsonValue encode(NetworkSettings::Role role);
    static NetworkSettings::Role decode(const JsonReader& reader);
};

template <>
struct JsonCodec<NetworkSettings> {
    static JsonValue encode(const NetworkSettings& settings);
    static NetworkSettings decode(const JsonReader& reader);
};

} // namespace cadenzio

template <>
struct std::hash<cadenzio::NetworkSettings> {
    std::size_t operator()(const cadenzio::NetworkSettings& settings) const noexcept;
};
