/*
 * Splits a panel width into equal columns with fixed gaps and returns, for each level, the meter
 * and caption rectangles together with the text and level to draw.
 */
#include "ui/meters/OutputMeterViewLayout.hpp"

#include <algorithm>

namespace cadenzio {
namespace {

constexpr double columnSpacing = 6;
constexpr double captionSpacing = 4;

} // namespace

std::vector<OutputMeterColumn> OutputMeterViewLayout::columns(double width, const std::vector<double>& levels,
                                                              const std::vector<std::string>& labels,
                                                              double captionHeight) {
    std::vector<OutputMeterColumn> columns;
    // Without levels the division by count below would divide by zero.
    if (levels.empty()) return columns;
    const auto count = static_cast<double>(levels.size());
    const double inner = std::max(width - 2 * margin, 0.0);
    // Three levels in a width of 100 leave inner = 76 and columns of (76 - 12) / 3 = 21.33; a
    // width too small for the gaps gives 0 instead of a negative number.
    const double columnWidth = std::max((inner - columnSpacing * (count - 1)) / count, 0.0);
    const double meterHeight = std::max(contentHeight - captionSpacing - captionHeight, 0.0);
    columns.reserve(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const double x = margin + static_cast<double>(i) * (columnWidth + columnSpacing);
        OutputMeterColumn column;
        column.meter = {x, margin, columnWidth, meterHeight};
        column.captionFrame = {x, margin + meterHeight + captionSpacing, columnWidth, captionHeight};
        column.caption = i < labels.size() ? labels[i] : std::to_string(i + 1);
        column.level = levels[i];
        columns.push_back(std::move(column));
    }
    return columns;
}

} // namespace cadenzio
