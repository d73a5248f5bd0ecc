// Which timecode forms a timecode track produces: LTC, MTC or both.
#pragma once

#include "core/json/JsonFwd.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace cadenzio {

class TimecodeOutputMode {
public:
    enum Value : std::uint8_t { ltc, mtc, both };

    constexpr TimecodeOutputMode(Value value) : value_(value) {}

    /// The mode whose raw text is exactly `raw` ("ltc", "mtc", "both"), else none.
    static std::optional<TimecodeOutputMode> fromRawValue(std::string_view raw);

    std::string_view rawValue() const;

    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

template <>
struct JsonCodec<TimecodeOutputMode> {
    static JsonValue encode(TimecodeOutputMode mode);
    static TimecodeOutputMode decode(const JsonReader& reader);
};

} // namespace cadenzio
