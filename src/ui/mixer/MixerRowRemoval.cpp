/*
 * Decides what a strip's context menu offers and carries a chosen removal through its dialog. The
 * menu functions keep no state; request() stores the group, and either confirm() or dismiss()
 * clears it.
 */
#include "ui/mixer/MixerRowRemoval.hpp"

#include "core/localization/Localization.hpp"
#include "ui/mixer/MixerRowLayout.hpp"

namespace cadenzio {

MixerRowRemoval::MenuItem MixerRowRemoval::menuItem(std::span<const TrackGroup> groups, const Uuid& groupID,
                                                    const std::function<bool(const Uuid&)>& canRemoveGroup) {
    // The size test comes first because back() must not be called on an empty span.
    if (groups.size() <= static_cast<std::size_t>(MixerRowLayout::slotCount) || groups.back().id != groupID)
        return MenuItem::none;
    return canRemoveGroup && canRemoveGroup(groupID) ? MenuItem::remove : MenuItem::removeDisabled;
}

std::string MixerRowRemoval::menuItemTitle(MenuItem item) {
    switch (item) {
    case MenuItem::remove: return L("Remove group");
    case MenuItem::removeDisabled: return L("Remove group \u2013 move its tracks to another group first");
    case MenuItem::none: break;
    }
    return {};
}

std::string MixerRowRemoval::dialogTitle() const {
    return L("Remove \u201C%@\u201D?", pending_ ? pending_->name : std::string());
}

std::string MixerRowRemoval::dialogMessage() {
    return L("No track is in this group. It also disappears from the patch.");
}

void MixerRowRemoval::confirm(const std::function<void(const Uuid&)>& onRemoveGroup) {
    // The pending group is taken out before the callback runs, so a second confirm(), even one
    // made from inside the callback, removes nothing.
    const std::optional<TrackGroup> pending = std::exchange(pending_, std::nullopt);
    if (pending && onRemoveGroup) onRemoveGroup(pending->id);
}

} // namespace cadenzio
