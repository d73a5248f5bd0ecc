// The two repairs of a song's group ties: every track on a show-level group, or
// (for a song that keeps groups of its own) at least one own group with every
// unassigned track in it.
#pragma once

#include "core/model/Song.hpp"
#include "core/model/TrackGroup.hpp"

#include <vector>

namespace cadenzio::SongNormalization {

/// Every track without a group, or with a group that is none of `showGroups`,
/// goes to the first show group. Without show groups the song stays as it is.
Song ensuringTrackAssignments(Song song, const std::vector<TrackGroup>& showGroups);

/// A song without own groups gets a stereo group "Main" on channel 0, and every
/// track without a group joins the song's first own group.
Song ensuringGroups(Song song);

} // namespace cadenzio::SongNormalization
