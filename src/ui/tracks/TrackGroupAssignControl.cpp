/*
 * Works out the track's current group and builds the menu, the label and the complete look from
 * it. Everything is computed anew from the public fields at each call, and a pick is only reported
 * through onAssign.
 */
#include "ui/tracks/TrackGroupAssignControl.hpp"

#include "core/localization/Localization.hpp"
#include "core/model/TrackGroupAssignment.hpp"
#include "ui/mixer/GroupDisplayFormatting.hpp"

#include <algorithm>

namespace cadenzio {

std::optional<Uuid> TrackGroupAssignControl::currentGroupID() const {
    // Returned even if no group in the list has this id. selectedGroup() is then null, no menu
    // item is checked and there is no label.
    if (track.groupID) return track.groupID;
    if (groups.empty()) return std::nullopt;
    return groups.front().id;
}

const TrackGroup* TrackGroupAssignControl::selectedGroup() const {
    const std::optional<Uuid> current = currentGroupID();
    if (!current) return nullptr;
    const auto found =
        std::find_if(groups.begin(), groups.end(), [&](const TrackGroup& group) { return group.id == *current; });
    // Points into groups, so it is valid only until that vector changes or goes away.
    return found == groups.end() ? nullptr : &*found;
}

std::vector<TrackMenuEntry> TrackGroupAssignControl::menu() const {
    const std::optional<Uuid> current = currentGroupID();
    std::vector<TrackMenuEntry> entries;
    entries.reserve(groups.size());
    for (const TrackGroup& group : groups) {
        // The action holds its own copies of the callback and the id, so it keeps working after
        // this control is gone.
        entries.push_back(TrackMenuEntry::item(
            GroupDisplayFormatting::menuTitle(group, track.kind),
            [onAssign = onAssign, id = group.id] {
                if (onAssign) onAssign(id);
            },
            current == group.id));
    }
    return entries;
}

std::optional<std::string> TrackGroupAssignControl::labelText() const {
    const TrackGroup* group = selectedGroup();
    if (!group) return std::nullopt;
    std::string text = group->name;
    if (TrackGroupAssignment::isDownmixAssignment(track.kind, group->outputLayout)) text += " \u2193mix";
    return text;
}

std::string TrackGroupAssignControl::help() { return L("Group"); }

TrackRoutingControlLook TrackGroupAssignControl::look(const DesignTokens& tokens) const {
    TrackRoutingControlLook look;
    look.symbol = DrawSymbol::Kind::stackedLayers;
    look.symbolColor = tokens.textSecondary();
    look.help = help();
    look.labelColor = tokens.textSecondary();
    look.menu = menu();
    if (presentation == TrackRoutingControlPresentation::labeled) {
        look.width = TrackRoutingControlLook::Width::filling;
        look.label = labelText();
        // The plain name, without the mix mark that the label may carry.
        if (const TrackGroup* group = selectedGroup()) look.labelHelp = group->name;
    }
    return look;
}

} // namespace cadenzio
