/*
 * Converts help figures to and from their raw names through two parallel arrays.
 */
#include "core/help/HelpFigure.hpp"

#include <array>

namespace cadenzio {
namespace {

// The enum, this array and the names below must keep the same order: timeline has the value 2, so
// it must stand at index 2 in both arrays.
constexpr std::array<HelpFigure, 5> figures{HelpFigure::transport, HelpFigure::setlist, HelpFigure::timeline,
                                            HelpFigure::groups, HelpFigure::phone};
constexpr std::array<std::string_view, 5> rawValues{"transport", "setlist", "timeline", "groups", "phone"};

} // namespace

std::span<const HelpFigure> HelpFigure::allCases() { return figures; }

std::optional<HelpFigure> HelpFigure::fromRawValue(std::string_view raw) {
    for (std::size_t index = 0; index < rawValues.size(); ++index) {
        if (rawValues[index] == raw) return figures[index];
    }
    return std::nullopt;
}

// The enum value serves directly as the index.
std::string_view HelpFigure::rawValue() const { return rawValues[value_]; }

} // namespace cadenzio
