/*
 * Writes the display state as a JSON object and reads it back, with each key required.
 */
#include "core/automation/TrackAutomationDisplayState.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {

JsonValue JsonCodec<TrackAutomationDisplayState>::encode(const TrackAutomationDisplayState& state) {
    return JsonObjectWriter()
        .put("showVolume", state.showVolume)
        .put("showPan", state.showPan)
        .put("editFocus", state.editFocus)
        .take();
}

TrackAutomationDisplayState JsonCodec<TrackAutomationDisplayState>::decode(const JsonReader& reader) {
    // Filled by position, so the order must match the struct's members; the two bools could be
    // swapped without a compile error.
    return TrackAutomationDisplayState{reader.required<bool>("showVolume"), reader.required<bool>("showPan"),
                                       reader.required<AutomatableParameter>("editFocus")};
}

} // namespace cadenzio
