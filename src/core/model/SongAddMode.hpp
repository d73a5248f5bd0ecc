// How an existing song is put into another playlist: `link` adds an entry that
// refers to the same song (changes apply in every playlist), `copy` adds an
// independent copy with its own settings over the same media files.
#pragma once

#include "core/json/JsonFwd.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace cadenzio {

class SongAddMode {
public:
    enum Value : std::uint8_t { link, copy };

    constexpr SongAddMode(Value value) : value_(value) {}

    /// The mode whose raw text is exactly `raw`, else none.
    static std::optional<SongAddMode> fromRawValue(std::string_view raw);

    /// "link" or "copy".
    std::string_view rawValue() const;

    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

template <>
struct JsonCodec<SongAddMode> {
    static JsonValue encode(SongAddMode mode);
    static SongAddMode decode(const JsonReader& reader);
};

} // namespace cadenzio
