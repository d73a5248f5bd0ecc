/*
 * Turns each decibel mark into a row with a tick and, if asked for, a label, in the order the
 * marks are given.
 */
#include "ui/meters/MeterScaleTicksLayout.hpp"

#include "core/levels/MeterScale.hpp"

#include <algorithm>

namespace cadenzio {
namespace {

constexpr double spacing = 2;

} // namespace

std::span<const double> MeterScaleTicksLayout::standardMarks() { return MeterScale::scaleDecibels; }

std::vector<MeterScaleTickRow> MeterScaleTicksLayout::rows(ViewSize size, bool showsLabels,
                                                           std::span<const double> decibels, double labelHeight) {
    const double tickWidth = showsLabels ? 5 : 3;
    const double rowWidth = showsLabels ? labelWidth + spacing + tickWidth : tickWidth;
    const double rowCentreX = showsLabels ? 14 : 1.5;
    // With labels the 23 pt row runs from 2.5 to 25.5; without them the 3 pt tick starts at 0.
    const double rowX = rowCentreX - rowWidth / 2;
    const double lowest = 0.5;
    // std::clamp needs a lower bound not above the upper one, which a height below 1 would
    // otherwise break.
    const double highest = std::max(size.height - 0.5, lowest);

    std::vector<MeterScaleTickRow> rows;
    rows.reserve(decibels.size());
    for (double mark : decibels) {
        // The half point at either end keeps the 1 pt tick inside: position 1 gives y 0, moved to
        // 0.5.
        const double y = std::clamp((1 - MeterScale::positionFromDecibels(mark)) * size.height, lowest, highest);
        MeterScaleTickRow row;
        row.decibels = mark;
        row.tick = {rowX + rowWidth - tickWidth, y - 0.5, tickWidth, 1};
        row.tickOpacity = mark == 0 ? 0.55 : 0.32;
        if (showsLabels) {
            row.label = MeterScale::label(mark);
            row.labelFrame = {rowX, y - labelHeight / 2, labelWidth, labelHeight};
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace cadenzio
