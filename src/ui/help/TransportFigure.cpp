/*
 * Lays out and draws a sample transport bar in one row. The layout places buttons and song text
 * from the leading end by advancing a running x, then places the meter and total from the trailing
 * end. All blocks are centred on the height of the tallest one. Drawing takes the resulting
 * rectangles as they are, adding each background before what stands on it and the badges last.
 * Button sizes, symbols and accents come from a single table that both steps read by index.
 */
#include "ui/help/TransportFigure.hpp"

#include "ui/drawing/TextStyle.hpp"
#include "ui/help/FigureBadge.hpp"

#include <algorithm>

namespace cadenzio {
namespace {

const DrawFont songNameFont{TextStyle::caption, DrawFont::Weight::semibold};
const DrawFont songTimeFont{22, DrawFont::Weight::semibold, DrawFont::Design::monospaced};
const DrawFont totalFont{12, DrawFont::Weight::semibold, DrawFont::Design::monospaced};

constexpr const char* songName = "Procitáš";
constexpr const char* songTime = "\u22122:37";
constexpr const char* total = "7:28";

constexpr double barWidth = 5;
constexpr double barSpacing = 3;
// Four bars and the three gaps between them: 20 + 9 = 29.
constexpr double meterWidth = 4 * barWidth + 3 * barSpacing;

} // namespace

TransportFigure::Layout TransportFigure::layout(double width, const FigureTextMeasure& measure) {
    Layout layout;
    const DrawSize name = measure(songName, songNameFont);
    const DrawSize time = measure(songTime, songTimeFont);
    const DrawSize totalText = measure(total, totalFont);
    // The extra 16 and 10 are split evenly around the text, so they have to stay twice the offsets
    // of 8 and 5 that place it further down.
    const DrawSize totalBox{totalText.width + 16, totalText.height + 10};
    const double songHeight = name.height + 2 + time.height;

    double rowHeight = std::max({songHeight, meterHeight, totalBox.height});
    // The play button keeps the row at least 40 high, which with the padding makes a bar of 64 or
    // more.
    for (const Button& button : buttons) rowHeight = std::max(rowHeight, button.diameter);
    const double top = padding;
    const auto centred = [&](double x, DrawSize size) {
        return DrawRect{x, top + (rowHeight - size.height) / 2, size.width, size.height};
    };

    double x = padding;
    // The gap goes only between buttons. They start at 12, 46, 94 and 128, the last ends at 154,
    // and the song block begins at 166.
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        if (index > 0) x += buttonSpacing;
        layout.buttons[index] = centred(x, {buttons[index].diameter, buttons[index].diameter});
        x += buttons[index].diameter;
    }
    x += spacing;
    // The block is as wide as the wider text, and both texts start at its left edge.
    const DrawRect song = centred(x, {std::max(name.width, time.width), songHeight});
    layout.songName = {song.x, song.y, name.width, name.height};
    layout.songTime = {song.x, song.y + name.height + 2, time.width, time.height};

    // The flexible space pushes the meter and the total to the trailing end.
    const double trailingWidth = meterWidth + spacing + totalBox.width;
    // With a width of 600 and a total box of 46, the trailing group is 29 + 12 + 46 = 87 wide and
    // starts at 501. In a narrow bar the second value wins: a song ending at 250 keeps the meter
    // at 274 or beyond, so the group may pass the bar's end but does not cover the song.
    const double trailingX = std::max(width - padding - trailingWidth, song.maxX() + 2 * spacing);
    layout.meter = centred(trailingX, {meterWidth, meterHeight});
    for (std::size_t index = 0; index < layout.bars.size(); ++index) {
        // Heights are 10, 15, 20 and 25, all within the meter's 30. Subtracting them from the
        // lower edge makes the bars stand on a common base.
        const double height = 10 + 5 * static_cast<double>(index);
        layout.bars[index] = {layout.meter.x + static_cast<double>(index) * (barWidth + barSpacing),
                              layout.meter.maxY() - height, barWidth, height};
    }
    layout.total = centred(layout.meter.maxX() + spacing, totalBox);
    layout.totalText = {layout.total.x + 8, layout.total.y + 5, totalText.width, totalText.height};
    layout.bar = {0, 0, width, rowHeight + 2 * padding};

    // Previous and next get no badge, so these entries start at button 1; their order gives the
    // numbers 1 to 5.
    layout.badges = {FigureBadge::atTopTrailing(layout.buttons[1], 6, -6),
                     FigureBadge::atTopTrailing(layout.buttons[2], 6, -6),
                     FigureBadge::atTopTrailing(layout.songTime, 14, -4),
                     FigureBadge::atTopTrailing(layout.meter, 8, -8), FigureBadge::atTopTrailing(layout.total, 8, -8)};
    return layout;
}

FigureDrawing TransportFigure::draw(double width, const DesignTokens& tokens, const FigureTextMeasure& measure) {
    const Layout layout = TransportFigure::layout(width, measure);
    FigureDrawing drawing;
    drawing.size = {layout.bar.width, layout.bar.height};
    drawing.add(FigureShape{.rect = layout.bar, .cornerRadius = 10, .fill = tokens.transportBar()});

    for (std::size_t index = 0; index < buttons.size(); ++index) {
        const Button& button = buttons[index];
        const DrawRect& circle = layout.buttons[index];
        drawing.add(FigureShape{.kind = FigureShape::Kind::circle,
                                .rect = circle,
                                .fill = button.accent ? tokens.accent() : tokens.surfaceElevated()});
        // The symbol scales with its button: 16.8 in the play circle of 40 and 10.92 in the
        // others.
        const double symbolSize = 0.42 * button.diameter;
        drawing.add(FigureSymbol{
            .rect = {circle.midX() - symbolSize / 2, circle.midY() - symbolSize / 2, symbolSize, symbolSize},
            .name = button.symbol,
            .color = button.accent ? tokens.textOnAccent() : tokens.textPrimary()});
    }

    drawing.add(
        FigureText{.rect = layout.songName, .text = songName, .font = songNameFont, .color = tokens.textSecondary()});
    drawing.add(
        FigureText{.rect = layout.songTime, .text = songTime, .font = songTimeFont, .color = tokens.textPrimary()});

    for (std::size_t index = 0; index < layout.bars.size(); ++index) {
        // Only the last and tallest bar is yellow.
        drawing.add(FigureShape{.rect = layout.bars[index],
                                .cornerRadius = 1.5,
                                .fill = index == 3 ? tokens.meterYellow() : tokens.meterGreen()});
    }

    drawing.add(FigureShape{.rect = layout.total, .cornerRadius = 6, .fill = tokens.surfaceElevated()});
    drawing.add(FigureText{.rect = layout.totalText, .text = total, .font = totalFont, .color = tokens.textPrimary()});

    for (std::size_t index = 0; index < layout.badges.size(); ++index) {
        FigureBadge::draw(drawing, static_cast<int>(index) + 1, layout.badges[index], tokens);
    }
    return drawing;
}

} // namespace cadenzio
