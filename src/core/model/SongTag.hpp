// One descriptive tag read from a song's file, such as the artist or the title.
#pragma once

#include "core/json/JsonFwd.hpp"

#include <cstddef>
#include <functional>
#include <string>

namespace cadenzio {

struct SongTag {
    std::string key;
    std::string value;

    /// The key's display label in the current language; a key that is not one of
    /// the canonical keys is its own label.
    std::string label() const;

    friend bool operator==(const SongTag&, const SongTag&) = default;
};

template <>
struct JsonCodec<SongTag> {
    static JsonValue encode(const SongTag& tag);
    static SongTag decode(const JsonReader& reader);
};

} // namespace cadenzio

template <>
struct std::hash<cadenzio::SongTag> {
    std::size_t operator()(const cadenzio::SongTag& tag) const noexcept;
};
