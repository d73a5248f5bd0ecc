/*
 * Writes a point as a JSON object and reads it back under the same three keys.
 */
#include "core/automation/AutomationPoint.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {

JsonValue JsonCodec<AutomationPoint>::encode(const AutomationPoint& point) {
    return JsonObjectWriter()
        .put("id", point.id)
        .put("timeSeconds", point.timeSeconds)
        .put("value", point.value)
        .take();
}

AutomationPoint JsonCodec<AutomationPoint>::decode(const JsonReader& reader) {
    // Filled by position: swapping the two doubles would still compile.
    return AutomationPoint{reader.required<Uuid>("id"), reader.required<double>("timeSeconds"),
                           reader.required<double>("value")};
}

} // namespace cadenzio
