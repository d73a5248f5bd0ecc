// The voice of a click track's ticks.
#pragma once

#include "core/json/JsonFwd.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace cadenzio {

class ClickSound {
public:
    enum Value : std::uint8_t { woodblock, cowbell, hihat, beep };

    constexpr ClickSound(Value value) : value_(value) {}

    /// Every sound, in declaration order.
    static std::span<const ClickSound> allCases();
    /// The sound whose raw text is exactly `raw`, else none.
    static std::optional<ClickSound> fromRawValue(std::string_view raw);

    /// "woodblock", "cowbell", "hihat" or "beep".
    std::string_view rawValue() const;

    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

template <>
struct JsonCodec<ClickSound> {
    static JsonValue encode(ClickSound sound);
    static ClickSound decode(const JsonReader& reader);
};

} // namespace cadenzio
