#include "core/model/SchemaVersion.hpp"

#include "core/json/JsonCoding.hpp"

#include <string>

namespace cadenzio {

std::optional<SchemaVersion> SchemaVersion::fromRawValue(std::int64_t raw) {
    if (raw == initial) return SchemaVersion(initial);
    return std::nullopt;
}

JsonValue JsonCodec<SchemaVersion>::encode(SchemaVersion version) { return JsonValue(version.rawValue()); }

SchemaVersion JsonCodec<SchemaVersion>::decode(const JsonReader& reader) {
    const std::int64_t raw = reader.asInt64();
    if (auto version = SchemaVersion::fromRawValue(raw)) return *version;
    reader.fail(JsonErrorKind::dataCorrupted,
                "Cannot initialize SchemaVersion from invalid Int value " + std::to_string(raw));
}

} // namespace cadenzio
