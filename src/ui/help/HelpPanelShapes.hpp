// The small fixed shapes of the help panel, as drawings: the accent square with a
// topic's symbol (on its card and on its page), the numbered circle of a step,
// the tile of a symbol-table row, the key cap of a key-table row, the close
// button and plain symbols such as the chevrons. Symbols on the accent are white.
#pragma once

#include "ui/help/FigureDrawing.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <string>

namespace cadenzio {

struct HelpPanelShapes {
    /// A topic's symbol on its card: 17 pt in a 38 pt square with corners of 10.
    static FigureDrawing cardSymbol(const std::string& symbol, const DesignTokens& tokens);
    /// A topic's symbol on its page: 20 pt in a 46 pt square with corners of 12.
    static FigureDrawing pageSymbol(const std::string& symbol, const DesignTokens& tokens);
    /// The number of a step, from 1, in a 22 pt accent circle.
    static FigureDrawing stepNumber(int number, const DesignTokens& tokens);
    /// The symbol of a symbol-table row: 15 pt in a 36 pt tile with corners of 8.
    static FigureDrawing symbolTile(const std::string& symbol, const DesignTokens& tokens);
    /// The keys of a key-table row as stored, on a cap at least 52 pt wide.
    static FigureDrawing keyCap(const std::string& keys, const DesignTokens& tokens, const FigureTextMeasure& measure);
    /// The close button: an "xmark" in a 26 pt circle.
    static FigureDrawing closeButton(const DesignTokens& tokens);
    /// A symbol alone in a square of its size.
    static FigureDrawing symbol(const std::string& name, double size, const RgbaColor& color);

    static constexpr double keyCapMinimumWidth = 52;
};

} // namespace cadenzio
