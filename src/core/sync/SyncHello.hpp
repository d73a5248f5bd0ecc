// The first message a device sends on every new sync connection: its protocol
// version, its name and the role it asks for.
#pragma once

#include "core/json/JsonFwd.hpp"
#include "core/model/NetworkSettings.hpp"

#include <cstdint>
#include <string>

namespace cadenzio {

struct SyncHello {
    /// Must equal the server's version exactly.
    std::int64_t protocolVersion = 0;
    /// The device's display name, kept as the trusted device's name after a PIN pairing.
    std::string clientName;
    NetworkSettings::Role requestedRole = NetworkSettings::Role::companion;

    friend bool operator==(const SyncHello&, const SyncHello&) = default;
};

/// A role text other than "master", "foh" or "companion" fails the whole record.
template <>
struct JsonCodec<SyncHello> {
    static JsonValue encode(const SyncHello& hello);
    static SyncHello decode(const JsonReader& reader);
};

} // namespace cadenzio
