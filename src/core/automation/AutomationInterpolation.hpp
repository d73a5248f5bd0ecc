// How an automation lane reads values between two points: a straight ramp
// (linear) or the earlier point's value until the next point (step).
#pragma once

#include "core/json/JsonFwd.hpp"

#include <cstdint>
#include <string_view>

namespace cadenzio {

class AutomationInterpolation {
public:
    enum Value : std::uint8_t { linear, step };

    constexpr AutomationInterpolation(Value value) : value_(value) {}

    /// "linear" or "step".
    std::string_view rawValue() const;

    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

template <>
struct JsonCodec<AutomationInterpolation> {
    static JsonValue encode(AutomationInterpolation interpolation);
    static AutomationInterpolation decode(const JsonReader& reader);
};

} // namespace cadenzio
