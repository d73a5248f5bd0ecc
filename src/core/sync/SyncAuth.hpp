// The device's answer to a challenge: who it is and its proof, made with the
// PIN or with the device secret of an earlier pairing.
#pragma once

#include "core/foundation/ByteData.hpp"
#include "core/json/JsonFwd.hpp"
#include "core/sync/SyncAuthMethod.hpp"

#include <string>

namespace cadenzio {

struct SyncAuth {
    /// The device's stable identifier.
    std::string deviceID;
    SyncAuthMethod method = SyncAuthMethod::pin;
    /// HMAC-SHA256 over the device identifier and the challenge's nonce.
    ByteData proof;

    friend bool operator==(const SyncAuth&, const SyncAuth&) = default;
};

template <>
struct JsonCodec<SyncAuth> {
    static JsonValue encode(const SyncAuth& auth);
    static SyncAuth decode(const JsonReader& reader);
};

} // namespace cadenzio
