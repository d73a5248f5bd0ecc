// The count-in audio of a song: one buffer per click track that has a count-in,
// played before the song while clicks are enabled.
#pragma once

#include "audio/engine/song/PCMByTrackID.hpp"

#include <cstdint>

namespace cadenzio {

struct CountInPlan {
    /// Length of the longest count-in buffer.
    std::int64_t frames = 0;
    /// Click-track id → that track's count-in.
    PCMByTrackID pcmByTrackID;
};

} // namespace cadenzio
