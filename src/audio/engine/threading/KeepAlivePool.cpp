#include "audio/engine/threading/KeepAlivePool.hpp"

#include <algorithm>

namespace cadenzio {

std::size_t KeepAlivePool::collect() {
    const auto before = objects_.size();
    std::erase_if(objects_, [](const std::shared_ptr<const void>& object) { return object.use_count() == 1; });
    return before - objects_.size();
}

} // namespace cadenzio
