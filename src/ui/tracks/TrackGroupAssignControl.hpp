// The group control of a track header: a menu of the song's output groups that
// shows which group the track plays into and reports the group the user picks
// (also the current one, without comparing). A track without a group counts as
// being in the first group. In the labelled look the current group's name
// follows the symbol, marked " ↓mix" when the track's stereo sound is folded
// into a mono group.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/model/TrackDefinition.hpp"
#include "core/model/TrackGroup.hpp"
#include "ui/theme/DesignTokens.hpp"
#include "ui/timeline/PlaceholderTrack.hpp"
#include "ui/tracks/TrackMenuEntry.hpp"
#include "ui/tracks/TrackRoutingControlLook.hpp"
#include "ui/tracks/TrackRoutingControlPresentation.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

struct TrackGroupAssignControl {
    /// Of the track only its kind and group id are read.
    TrackDefinition track = placeholderTrack();
    /// In menu order.
    std::vector<TrackGroup> groups;
    TrackRoutingControlPresentation presentation = TrackRoutingControlPresentation::labeled;
    std::function<void(const Uuid&)> onAssign;

    /// The track's group id, or the first group's id when it has none.
    std::optional<Uuid> currentGroupID() const;
    /// The first group with the current id; null when there is none.
    const TrackGroup* selectedGroup() const;
    /// One item per group, titled as the group menus title groups, the current one checked.
    std::vector<TrackMenuEntry> menu() const;
    /// The selected group's name, with " ↓mix" for a fold-down; none without a selected group.
    std::optional<std::string> labelText() const;
    /// The symbol's tooltip.
    static std::string help();

    TrackRoutingControlLook look(const DesignTokens& tokens) const;
};

} // namespace cadenzio
