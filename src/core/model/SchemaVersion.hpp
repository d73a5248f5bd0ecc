// The version of the document schema. Documents written by this system carry
// `initial` (1); the manifest keeps the version as a plain integer, so a
// document of another version still reads.
#pragma once

#include "core/json/JsonFwd.hpp"

#include <cstdint>
#include <optional>

namespace cadenzio {

class SchemaVersion {
public:
    enum Value : std::int64_t { initial = 1 };

    constexpr SchemaVersion(Value value) : value_(value) {}

    /// `initial` for 1; any other number gives none.
    static std::optional<SchemaVersion> fromRawValue(std::int64_t raw);

    constexpr std::int64_t rawValue() const { return value_; }

    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

/// Coded as the JSON number of its raw value.
template <>
struct JsonCodec<SchemaVersion> {
    static JsonValue encode(SchemaVersion version);
    static SchemaVersion decode(const JsonReader& reader);
};

} // namespace cadenzio
