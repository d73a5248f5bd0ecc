// The drawn figures a help topic can show, named by their raw values.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace cadenzio {

class HelpFigure {
public:
    enum Value : std::uint8_t { transport, setlist, timeline, groups, phone };

    constexpr HelpFigure(Value value) : value_(value) {}

    /// Every figure, in declaration order.
    static std::span<const HelpFigure> allCases();
    /// Exactly one of the raw values (case-sensitive); anything else gives no value.
    static std::optional<HelpFigure> fromRawValue(std::string_view raw);

    /// The case name: "transport", "setlist", "timeline", "groups" or "phone".
    std::string_view rawValue() const;

    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

} // namespace cadenzio
