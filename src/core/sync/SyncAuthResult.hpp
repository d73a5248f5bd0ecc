// The server's answer to an auth: the device is in with its role (and, after a
// PIN pairing, its new device secret sealed under the PIN), or refused with a reason.
#pragma once

#include "core/foundation/ByteData.hpp"
#include "core/json/JsonFwd.hpp"
#include "core/model/NetworkSettings.hpp"

#include <optional>
#include <string>

namespace cadenzio {

struct SyncAuthResult {
    bool accepted = false;
    /// The role the device now has; on a refusal, the role it asked for.
    NetworkSettings::Role assignedRole = NetworkSettings::Role::companion;
    /// Only on an accepted PIN pairing: the sealed device secret.
    std::optional<ByteData> sealedDeviceSecret;
    /// Only on a refusal.
    std::optional<std::string> reason;
    /// Only on acceptance, when the computer has a name to show.
    std::optional<std::string> masterName;

    friend bool operator==(const SyncAuthResult&, const SyncAuthResult&) = default;
};

/// Absent optionals are left out; a missing key or null reads as absent.
template <>
struct JsonCodec<SyncAuthResult> {
    static JsonValue encode(const SyncAuthResult& result);
    static SyncAuthResult decode(const JsonReader& reader);
};

} // namespace cadenzio
