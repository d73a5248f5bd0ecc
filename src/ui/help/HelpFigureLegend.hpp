// The legend of each drawn help figure: what the numbered badges of the drawing
// point at, in badge order, in the interface language of the moment.
#pragma once

#include "core/help/HelpFigure.hpp"
#include "ui/help/FigureDrawing.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <string>
#include <vector>

namespace cadenzio {

struct HelpFigureLegend {
    static constexpr double rowSpacing = 4;
    static constexpr double badgeSpacing = 8;

    /// The legend texts of the figure, translated anew at each call.
    static std::vector<std::string> items(HelpFigure figure);

    /// One row per item, each the badge with its position counted from 1 and the
    /// text in the caption style, starting at the leading edge.
    static FigureDrawing draw(const std::vector<std::string>& items, const DesignTokens& tokens,
                              const FigureTextMeasure& measure);
};

} // namespace cadenzio
