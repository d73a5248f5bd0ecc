// The volume, pan and mute of an output group: the same three values, with the
// same meanings and the same JSON form, as the mix of a track.
#pragma once

#include "core/model/TrackMixState.hpp"

namespace cadenzio {

using GroupMixState = TrackMixState;

} // namespace cadenzio
