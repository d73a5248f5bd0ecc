// The one record every sync frame holds: which message it is, and the message
// record's JSON bytes (empty for ping, pong and showManifest), which travel as
// Base64 text inside the envelope's own JSON.
#pragma once

#include "core/foundation/ByteData.hpp"
#include "core/json/JsonFwd.hpp"
#include "core/sync/SyncMessageKind.hpp"

namespace cadenzio {

struct SyncEnvelope {
    SyncMessageKind kind = SyncMessageKind::ping;
    ByteData payload;

    friend bool operator==(const SyncEnvelope&, const SyncEnvelope&) = default;
};

/// Both keys are required; a kind that is not exactly one of the case names or a
/// payload that is not strict Base64 fails to decode.
template <>
struct JsonCodec<SyncEnvelope> {
    static JsonValue encode(const SyncEnvelope& envelope);
    static SyncEnvelope decode(const JsonReader& reader);
};

} // namespace cadenzio
