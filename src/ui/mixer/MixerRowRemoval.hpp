// Removing a group from the mixer row: only the last strip offers it, and only
// while there are more groups than the 16 that always stay; the host says
// whether the group may go now (it has no tracks). Choosing the item keeps a
// copy of the group until the confirmation dialog is answered, so that the
// dialog and the removal name that group even if the groups change meanwhile.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/model/TrackGroup.hpp"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace cadenzio {

class MixerRowRemoval {
public:
    enum class MenuItem { none, remove, removeDisabled };

    /// The item of the context menu of the strip of `groupID`; asks `canRemoveGroup`
    /// only for the last strip of a row with more than 16 groups.
    static MenuItem menuItem(std::span<const TrackGroup> groups, const Uuid& groupID,
                             const std::function<bool(const Uuid&)>& canRemoveGroup);
    /// L("Remove group"), or the disabled item's explanation; empty for no item.
    static std::string menuItemTitle(MenuItem item);

    /// The enabled item was chosen: the group awaits confirmation.
    void request(const TrackGroup& group) { pending_ = group; }
    const std::optional<TrackGroup>& pending() const { return pending_; }

    /// L("Remove “%@”?") with the pending group's name.
    std::string dialogTitle() const;
    static std::string dialogMessage();

    /// "Remove group" in the dialog: removes the pending group, if any, and clears it.
    void confirm(const std::function<void(const Uuid&)>& onRemoveGroup);
    /// "Cancel" or any other way the dialog closes.
    void dismiss() { pending_.reset(); }

private:
    std::optional<TrackGroup> pending_;
};

} // namespace cadenzio
