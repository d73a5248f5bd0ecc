/*
 * Lays out two meter columns side by side, each with a lamp above and a letter below, and a scale
 * to their right. The meter height is what the fixed parts leave over, and both functions must
 * arrive at the same span for the scale to line up with the meters.
 */
#include "ui/meters/OrvoOutputMetersLayout.hpp"

#include "core/localization/Localization.hpp"

#include <algorithm>

namespace cadenzio {
namespace {

constexpr double padding = 6;
constexpr double columnWidth = 10;
constexpr double columnSpacing = 4;
constexpr double stackSpacing = 3;
constexpr double lampSize = 6;
/// One line of the 10 pt letter; the scale's bottom padding (16 pt) is this plus the spacing.
constexpr double letterHeight = 13;

} // namespace

std::array<OrvoOutputMeterColumn, 2> OrvoOutputMetersLayout::columns(double height, const std::vector<double>& levels,
                                                                     const std::vector<bool>& clipping) {
    const double meterTop = padding + lampSize + stackSpacing;
    // The fixed parts take 37 pt: a height of 100 leaves a 63 pt meter from 15 to 78. Below 37 the
    // meter is 0 high, not negative.
    const double meterHeight = std::max(height - padding - meterTop - stackSpacing - letterHeight, 0.0);
    std::array<OrvoOutputMeterColumn, 2> columns;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const double x = static_cast<double>(i) * (columnWidth + columnSpacing);
        OrvoOutputMeterColumn& column = columns[i];
        column.lamp = {x + (columnWidth - lampSize) / 2, padding, lampSize, lampSize};
        column.meter = {x, meterTop, columnWidth, meterHeight};
        column.letterFrame = {x - 2, meterTop + meterHeight + stackSpacing, columnWidth + 4, letterHeight};
        column.letter = i == 0 ? L("L") : L("R");
        // A missing entry reads as level 0; entries past the second are ignored.
        column.level = i < levels.size() ? levels[i] : 0;
        column.clipping = i < clipping.size() && clipping[i];
    }
    return columns;
}

ViewRect OrvoOutputMetersLayout::scale(double height) {
    // Equals meterTop, 15; with the 22 below, a height of 100 gives 63 here too.
    const double top = padding + 9;
    const double bottom = padding + 16;
    return {2 * (columnWidth + columnSpacing), top, 26, std::max(height - top - bottom, 0.0)};
}

} // namespace cadenzio
