// What makes a timeline lane take dropped files: whether it takes any at all,
// the types it takes, where it reports that an acceptable drag hovers over it
// (so that the caller can highlight the lane), and where it hands the dropped
// items. A lane that is not enabled takes no drops and reports nothing.
#pragma once

#include "ui/timeline/DropItemProvider.hpp"
#include "ui/timeline/MediaDropType.hpp"

#include <functional>
#include <vector>

namespace cadenzio {

struct MediaDropModifier {
    bool isEnabled = false;
    std::vector<MediaDropType> types;
    /// True while a drag the lane accepts hovers over it, false when it leaves or drops.
    std::function<void(bool)> setTargeted;
    /// The dropped items; returns whether the drop was taken.
    std::function<bool(const std::vector<DropItemProvider>&)> onDrop;

    /// Whether a drag of these items is accepted: enabled, and some item is of one of the types.
    bool accepts(const std::vector<DropItemProvider>& items) const;
};

} // namespace cadenzio
