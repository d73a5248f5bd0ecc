// Where the lyric lines of a song take their times from: time anchors written in
// the lyrics text, or the song's markers paired with the lines by name.
#pragma once

#include "core/json/JsonFwd.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace cadenzio {

class LyricsTimeSource {
public:
    enum Value : std::uint8_t { text, markers };

    constexpr LyricsTimeSource(Value value) : value_(value) {}

    /// Every source, in declaration order.
    static std::span<const LyricsTimeSource> allCases();
    /// The source whose raw text is exactly `raw`, else none.
    static std::optional<LyricsTimeSource> fromRawValue(std::string_view raw);

    /// "text" or "markers".
    std::string_view rawValue() const;

    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

template <>
struct JsonCodec<LyricsTimeSource> {
    static JsonValue encode(LyricsTimeSource source);
    static LyricsTimeSource decode(const JsonReader& reader);
};

} // namespace cadenzio
