/*
 * Codes an error as a JSON object with one required string, so a missing message fails to decode
 * rather than reading as empty.
 */
#include "core/sync/SyncErrorMessage.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {

JsonValue JsonCodec<SyncErrorMessage>::encode(const SyncErrorMessage& error) {
    return JsonObjectWriter().put("message", error.message).take();
}

SyncErrorMessage JsonCodec<SyncErrorMessage>::decode(const JsonReader& reader) {
    return SyncErrorMessage{reader.required<std::string>("message")};
}

} // namespace cadenzio
