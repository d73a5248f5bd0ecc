// What the decode of one song gives: the media of each track, the load problems
// and the count-in.
#pragma once

#include "audio/engine/song/CountInPlan.hpp"
#include "audio/engine/song/LoadedTrackMedia.hpp"
#include "core/foundation/Uuid.hpp"
#include "core/localization/LocalizedText.hpp"

#include <map>
#include <optional>
#include <vector>

namespace cadenzio {

struct DecodedSongMedia {
    std::vector<LoadedTrackMedia> loaded;
    std::map<Uuid, LocalizedText> issues;
    std::optional<CountInPlan> countIn;
};

} // namespace cadenzio
