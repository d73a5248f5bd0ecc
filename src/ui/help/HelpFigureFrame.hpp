// A figure block of a help topic as shown: the drawing of the figure, centred in
// the width, with its legend below, in a rounded frame on the window background.
// Everything is computed for one width; the height follows from it.
#pragma once

#include "core/help/HelpFigure.hpp"
#include "ui/help/FigureDrawing.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <string>

namespace cadenzio {

struct HelpFigureFrame {
    static constexpr double padding = 12;
    static constexpr double spacing = 10;
    static constexpr double cornerRadius = 12;

    /// The drawing of the figure alone, `width` wide.
    static FigureDrawing drawing(HelpFigure figure, double width, const DesignTokens& tokens,
                                 const FigureTextMeasure& measure);

    /// The whole frame, `width` wide: background, border, drawing and legend.
    static FigureDrawing draw(HelpFigure figure, double width, const DesignTokens& tokens,
                              const FigureTextMeasure& measure);

    /// Where the drawing starts inside the frame.
    static constexpr DrawPoint drawingOrigin() { return {padding, padding}; }

    /// The frame's one accessible label: the texts of the drawing and its legend,
    /// in drawing order, joined by commas.
    static std::string accessibleLabel(const FigureDrawing& frame);
};

} // namespace cadenzio
