/*
 * Places the parts of a group's level meter and picks their colours. The make function first
 * reduces the readings to a local table of one or two columns, then measures and centres the row,
 * and last walks it from left to right, turning each entry into rectangles. The result holds
 * clamped readings beside the geometry, so new levels need another call to make.
 */
#include "ui/mixer/GroupBusMeterLayout.hpp"

#include "core/levels/MeterScale.hpp"
#include "core/localization/Localization.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {

std::string GroupBusMeterColumn::accessibilityValue() const {
    return L("%.1f dBFS", MeterScale::decibelsFromPosition(travel));
}

double GroupBusMeterLayout::clampedTravel(double travel) {
    // Needs its own test: comparisons with a NaN are false, so std::max and std::min would both
    // hand it on.
    if (std::isnan(travel)) return 0;
    return std::min(std::max(travel, 0.0), 1.0);
}

GroupBusMeterLayout GroupBusMeterLayout::make(GroupOutputLayout layout, double leftTravel, double rightTravel,
                                              bool leftClipping, bool rightClipping, double width, double height,
                                              bool showScaleTicks) {
    GroupBusMeterLayout meter;
    meter.frame_ = {width, frameHeight(height)};
    const bool ticks = showScaleTicks && height >= minimumTickHeight;

    struct Column {
        double travel;
        bool clipping;
        double barWidth;
        std::string_view mark;
        std::string_view label;
    };
    std::array<Column, 2> columns{};
    if (layout == GroupOutputLayout::mono) {
        // The larger travel; the left one when the two do not compare.
        const double travel = rightTravel > leftTravel ? rightTravel : leftTravel;
        // The one bar stands for both sides, so a clip on either lights its dot.
        columns[0] = {travel, leftClipping || rightClipping, width, "", "Group level"};
        meter.columnCount_ = 1;
    } else {
        // A width of 68 gives (68 - 4) / 2 = 32 for each bar, or (68 - 6 - 4) / 2 = 29 beside
        // ticks. On narrow meters the floor of 6 wins, and the row may then be wider than the
        // frame.
        const double barWidth = std::max((width - (ticks ? 6.0 : 0.0) - 4) * 0.5, minimumStereoBarWidth);
        columns[0] = {leftTravel, leftClipping, barWidth, "L", "Group L"};
        columns[1] = {rightTravel, rightClipping, barWidth, "R", "Group R"};
        meter.columnCount_ = 2;
    }

    // The row's children side by side, 2 pt apart, centred in the frame.
    double total = ticks ? tickColumnWidth : 0;
    // A gap is added only once something stands before the bar. Two bars of 32 make 32 + 2 + 32 =
    // 66, so in a width of 68 x starts at 1.
    for (int i = 0; i < meter.columnCount_; ++i)
        total += (total > 0 ? spacing : 0) + columns[static_cast<std::size_t>(i)].barWidth;
    double x = (width - total) / 2;
    const double bottom = meter.frame_.height;
    if (ticks) {
        meter.ticks_ = DrawRect{x, bottom - height, tickColumnWidth, height};
        x += tickColumnWidth + spacing;
    }
    const double top = bottom - (clipDotSize + spacing + height + spacing + markHeight);
    for (int i = 0; i < meter.columnCount_; ++i) {
        const Column& source = columns[static_cast<std::size_t>(i)];
        GroupBusMeterColumn& column = meter.columns_[static_cast<std::size_t>(i)];
        column.clipDot = {x + (source.barWidth - clipDotSize) / 2, top, clipDotSize, clipDotSize};
        column.isClipping = source.clipping;
        column.bar = {x, top + clipDotSize + spacing, source.barWidth, height};
        column.travel = clampedTravel(source.travel);
        column.markFrame = {x, column.bar.maxY() + spacing, source.barWidth, markHeight};
        // The mark and the label view string literals, which outlive the local table.
        column.channelMark = source.mark;
        column.label = source.label;
        x += source.barWidth + spacing;
    }
    return meter;
}

RgbaColor GroupBusMeterLayout::clipDotColor(bool isClipping, const DesignTokens& tokens) {
    return isClipping ? tokens.meterRed() : tokens.textSecondary().fadedTo(unlitClipDotOpacity);
}

RgbaColor GroupBusMeterLayout::markColor(std::string_view channelMark, const DesignTokens& tokens) {
    return tokens.textSecondary().fadedTo(channelMark.empty() ? 0 : markOpacity);
}

} // namespace cadenzio
