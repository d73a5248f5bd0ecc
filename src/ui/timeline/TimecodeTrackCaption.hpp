// The one-line caption a timecode lane shows over itself: what the track sends
// and at which rate ("LTC · 25 fps · runs with the song"). A track without a
// rate of its own runs at 25 fps. The rate texts are never translated.
#pragma once

#include "core/model/TrackDefinition.hpp"

#include <string>

namespace cadenzio::TimecodeTrackCaption {

std::string label(const TrackDefinition& track);

} // namespace cadenzio::TimecodeTrackCaption
