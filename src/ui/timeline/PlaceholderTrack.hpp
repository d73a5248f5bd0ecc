// The track a lane view holds before its caller hands it one: a fresh id, no
// name, no automation lanes and the default mix.
#pragma once

#include "core/model/TrackDefinition.hpp"

namespace cadenzio {

TrackDefinition placeholderTrack();

} // namespace cadenzio
