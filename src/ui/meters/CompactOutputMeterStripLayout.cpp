/*
 * Places a dB scale and one column per level in a single row. The constructor fixes a common
 * bottom line first, then moves x from left to right and builds each column upwards: meter, dot
 * with ring, number.
 */
#include "ui/meters/CompactOutputMeterStripLayout.hpp"

#include "ui/meters/LEDMeterLayout.hpp"

#include <algorithm>

namespace cadenzio {
namespace {

constexpr double scaleWidth = 28;
constexpr double rowSpacing = 6;
constexpr double columnSpacing = 4;
constexpr double columnWidth = CompactOutputMeterStripLayout::meterWidth + 2;
constexpr double stackSpacing = 2;
constexpr double dotSize = 6;
constexpr double ringSize = 9;
constexpr double trailingSpace = 2;

} // namespace

CompactOutputMeterStripLayout::CompactOutputMeterStripLayout(const std::vector<double>& levels,
                                                             const std::vector<bool>& clipping, double numberHeight) {
    // Everything stands on one bottom line; the row's content is centred in its fixed height.
    const double scaleColumn = columnHeaderHeight + meterHeight;
    // With a number height of 11 this is 53, less than the scale column's 56, so the bottom line
    // lies at (60 + 56) / 2 = 58. Above a number height of 14 the channels decide.
    const double channelColumn = numberHeight + stackSpacing + dotSize + stackSpacing + meterHeight;
    const double content = levels.empty() ? scaleColumn : std::max(scaleColumn, channelColumn);
    const double bottom = (height + content) / 2;

    scale_ = {0, bottom - meterHeight, scaleWidth, meterHeight};
    double x = scaleWidth + rowSpacing;
    columns_.reserve(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        CompactMeterColumn column;
        column.number = std::to_string(i + 1);
        // A channel beyond the end of the clipping list counts as not clipping.
        column.clipping = i < clipping.size() && clipping[i];
        column.level = LEDMeterLayout::clampedLevel(levels[i]);
        const double centre = x + columnWidth / 2;
        column.meter = {centre - meterWidth / 2, bottom - meterHeight, meterWidth, meterHeight};
        column.dot = ViewRect::centredAt({centre, column.meter.minY() - stackSpacing - dotSize / 2}, dotSize, dotSize);
        // Set whether or not the channel clips; it reaches 1.5 pt beyond the dot, within the 2 pt
        // stack spacing.
        column.ring = ViewRect::centredAt(column.dot.centre(), ringSize, ringSize);
        column.numberFrame = {x, column.dot.minY() - stackSpacing - numberHeight, columnWidth, numberHeight};
        columns_.push_back(std::move(column));
        // For two channels x runs 34, 51, 68, and the width becomes 68 - 4 + 2 = 66.
        x += columnWidth + columnSpacing;
    }
    // The channels' row ends 2 pt after its last column; without channels it is those 2 pt alone.
    width_ = columns_.empty() ? scaleWidth + rowSpacing + trailingSpace : x - columnSpacing + trailingSpace;
}

} // namespace cadenzio
