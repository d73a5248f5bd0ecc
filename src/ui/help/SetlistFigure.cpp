/*
 * Lays out and draws a row of four equal tiles from a constant table of sample songs. The layout
 * measures every number, mark and name first, because the tallest tile sets the height of all, and
 * only then places the rectangles. Drawing walks the same table and picks colours by tile state.
 * Both steps ask one helper which mark a state has, so the space reserved for a mark and the mark
 * that is drawn agree.
 */
#include "ui/help/SetlistFigure.hpp"

#include "core/localization/Localization.hpp"
#include "ui/drawing/DrawItem.hpp"
#include "ui/help/FigureBadge.hpp"

#include <algorithm>
#include <string>

namespace cadenzio {
namespace {

const DrawFont numberFont{10, DrawFont::Weight::bold, DrawFont::Design::monospaced};
const DrawFont nameFont{12, DrawFont::Weight::semibold};
const DrawFont nextFont{9, DrawFont::Weight::semibold};

/// The mark at the trailing end of a tile's top line: a symbol of a size, or the
/// word "next".
struct Mark {
    // Null stands for the word "next", which is drawn as text instead of a symbol.
    const char* symbol;
    double size;
};

Mark markOf(SetlistFigure::TileState state) {
    switch (state) {
    case SetlistFigure::TileState::playing: return {"play.fill", 9};
    case SetlistFigure::TileState::next: return {nullptr, 9};
    case SetlistFigure::TileState::pinned: return {"pin.fill", 10};
    case SetlistFigure::TileState::normal: return {"pin", 10};
    }
    // Reached only by a value outside the enumeration; the switch has no default.
    return {nullptr, 0};
}

DrawSize markSize(SetlistFigure::TileState state, const FigureTextMeasure& measure) {
    const Mark mark = markOf(state);
    if (mark.symbol) return {mark.size, mark.size};
    // The word is localized, so its width changes with the language and has to be measured with
    // the font that drawing uses.
    return measure(L("next"), nextFont);
}

} // namespace

SetlistFigure::TileStyle SetlistFigure::tileStyle(TileState state, const DesignTokens& tokens) {
    switch (state) {
    case TileState::playing: return {tokens.currentTileFill(), tokens.accent(), 2};
    case TileState::next:
    case TileState::pinned: return {tokens.surfaceElevated(), tokens.playlistNext().withOpacity(0.7), 1};
    case TileState::normal: return {tokens.surfaceElevated(), tokens.borderSubtle(), 1};
    }
    return {};
}

SetlistFigure::Layout SetlistFigure::layout(double width, const FigureTextMeasure& measure) {
    Layout layout;
    // Three gaps of 8 are taken off before dividing: a width of 424 gives tiles of 100. Below 24
    // the width stays at 0 rather than turning negative.
    const double tileWidth = std::max(0.0, (width - 3 * spacing) / 4);
    double height = minimumTileHeight;
    std::array<DrawSize, 4> numbers{}, marks{}, names{};
    for (std::size_t index = 0; index < tiles.size(); ++index) {
        numbers[index] = measure(std::to_string(tiles[index].number), numberFont);
        marks[index] = markSize(tiles[index].state, measure);
        names[index] = measure(tiles[index].name, nameFont);
        const double topLine = std::max(numbers[index].height, marks[index].height);
        // The larger of number and mark sets the top line. With a top line of 12 and a name 15
        // high the content needs 16 + 12 + 6 + 15 = 49, so the minimum of 54 holds; a name 22 high
        // raises all tiles to 56.
        height = std::max(height, 2 * padding + topLine + 6 + names[index].height);
    }
    for (std::size_t index = 0; index < tiles.size(); ++index) {
        const DrawRect tile{static_cast<double>(index) * (tileWidth + spacing), 0, tileWidth, height};
        const double topLine = std::max(numbers[index].height, marks[index].height);
        const double innerWidth = tileWidth - 2 * padding;
        layout.tiles[index] = tile;
        // Number and mark are each centred in the top line: a number 10 high in a line of 12
        // starts at 8 + 1 = 9.
        layout.numbers[index] = {tile.x + padding, padding + (topLine - numbers[index].height) / 2,
                                 numbers[index].width, numbers[index].height};
        layout.marks[index] = {tile.maxX() - padding - marks[index].width,
                               padding + (topLine - marks[index].height) / 2, marks[index].width, marks[index].height};
        // A long name is cut to the space between the paddings: in a tile of 100 a name measuring
        // 90 gets a rectangle of 84.
        layout.names[index] = {tile.x + padding, padding + topLine + 6, std::min(names[index].width, innerWidth),
                               names[index].height};
        layout.badges[index] = FigureBadge::atTopTrailing(tile, 6, -6);
    }
    return layout;
}

FigureDrawing SetlistFigure::draw(double width, const DesignTokens& tokens, const FigureTextMeasure& measure) {
    const Layout layout = SetlistFigure::layout(width, measure);
    FigureDrawing drawing;
    // Any tile would do here, as all four share the same height.
    drawing.size = {width, layout.tiles[0].height};
    for (std::size_t index = 0; index < tiles.size(); ++index) {
        const Tile& tile = tiles[index];
        const TileStyle style = tileStyle(tile.state, tokens);
        drawing.add(FigureShape{.rect = layout.tiles[index],
                                .cornerRadius = cornerRadius,
                                .fill = style.fill,
                                .border = style.border,
                                .borderWidth = style.borderWidth});
        drawing.add(FigureText{.rect = layout.numbers[index],
                               .text = std::to_string(tile.number),
                               .font = numberFont,
                               .color = tokens.textSecondary()});
        const Mark mark = markOf(tile.state);
        // This branch must follow the same null test as the measuring helper, or the rectangle
        // would be sized for the other kind of mark.
        if (mark.symbol) {
            const RgbaColor color = tile.state == TileState::playing  ? tokens.accent()
                                    : tile.state == TileState::pinned ? tokens.playlistNext()
                                                                      : fadedBy(tokens.textSecondary(), 0.6);
            drawing.add(FigureSymbol{.rect = layout.marks[index], .name = mark.symbol, .color = color});
        } else {
            drawing.add(FigureText{
                .rect = layout.marks[index], .text = L("next"), .font = nextFont, .color = tokens.playlistNext()});
        }
        drawing.add(FigureText{
            .rect = layout.names[index], .text = tile.name, .font = nameFont, .color = tokens.textPrimary()});
    }
    // A separate loop adds the badges after the last tile, so that no neighbouring tile is added
    // over a badge reaching across the gap.
    for (std::size_t index = 0; index < tiles.size(); ++index) {
        FigureBadge::draw(drawing, tiles[index].number, layout.badges[index], tokens);
    }
    return drawing;
}

} // namespace cadenzio
