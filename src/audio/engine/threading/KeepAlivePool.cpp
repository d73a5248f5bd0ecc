/*
 * Moves the references held by nobody else out to the caller, so no object is destroyed during the
 * scan.
 */
#include "audio/engine/threading/KeepAlivePool.hpp"

#include <algorithm>

namespace cadenzio {

std::vector<std::shared_ptr<const void>> KeepAlivePool::takeUnused() {
    std::vector<std::shared_ptr<const void>> unused;
    for (auto& object : objects_)
        if (object.use_count() == 1) unused.push_back(std::move(object));
    // Moved-from pointers are null and retain() stores no nulls, so exactly the ones taken go.
    std::erase_if(objects_, [](const std::shared_ptr<const void>& object) { return !object; });
    return unused;
}

} // namespace cadenzio
