/*
 * Codes the device's handshake answer as a JSON object with three required keys, so an answer
 * lacking its identifier, method or proof fails to decode instead of taking defaults.
 */
#include "core/sync/SyncAuth.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {

JsonValue JsonCodec<SyncAuth>::encode(const SyncAuth& auth) {
    return JsonObjectWriter().put("deviceID", auth.deviceID).put("method", auth.method).put("proof", auth.proof).take();
}

SyncAuth JsonCodec<SyncAuth>::decode(const JsonReader& reader) {
    return SyncAuth{reader.required<std::string>("deviceID"), reader.required<SyncAuthMethod>("method"),
                    reader.required<ByteData>("proof")};
}

} // namespace cadenzio
