// The volume (linear gain, 1 is unity), pan (-1 left ... +1 right) and mute of a
// track. Read from a document or a peer, the volume is kept within the fader's
// range and the pan within -1 ... +1.
#pragma once

#include "core/json/JsonFwd.hpp"

namespace cadenzio {

struct TrackMixState {
    double volume = 1;
    double pan = 0;
    bool isMuted = false;

    bool operator==(const TrackMixState&) const = default;
};

/// The volume within the fader's range, silence ... +10 dB as a linear gain; a
/// value that is not finite gives unity.
double volumeInRange(double volume);
/// The pan within -1 ... +1; a value that is not finite gives the centre.
double panInRange(double pan);

template <>
struct JsonCodec<TrackMixState> {
    static JsonValue encode(const TrackMixState& mix);
    static TrackMixState decode(const JsonReader& reader);
};

} // namespace cadenzio
