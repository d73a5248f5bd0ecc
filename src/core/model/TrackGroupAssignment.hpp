// The rules that tie tracks to output groups: which group a new track goes to,
// which group a track plays through, and which pan controls apply.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/model/GroupOutputLayout.hpp"
#include "core/model/TrackGroup.hpp"
#include "core/model/TrackKind.hpp"

#include <optional>
#include <span>

namespace cadenzio {

struct TrackDefinition;

namespace TrackGroupAssignment {

/// The group a new track of the kind goes to: the first stereo group for stereo
/// audio and video, the first mono group for the other audio-carrying kinds, the
/// first group for MIDI; the first group when no group has the wanted layout;
/// none for an empty list.
std::optional<Uuid> preferredGroupID(TrackKind kind, std::span<const TrackGroup> groups);

/// Every kind but MIDI can be assigned to a group.
bool supportsGroupAssignment(TrackKind kind);

/// True when the kind's stereo signal would be folded into the one channel of a mono group.
bool isDownmixAssignment(TrackKind trackKind, GroupOutputLayout groupLayout);

/// The group the track plays through: the one named by its group id, or the first
/// group when it names none. Points into `groups`; null when there is no such group.
const TrackGroup* assignedGroup(const TrackDefinition& track, std::span<const TrackGroup> groups);

/// Whether the track's pan control applies: by its kind alone (stereo audio and video).
bool isTrackPanApplicable(const TrackDefinition& track, std::span<const TrackGroup> groups);

/// Whether the group's pan control applies: only for a stereo group.
bool isGroupPanApplicable(const TrackGroup& group);

} // namespace TrackGroupAssignment
} // namespace cadenzio
