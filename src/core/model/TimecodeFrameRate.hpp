// Frame rate of the timecode a track produces: 24, 25, 29.97 drop-frame or 30 fps.
#pragma once

#include "core/json/JsonFwd.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace cadenzio {

class TimecodeFrameRate {
public:
    enum Value : std::uint8_t { fps24, fps25, fps2997DF, fps30 };

    constexpr TimecodeFrameRate(Value value) : value_(value) {}

    /// Every rate, in declaration order.
    static std::span<const TimecodeFrameRate> allCases();
    /// The rate whose raw text is exactly `raw` ("24", "25", "29.97df", "30"), else none.
    static std::optional<TimecodeFrameRate> fromRawValue(std::string_view raw);

    std::string_view rawValue() const;
    /// The fixed label of the rate picker, such as "29.97 drop"; not translated.
    std::string_view pickerLabel() const;

    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

template <>
struct JsonCodec<TimecodeFrameRate> {
    static JsonValue encode(TimecodeFrameRate rate);
    static TimecodeFrameRate decode(const JsonReader& reader);
};

} // namespace cadenzio
