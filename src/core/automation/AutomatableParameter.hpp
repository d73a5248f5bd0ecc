// A mix value that an automation lane can drive: volume (linear gain), pan
// (-1 left ... +1 right) or mute (0 ... 1, 1 muted).
#pragma once

#include "core/json/JsonFwd.hpp"

#include <cstdint>
#include <span>
#include <string_view>

namespace cadenzio {

class AutomatableParameter {
public:
    enum Value : std::uint8_t { volume, pan, mute };

    constexpr AutomatableParameter(Value value) : value_(value) {}

    /// Every parameter, in declaration order.
    static std::span<const AutomatableParameter> allCases();

    /// "volume", "pan" or "mute".
    std::string_view rawValue() const;

    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

template <>
struct JsonCodec<AutomatableParameter> {
    static JsonValue encode(AutomatableParameter parameter);
    static AutomatableParameter decode(const JsonReader& reader);
};

} // namespace cadenzio
