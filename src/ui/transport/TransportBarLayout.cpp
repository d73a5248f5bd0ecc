/*
 * Works out the frames and drawing of the transport bar without touching a widget. make fills the
 * row from both ends: four buttons from the left, Panic from the right, and the clock set against
 * Panic. The frames and the clock are in the bar's coordinates, while buttonLook draws from 0, 0
 * in the button's own square.
 */
#include "ui/transport/TransportBarLayout.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/text/Format.hpp"

#include <cmath>

namespace cadenzio {

std::string TransportBarLayout::clockText(const TransportSnapshot& snapshot) {
    // A comparison with NaN is false, so this order of the test sends it to 1 as well and keeps
    // the division below from meeting zero.
    const double rate = snapshot.sampleRate > 1 ? snapshot.sampleRate : 1;
    const double seconds = static_cast<double>(snapshot.samplePosition) / rate;
    const std::int64_t whole = saturatedInt64(seconds);
    // Position 2999999 at rate 48000 is 62.49998 s: whole is 62, the milliseconds are 499 and the
    // text is 01:02.499.
    const std::int64_t milliseconds = saturatedInt64((seconds - std::floor(seconds)) * 1000);
    return format("%02d:%02d.%03d", {whole / 60, whole % 60, milliseconds});
}

DrawFont TransportBarLayout::clockFont() { return {13, DrawFont::Weight::regular, DrawFont::Design::monospaced}; }

DrawList TransportBarLayout::buttonLook(const Button& button, const DesignTokens& tokens) {
    const RgbaColor color = button.isDestructive ? tokens.danger() : tokens.accent();
    // (36 - 16) / 2 leaves 10 on each side of the symbol.
    const double offset = (buttonSize - symbolSize) / 2;
    return {DrawFill{{0, 0, buttonSize, buttonSize},
                     color.fadedTo(button.isDestructive ? destructiveFillOpacity : buttonFillOpacity),
                     buttonSize / 2},
            DrawSymbol{button.symbol, {offset, offset, symbolSize, symbolSize}, color}};
}

TransportBarLayout TransportBarLayout::make(DrawSize size, const TransportSnapshot& snapshot,
                                            const DesignTokens& tokens, TextMetrics& metrics) {
    TransportBarLayout bar;
    bar.items_.push_back(DrawFill{{0, 0, size.width, size.height}, tokens.surfaceElevated(), cornerRadius});
    const double buttonTop = (size.height - buttonSize) / 2;
    // The four leading buttons, then a flexible space, the clock and Panic.
    double x = inset;
    // The left edges come out at 12, 60, 108 and 156.
    for (int i = 0; i < 4; ++i) {
        bar.buttonFrames_[static_cast<std::size_t>(i)] = {x, buttonTop, buttonSize, buttonSize};
        x += buttonSize + spacing;
    }
    // In a bar 600 wide Panic starts at 552, and a clock 80 wide starts at 552 - 12 - 80 = 460.
    // Nothing here stops the clock from reaching the leading buttons in a narrow bar.
    const double panicX = size.width - inset - buttonSize;
    bar.buttonFrames_[4] = {panicX, buttonTop, buttonSize, buttonSize};
    const std::string clock = clockText(snapshot);
    const DrawFont font = clockFont();
    const TextMetrics::Line line = metrics.line(font);
    const double clockWidth = metrics.width(clock, font);
    bar.clock_ = {panicX - spacing - clockWidth, (size.height - line.height()) / 2, clockWidth, line.height()};
    bar.items_.push_back(DrawText{{bar.clock_.x, bar.clock_.y + line.ascent}, clock, font, tokens.textSecondary()});
    return bar;
}

} // namespace cadenzio
