/*
 * Gives a dropped file's URL when the requested type conforms, otherwise nothing.
 */
#include "ui/timeline/DropItemProvider.hpp"

namespace cadenzio {

std::optional<DroppedItem> DropItemProvider::loadItem(MediaDropType type) const {
    if (!hasItemConformingTo(type)) return std::nullopt;
    return DroppedURL{fileURL_};
}

} // namespace cadenzio
