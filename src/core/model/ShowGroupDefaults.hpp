// The show-level output groups: the 16 a show starts with, the groups a user may
// add and remove, and the migration of documents of an earlier layout that kept
// output groups inside each song.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/model/Song.hpp"
#include "core/model/TrackGroup.hpp"

#include <cstdint>
#include <vector>

namespace cadenzio::ShowGroupDefaults {

/// min(count, 64) groups "Group 1", "Group 2", …: group 1 stereo on channels 0
/// and 1, group k mono on channel min(k, 63). A negative count gives none.
std::vector<TrackGroup> makeDefaultGroups(std::int64_t count);

/// A list of 1 to 15 groups filled up to 16 with unpatched mono groups named by
/// position; an empty list and one of 16 or more are returned unchanged.
std::vector<TrackGroup> paddedToFullCount(std::vector<TrackGroup> groups);

/// An unpatched mono group "Group <number>" for the user to add.
TrackGroup makeAddedGroup(std::int64_t number);

/// Fewer than 64 groups.
bool canAddGroup(const std::vector<TrackGroup>& groups);

/// Only the last group of more than 16, and only while no track of any song uses it.
bool canRemoveGroup(const Uuid& id, const std::vector<TrackGroup>& groups, const std::vector<Song>& songs);

/// Every track on a show group (the first one when its own is unknown), and the
/// song's own groups emptied.
Song stripLegacySongGroups(Song song, const std::vector<TrackGroup>& showGroups);

struct GroupsAndSongs {
    std::vector<TrackGroup> groups;
    std::vector<Song> songs;
};

/// Show groups are kept as they are and every song is stripped of its own groups.
/// A document without show groups gets the 16 defaults, the first song's own
/// groups taking the first places; every song's tracks then move to the show
/// group at the position their own group had.
GroupsAndSongs migrateLegacyGroups(std::vector<TrackGroup> showGroups, std::vector<Song> songs);

} // namespace cadenzio::ShowGroupDefaults
