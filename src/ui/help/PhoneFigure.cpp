/*
 * Computes and draws a row of three blocks: a phone, a link column and a computer. The layout step
 * measures the sample texts, takes the tallest block as the figure's height and centres each block
 * vertically in it. The drawing step calls the layout with the same width and measuring function,
 * then turns its rectangles into shapes, texts and symbols. Fonts, texts and symbol sizes at the
 * top of the file are shared by both steps, so a change there moves and redraws the item together.
 */
#include "ui/help/PhoneFigure.hpp"

#include "ui/drawing/TextStyle.hpp"
#include "ui/help/FigureBadge.hpp"

#include <algorithm>

namespace cadenzio {
namespace {

const DrawFont songFont{10, DrawFont::Weight::bold};
const DrawFont timeFont{16, DrawFont::Weight::semibold, DrawFont::Design::monospaced};
const DrawFont computerNameFont{TextStyle::caption, DrawFont::Weight::semibold};
constexpr const char* songName = "Procitáš";
constexpr const char* songTime = "1:05";
constexpr const char* computerName = "Cadenzio Marovenda";

constexpr double skipSymbolSize = 8;
constexpr double playCircle = 24;
constexpr double playSymbolSize = 10;
constexpr double controlSpacing = 5;
constexpr double wifiSize = 15;   // the title 3 text style
constexpr double arrowsSize = 13; // the body text style

} // namespace

PhoneFigure::Layout PhoneFigure::layout(double width, const FigureTextMeasure& measure) {
    Layout layout;
    const DrawSize name = measure(songName, songFont);
    const DrawSize time = measure(songTime, timeFont);
    const DrawSize caption = measure(computerName, computerNameFont);

    // Padding above and below, the two texts and the play circle, with gaps of 6 between them. The
    // fixed part is 44 + 6 + 6 + 24 = 80, so text heights of 12 and 19 give a phone 111 high.
    const double phoneHeight = 2 * phonePadding + name.height + 6 + time.height + 6 + playCircle;
    const double linkWidth = std::max(wifiSize, arrowsSize);
    const double linkHeight = wifiSize + 4 + arrowsSize;
    const double computerWidth = std::max(computerSymbolSize, caption.width);
    const double computerHeight = computerSymbolSize + 6 + caption.height;
    layout.height = std::max({phoneHeight, linkHeight, computerHeight});

    const double rowWidth = phoneWidth + spacing + linkWidth + spacing + computerWidth;
    // With a computer name 100 wide the row takes 86 + 14 + 15 + 14 + 100 = 229, so a width of 400
    // starts it at 85.5. When the width is less than the row, the start stays at 0 and the row
    // runs past the right edge.
    double x = std::max(0.0, (width - rowWidth) / 2);
    // Reads the layout's height by reference, so it may only be called once that height is set
    // above.
    const auto centred = [&layout](double left, double itemWidth, double itemHeight) {
        return DrawRect{left, (layout.height - itemHeight) / 2, itemWidth, itemHeight};
    };

    layout.phone = centred(x, phoneWidth, phoneHeight);
    const double mid = layout.phone.midX();
    double y = layout.phone.y + phonePadding;
    layout.songName = {mid - name.width / 2, y, name.width, name.height};
    y += name.height + 6;
    layout.songTime = {mid - time.width / 2, y, time.width, time.height};
    y += time.height + 6;
    // The controls take 2 * 8 + 24 + 2 * 5 = 50, which leaves 18 free on each side of the 86 wide
    // phone. Relative to the phone's middle, the previous symbol starts at -25, the circle at -12
    // and the next symbol at +17. The small symbols are centred on the circle's height, not
    // aligned with its top.
    const double controlsWidth = 2 * skipSymbolSize + playCircle + 2 * controlSpacing;
    const double controlsX = mid - controlsWidth / 2;
    const double controlsMid = y + playCircle / 2;
    layout.controls = {DrawRect{controlsX, controlsMid - skipSymbolSize / 2, skipSymbolSize, skipSymbolSize},
                       DrawRect{controlsX + skipSymbolSize + controlSpacing, y, playCircle, playCircle},
                       DrawRect{controlsX + skipSymbolSize + 2 * controlSpacing + playCircle,
                                controlsMid - skipSymbolSize / 2, skipSymbolSize, skipSymbolSize}};
    x += phoneWidth + spacing;

    layout.link = centred(x, linkWidth, linkHeight);
    layout.wifi = {layout.link.midX() - wifiSize / 2, layout.link.y, wifiSize, wifiSize};
    layout.arrows = {layout.link.midX() - arrowsSize / 2, layout.link.y + wifiSize + 4, arrowsSize, arrowsSize};
    x += linkWidth + spacing;

    layout.computer = centred(x, computerWidth, computerHeight);
    layout.computerSymbol = {layout.computer.midX() - computerSymbolSize / 2, layout.computer.y, computerSymbolSize,
                             computerSymbolSize};
    layout.computerName = {layout.computer.midX() - caption.width / 2, layout.computerSymbol.maxY() + 6, caption.width,
                           caption.height};

    // The order fixes the numbers, since drawing labels each badge with its index plus one: phone
    // 1, link 2, computer 3.
    layout.badges = {FigureBadge::atTopTrailing(layout.phone, 8, -4), FigureBadge::atTopTrailing(layout.link, 14, -10),
                     FigureBadge::atTopTrailing(layout.computer, 8, -4)};
    return layout;
}

FigureDrawing PhoneFigure::draw(double width, const DesignTokens& tokens, const FigureTextMeasure& measure) {
    const Layout layout = PhoneFigure::layout(width, measure);
    FigureDrawing drawing;
    drawing.size = {width, layout.height};

    drawing.add(FigureShape{.rect = layout.phone,
                            .cornerRadius = phoneCornerRadius,
                            .fill = tokens.surface(),
                            .border = tokens.borderStrong(),
                            .borderWidth = 2});
    drawing.add(FigureText{.rect = layout.songName, .text = songName, .font = songFont, .color = tokens.textPrimary()});
    drawing.add(FigureText{.rect = layout.songTime, .text = songTime, .font = timeFont, .color = tokens.textPrimary()});
    drawing.add(FigureSymbol{.rect = layout.controls[0], .name = "backward.end.fill", .color = tokens.textPrimary()});
    // The circle is added before its symbol, which is centred inside it: 10 in a circle of 24
    // leaves 7 on each side.
    const DrawRect& play = layout.controls[1];
    drawing.add(FigureShape{.kind = FigureShape::Kind::circle, .rect = play, .fill = tokens.accent()});
    drawing.add(FigureSymbol{
        .rect = {play.midX() - playSymbolSize / 2, play.midY() - playSymbolSize / 2, playSymbolSize, playSymbolSize},
        .name = "play.fill",
        .color = tokens.textOnAccent()});
    drawing.add(FigureSymbol{.rect = layout.controls[2], .name = "forward.end.fill", .color = tokens.textPrimary()});

    drawing.add(FigureSymbol{.rect = layout.wifi, .name = "wifi", .color = tokens.accent()});
    drawing.add(FigureSymbol{.rect = layout.arrows, .name = "arrow.left.arrow.right", .color = tokens.textSecondary()});

    drawing.add(FigureSymbol{.rect = layout.computerSymbol, .name = "laptopcomputer", .color = tokens.textPrimary()});
    drawing.add(FigureText{
        .rect = layout.computerName, .text = computerName, .font = computerNameFont, .color = tokens.textSecondary()});

    // Badges come after the whole row, because they lap over the corners of blocks that would
    // otherwise be added after them.
    for (std::size_t index = 0; index < layout.badges.size(); ++index) {
        FigureBadge::draw(drawing, static_cast<int>(index) + 1, layout.badges[index], tokens);
    }
    return drawing;
}

} // namespace cadenzio
