// Which automation lanes of a track are shown (and so applied in playback) and
// which curve the timeline edits when a click is about equally near both.
#pragma once

#include "core/automation/AutomatableParameter.hpp"
#include "core/json/JsonFwd.hpp"

namespace cadenzio {

struct TrackAutomationDisplayState {
    bool showVolume = false;
    bool showPan = false;
    AutomatableParameter editFocus = AutomatableParameter::volume;

    /// Both lanes hidden, edit focus on volume.
    static const TrackAutomationDisplayState hidden;

    bool operator==(const TrackAutomationDisplayState&) const = default;
};

inline const TrackAutomationDisplayState TrackAutomationDisplayState::hidden{};

template <>
struct JsonCodec<TrackAutomationDisplayState> {
    static JsonValue encode(const TrackAutomationDisplayState& state);
    static TrackAutomationDisplayState decode(const JsonReader& reader);
};

} // namespace cadenzio
