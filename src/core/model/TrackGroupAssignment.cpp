/*
 * Picks and looks up output groups by scanning the list in order, so the order of `groups` decides
 * ties and fallbacks. The kind's stereo test drives the wanted layout, the downmix test and the
 * track's pan, which keeps these three consistent.
 */
#include "core/model/TrackGroupAssignment.hpp"

#include "core/model/TrackDefinition.hpp"

namespace cadenzio::TrackGroupAssignment {

std::optional<Uuid> preferredGroupID(TrackKind kind, std::span<const TrackGroup> groups) {
    if (groups.empty()) return std::nullopt;
    if (kind == TrackKind::midi) return groups.front().id;
    const GroupOutputLayout wanted =
        kind.supportsStereoPanControl() ? GroupOutputLayout::stereo : GroupOutputLayout::mono;
    for (const auto& group : groups)
        if (group.outputLayout == wanted) return group.id;
    return groups.front().id;
}

bool supportsGroupAssignment(TrackKind kind) { return kind != TrackKind::midi; }

bool isDownmixAssignment(TrackKind trackKind, GroupOutputLayout groupLayout) {
    return trackKind.supportsStereoPanControl() && groupLayout == GroupOutputLayout::mono;
}

const TrackGroup* assignedGroup(const TrackDefinition& track, std::span<const TrackGroup> groups) {
    if (!track.groupID && groups.empty()) return nullptr;
    // The fallback to the first group serves only a track without a group id. An id that matches
    // no group yields null, not the first group.
    const Uuid wanted = track.groupID ? *track.groupID : groups.front().id;
    for (const auto& group : groups)
        if (group.id == wanted) return &group;
    return nullptr;
}

bool isTrackPanApplicable(const TrackDefinition& track, std::span<const TrackGroup>) {
    return track.kind.supportsStereoPanControl();
}

bool isGroupPanApplicable(const TrackGroup& group) { return group.outputLayout == GroupOutputLayout::stereo; }

} // namespace cadenzio::TrackGroupAssignment
