/*
 * Brings volume and pan into range and converts the mix to and from JSON; only decoding applies
 * the ranges, while encoding writes the members as they stand.
 */
#include "core/model/TrackMixState.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/levels/FaderLaw.hpp"

#include <cmath>

namespace cadenzio {

// Finiteness is tested first, so infinity gives 1, not the maximum; a volume of -0.5 gives 0.
double volumeInRange(double volume) {
    return std::isfinite(volume) ? clampedTo(volume, 0, FaderLaw::maximumLinearGain) : 1;
}

double panInRange(double pan) { return std::isfinite(pan) ? clampedTo(pan, -1, 1) : 0; }

JsonValue JsonCodec<TrackMixState>::encode(const TrackMixState& mix) {
    return JsonObjectWriter().put("volume", mix.volume).put("pan", mix.pan).put("isMuted", mix.isMuted).take();
}

TrackMixState JsonCodec<TrackMixState>::decode(const JsonReader& reader) {
    const double volume = volumeInRange(reader.required<double>("volume"));
    const double pan = panInRange(reader.required<double>("pan"));
    return TrackMixState{volume, pan, reader.required<bool>("isMuted")};
}

} // namespace cadenzio
