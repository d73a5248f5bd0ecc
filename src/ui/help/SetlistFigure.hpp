// The setlist drawing of the help: four song tiles side by side – the one playing
// now, the one that plays next, one chosen with its pin and an ordinary one –
// each with its number, a state mark and the song's name. Badges 1 to 4 sit on
// the tiles. The tiles share the width equally and are at least 54 pt high.
#pragma once

#include "ui/help/FigureDrawing.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <array>
#include <cstdint>

namespace cadenzio {

struct SetlistFigure {
    static constexpr double spacing = 8;
    static constexpr double padding = 8;
    static constexpr double minimumTileHeight = 54;
    static constexpr double cornerRadius = 8;

    enum class TileState : std::uint8_t { playing, next, pinned, normal };

    struct Tile {
        int number;
        const char* name;
        TileState state;
    };
    static constexpr std::array<Tile, 4> tiles{Tile{1, "Intro", TileState::playing}, Tile{2, "Verse", TileState::next},
                                               Tile{3, "Chorus", TileState::pinned},
                                               Tile{4, "Outro", TileState::normal}};

    struct Layout {
        std::array<DrawRect, 4> tiles;
        std::array<DrawRect, 4> numbers;
        std::array<DrawRect, 4> marks;
        std::array<DrawRect, 4> names;
        std::array<DrawRect, 4> badges;
    };

    static Layout layout(double width, const FigureTextMeasure& measure);
    static FigureDrawing draw(double width, const DesignTokens& tokens, const FigureTextMeasure& measure);

    /// The fill, border colour and border width of a tile in a state.
    struct TileStyle {
        RgbaColor fill;
        RgbaColor border;
        double borderWidth;
    };
    static TileStyle tileStyle(TileState state, const DesignTokens& tokens);
};

} // namespace cadenzio
