// Lookup by identity in the document's lists (songs, groups, …), where an id is
// expected to be unique but nothing enforces it: the first match counts.
#pragma once

#include "core/foundation/Uuid.hpp"

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cadenzio {

/// The first item whose `id` equals `id`; null when none does.
template <class T>
const T* firstWithID(const std::vector<T>& items, const Uuid& id) {
    for (const T& item : items)
        if (item.id == id) return &item;
    return nullptr;
}

/// The same lookup for changing the item in place.
template <class T>
T* firstWithID(std::vector<T>& items, const Uuid& id) {
    return const_cast<T*>(firstWithID(std::as_const(items), id));
}

/// The same lookup in constant time, for lists looked through often: the position of
/// the first item of each id, taken from the list as it was. An id it does not hold, or
/// whose position no longer fits a list changed since, is looked for through the list.
template <class T>
class FirstWithIDIndex {
public:
    FirstWithIDIndex() = default;
    explicit FirstWithIDIndex(const std::vector<T>& items) {
        positions_.reserve(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) positions_.try_emplace(items[i].id, i);
    }

    const T* find(const std::vector<T>& items, const Uuid& id) const {
        const auto found = positions_.find(id);
        if (found != positions_.end() && found->second < items.size() && items[found->second].id == id)
            return &items[found->second];
        return firstWithID(items, id);
    }

private:
    std::unordered_map<Uuid, std::size_t> positions_;
};

} // namespace cadenzio
