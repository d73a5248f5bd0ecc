/*
 * Places the parts of a thin bar in two stages: parts() divides the bar's width, and an instance
 * built from a meter area's size then places the channels in that area. The channel width is
 * settled in the constructor, and the methods for a channel derive their x from it. They take a
 * zero-based channel and do not compare it with the count.
 */
#include "ui/meters/OutputMetersBarLayout.hpp"

#include "core/foundation/Clamping.hpp"

#include <algorithm>

namespace cadenzio {

OutputMetersBarLayout::Parts OutputMetersBarLayout::parts(double width, double labelWidth,
                                                          std::optional<ViewSize> indicator,
                                                          std::optional<ViewSize> knob) {
    auto centredAt = [](double x, ViewSize size) {
        return ViewRect{x, (height - size.height) / 2, size.width, size.height};
    };
    Parts parts;
    // Holds the right edge that is still free: the knob takes its place first, then the indicator
    // to its left, and an absent part uses up no spacing.
    double right = width - margin;
    if (knob) {
        parts.knob = centredAt(right - knob->width, *knob);
        right -= knob->width + spacing;
    }
    if (indicator) {
        parts.indicator = centredAt(right - indicator->width, *indicator);
        right -= indicator->width + spacing;
    }
    parts.label = {margin, 0, labelWidth, height};
    const double areaX = margin + labelWidth + spacing;
    parts.meterArea = {areaX, 0, std::max(right - areaX, 0.0), height};
    return parts;
}

OutputMetersBarLayout::OutputMetersBarLayout(double available, double areaHeight, int channelCount)
    : areaHeight_(areaHeight), count_(std::max(channelCount, 0)) {
    const int c = std::max(count_, 1);
    // In 100 pt, 8 channels get (100 - 14) / 8 = 10.75 each; 64 channels get the lower limit of 3
    // and take 318.
    channelWidth_ = std::min(atLeast((available - gap * (c - 1)) / c, 3), 14.0);
}

double OutputMetersBarLayout::metersWidth() const {
    const int c = std::max(count_, 1);
    return c * channelWidth_ + (c - 1) * gap;
}

ViewRect OutputMetersBarLayout::meter(int channel) const {
    return {channel * (channelWidth_ + gap), numberRow + 1, channelWidth_, areaHeight_ - numberRow - 1};
}

ViewRect OutputMetersBarLayout::clipMark(int channel) const {
    return {channel * (channelWidth_ + gap), numberRow + 1, channelWidth_, 2};
}

bool OutputMetersBarLayout::showsNumber(int channel) const {
    return channel == 0 || channelWidth_ >= 10 || channel % 8 == 0;
}

ViewPoint OutputMetersBarLayout::numberAnchor(int channel) const {
    return {channel * (channelWidth_ + gap), numberRow / 2};
}

ViewPoint OutputMetersBarLayout::reliefCentre() const {
    return {metersWidth() / 2, numberRow + 1 + (areaHeight_ - numberRow - 1) / 2};
}

} // namespace cadenzio
