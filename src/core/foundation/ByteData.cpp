/*
 * Carries raw bytes through JSON as Base64 text and rejects text that does not decode.
 */
#include "core/foundation/ByteData.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/text/Base64.hpp"

namespace cadenzio {

JsonValue JsonCodec<ByteData>::encode(const ByteData& data) { return JsonValue(Base64::encode(data.bytes)); }

ByteData JsonCodec<ByteData>::decode(const JsonReader& reader) {
    auto bytes = Base64::decode(reader.asString());
    if (!bytes) reader.fail(JsonErrorKind::dataCorrupted, "Encountered Data is not valid Base64.");
    // Moves the decoded buffer into the result, so the bytes are not copied.
    return ByteData{std::move(*bytes)};
}

} // namespace cadenzio
