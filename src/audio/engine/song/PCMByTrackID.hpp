// Decoded audio of a song's tracks, keyed by track id.
#pragma once

#include "audio/decoding/PCMBuffer.hpp"
#include "core/foundation/Uuid.hpp"

#include <map>

namespace cadenzio {

using PCMByTrackID = std::map<Uuid, PCMBuffer>;

} // namespace cadenzio
