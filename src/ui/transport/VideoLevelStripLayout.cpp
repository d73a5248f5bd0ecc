/*
 * Builds the strip from its two ends: the fade button's height follows from the font metrics, the
 * number sits at the bottom, and the slider gets the room left between them. The button's look is
 * kept apart from items_ and starts at 0, 0, so it can be drawn by a widget of its own. For the
 * slider only a frame is made here, no drawing.
 */
#include "ui/transport/VideoLevelStripLayout.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/text/Format.hpp"
#include "ui/transport/VerticalLevelSliderGeometry.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {
namespace {

constexpr DrawFont smallFont{9, DrawFont::Weight::semibold, DrawFont::Design::monospaced};

} // namespace

std::string VideoLevelStripLayout::fadeText(double fadeSeconds) { return format("%.1f s", {fadeSeconds}); }

std::string VideoLevelStripLayout::levelText(double level) {
    // A finite level passes unclamped, but infinity has no number to show: it becomes 100, while
    // negative infinity and NaN become 0.
    const double shown = std::isfinite(level) ? level : VerticalLevelSliderGeometry::clampedValue(level);
    return std::to_string(saturatedInt64(std::round(shown * 100)));
}

VideoLevelStripLayout VideoLevelStripLayout::make(double height, double level, double fadeSeconds, bool isFading,
                                                  const DesignTokens& tokens, TextMetrics& metrics) {
    VideoLevelStripLayout strip;
    const DrawFont symbolFont{symbolFontSize, DrawFont::Weight::semibold, DrawFont::Design::standard};
    const double symbolLine = metrics.line(symbolFont).height();
    const TextMetrics::Line textLine = metrics.line(smallFont);
    // With a symbol line of 13 and a text line of 11 the button is 3 + 13 + 11 + 3 = 30 high.
    const double buttonHeight = buttonVerticalPadding + symbolLine + textLine.height() + buttonVerticalPadding;
    strip.fadeButton_ = {0, 0, width, buttonHeight};
    const RgbaColor content = isFading ? tokens.textOnAccent() : tokens.textPrimary();
    DrawList& look = strip.fadeButtonLook_;
    look.push_back(DrawFill{
        {0, 0, width, buttonHeight}, isFading ? tokens.accent() : tokens.surfaceElevated(), buttonCornerRadius});
    look.push_back(DrawStroke{{0, 0, width, buttonHeight}, tokens.borderSubtle(), buttonCornerRadius, 1});
    // The symbol is a square of 11, centred across the width at (42 - 11) / 2 = 15.5 and within
    // its line, which for a line of 13 puts its top at 3 + 1 = 4.
    look.push_back(DrawSymbol{DrawSymbol::Kind::circleLeftHalf,
                              {(width - symbolFontSize) / 2, buttonVerticalPadding + (symbolLine - symbolFontSize) / 2,
                               symbolFontSize, symbolFontSize},
                              content});
    const std::string fade = fadeText(fadeSeconds);
    // Text is placed by its baseline, hence the ascent added to the top of the second line.
    look.push_back(
        DrawText{{(width - metrics.width(fade, smallFont)) / 2, buttonVerticalPadding + symbolLine + textLine.ascent},
                 fade,
                 smallFont,
                 content});

    const std::string number = levelText(level);
    // In a strip lower than the number's line the number starts at 0 and runs past the bottom.
    const double numberTop = std::max(height - textLine.height(), 0.0);
    strip.number_ = {0, numberTop, width, textLine.height()};
    strip.items_.push_back(DrawText{{(width - metrics.width(number, smallFont)) / 2, numberTop + textLine.ascent},
                                    number,
                                    smallFont,
                                    tokens.textSecondary()});
    const double sliderTop = buttonHeight + spacing;
    // With height 112, a button of 30 and a number line of 11, the slider runs from 35 to 96 and
    // is 61 high. When the button and number leave no room, its height is 0, not negative.
    strip.slider_ = {0, sliderTop, width, std::max(numberTop - spacing - sliderTop, 0.0)};
    return strip;
}

} // namespace cadenzio
