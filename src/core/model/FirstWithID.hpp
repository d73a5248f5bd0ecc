// Lookup by identity in the document's lists (songs, groups, …), where an id is
// expected to be unique but nothing enforces it: the first match counts.
#pragma once

#include "core/foundation/Uuid.hpp"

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

} // namespace cadenzio
