/*
 * Tests each dropped item against the lane's types and stops at the first match.
 */
#include "ui/timeline/MediaDropModifier.hpp"

#include <algorithm>

namespace cadenzio {

bool MediaDropModifier::accepts(const std::vector<DropItemProvider>& items) const {
    if (!isEnabled) return false;
    // One matching item suffices, so an accepted drag may also carry others; without items or
    // types the answer is false.
    return std::any_of(items.begin(), items.end(), [&](const DropItemProvider& item) {
        return std::any_of(types.begin(), types.end(),
                           [&](MediaDropType type) { return item.hasItemConformingTo(type); });
    });
}

} // namespace cadenzio
