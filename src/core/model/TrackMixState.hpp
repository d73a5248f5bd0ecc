// The volume (linear gain, 1 is unity), pan (-1 left ... +1 right) and mute of a
// track. Nothing is clamped here; the mixer keeps the pan in range when it renders.
#pragma once

#include "core/json/JsonFwd.hpp"

namespace cadenzio {

struct TrackMixState {
    double volume = 1;
    double pan = 0;
    bool isMuted = false;

    bool operator==(const TrackMixState&) const = default;
};

template <>
struct JsonCodec<TrackMixState> {
    static JsonValue encode(const TrackMixState& mix);
    static TrackMixState decode(const JsonReader& reader);
};

} // namespace cadenzio
