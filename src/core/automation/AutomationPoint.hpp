// One point of an automation lane: a time on the song's timeline and the value
// the lane's parameter has there, in the parameter's own unit.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/json/JsonFwd.hpp"

namespace cadenzio {

struct AutomationPoint {
    Uuid id;
    double timeSeconds = 0;
    double value = 0;

    bool operator==(const AutomationPoint&) const = default;
};

template <>
struct JsonCodec<AutomationPoint> {
    static JsonValue encode(const AutomationPoint& point);
    static AutomationPoint decode(const JsonReader& reader);
};

} // namespace cadenzio
