#include "core/model/TrackMixState.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {

JsonValue JsonCodec<TrackMixState>::encode(const TrackMixState& mix) {
    return JsonObjectWriter().put("volume", mix.volume).put("pan", mix.pan).put("isMuted", mix.isMuted).take();
}

TrackMixState JsonCodec<TrackMixState>::decode(const JsonReader& reader) {
    return TrackMixState{reader.required<double>("volume"), reader.required<double>("pan"),
                         reader.required<bool>("isMuted")};
}

} // namespace cadenzio
