// Hashing of value types over several fields: each field's std::hash folded into
// one value, in the order given; lists hash element by element.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace cadenzio {

inline void mixHash(std::size_t& seed, std::size_t hash) {
    seed ^= hash + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

template <class T>
std::size_t hashOf(const T& value) {
    return std::hash<T>()(value);
}

template <class T>
std::size_t hashOf(const std::vector<T>& items) {
    std::size_t seed = items.size();
    for (const T& item : items) mixHash(seed, hashOf(item));
    return seed;
}

/// One hash of all the values, order-sensitive.
template <class... Ts>
std::size_t hashValues(const Ts&... values) {
    std::size_t seed = 0;
    (mixHash(seed, hashOf(values)), ...);
    return seed;
}

} // namespace cadenzio
