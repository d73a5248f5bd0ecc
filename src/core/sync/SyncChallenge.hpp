// The server's answer to an acceptable hello: fresh random bytes that the
// device's proof must cover.
#pragma once

#include "core/foundation/ByteData.hpp"
#include "core/json/JsonFwd.hpp"

namespace cadenzio {

struct SyncChallenge {
    /// 32 random bytes for this connection.
    ByteData nonce;

    friend bool operator==(const SyncChallenge&, const SyncChallenge&) = default;
};

template <>
struct JsonCodec<SyncChallenge> {
    static JsonValue encode(const SyncChallenge& challenge);
    static SyncChallenge decode(const JsonReader& reader);
};

} // namespace cadenzio
