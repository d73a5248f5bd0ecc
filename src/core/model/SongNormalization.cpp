/*
 * Repairs group ties on a by-value copy of the song, which is then returned; the caller's song is
 * untouched.
 */
#include "core/model/SongNormalization.hpp"

#include "core/model/FirstWithID.hpp"

namespace cadenzio::SongNormalization {

Song ensuringTrackAssignments(Song song, const std::vector<TrackGroup>& showGroups) {
    // Guards the front() call below, which needs at least one group.
    if (showGroups.empty()) return song;
    for (TrackDefinition& track : song.tracks)
        if (!track.groupID || !firstWithID(showGroups, *track.groupID)) track.groupID = showGroups.front().id;
    return song;
}

Song ensuringGroups(Song song) {
    if (song.groups.empty())
        song.groups.push_back(TrackGroup{Uuid::random(), "Main", OutputRouting{}, GroupOutputLayout::stereo,
                                         GroupMixState{}, std::nullopt});
    // Only missing ids are filled in; an id that matches no own group stays.
    for (TrackDefinition& track : song.tracks)
        if (!track.groupID) track.groupID = song.groups.front().id;
    return song;
}

} // namespace cadenzio::SongNormalization
