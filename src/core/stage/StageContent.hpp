// What the stage screen shows: the clocks, the current song's text (note and
// lyrics), or a compact bar of clocks above the text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace cadenzio {

class StageContent {
public:
    enum Value : std::uint8_t { times, text, both };

    constexpr StageContent(Value value) : value_(value) {}

    /// Every choice, in declaration order.
    static std::span<const StageContent> allCases();
    /// The choice whose raw text is exactly `raw` ("text", not "Text"), else none.
    static std::optional<StageContent> fromRawValue(std::string_view raw);

    /// "times", "text" or "both".
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }

    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

} // namespace cadenzio
