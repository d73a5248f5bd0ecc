/*
 * Codes the outer record of a message, treating the payload as plain bytes, so an envelope can
 * decode even when its payload does not suit the kind.
 */
#include "core/sync/SyncEnvelope.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {

JsonValue JsonCodec<SyncEnvelope>::encode(const SyncEnvelope& envelope) {
    return JsonObjectWriter().put("kind", envelope.kind).put("payload", envelope.payload).take();
}

SyncEnvelope JsonCodec<SyncEnvelope>::decode(const JsonReader& reader) {
    return SyncEnvelope{reader.required<SyncMessageKind>("kind"), reader.required<ByteData>("payload")};
}

} // namespace cadenzio
