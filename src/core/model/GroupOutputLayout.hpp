// Whether an output group feeds one output channel (mono) or two (stereo).
#pragma once

#include "core/json/JsonFwd.hpp"

#include <cstdint>
#include <string_view>

namespace cadenzio {

class GroupOutputLayout {
public:
    enum Value : std::uint8_t { mono, stereo };

    constexpr GroupOutputLayout(Value value) : value_(value) {}

    /// "mono" or "stereo".
    std::string_view rawValue() const;

    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

template <>
struct JsonCodec<GroupOutputLayout> {
    static JsonValue encode(GroupOutputLayout layout);
    static GroupOutputLayout decode(const JsonReader& reader);
};

} // namespace cadenzio
