// The user's standing choice for adding an existing song to a playlist: ask each
// time, or always link, or always copy (see SongAddMode).
#pragma once

#include "core/json/JsonFwd.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace cadenzio {

class SongAddPreference {
public:
    enum Value : std::uint8_t { ask, link, copy };

    constexpr SongAddPreference(Value value) : value_(value) {}

    /// Every preference, in declaration order.
    static std::span<const SongAddPreference> allCases();
    /// The preference whose raw text is exactly `raw`, else none.
    static std::optional<SongAddPreference> fromRawValue(std::string_view raw);

    /// "ask", "link" or "copy".
    std::string_view rawValue() const;

    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

template <>
struct JsonCodec<SongAddPreference> {
    static JsonValue encode(SongAddPreference preference);
    static SongAddPreference decode(const JsonReader& reader);
};

} // namespace cadenzio
