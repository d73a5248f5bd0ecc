// What sort of MIDI destination a port is: a hardware output, a virtual cable
// between applications, another application's input, or none of these.
#pragma once

#include "core/json/JsonFwd.hpp"

#include <cstdint>
#include <string_view>

namespace cadenzio {

class MIDIDestinationKind {
public:
    enum Value : std::uint8_t { hardwareOut, virtualCable, applicationInput, unknown };

    constexpr MIDIDestinationKind(Value value) : value_(value) {}

    /// "hardwareOut", "virtualCable", "applicationInput" or "unknown".
    std::string_view rawValue() const;

    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

template <>
struct JsonCodec<MIDIDestinationKind> {
    static JsonValue encode(MIDIDestinationKind kind);
    static MIDIDestinationKind decode(const JsonReader& reader);
};

} // namespace cadenzio
