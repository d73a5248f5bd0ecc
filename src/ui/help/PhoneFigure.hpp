// The phone drawing of the help: a phone showing a song, its time and playback
// buttons, linked over Wi-Fi to the main computer. Badges 1 to 3 mark the phone,
// the link and the computer. The row is centred in the width it is given.
#pragma once

#include "ui/help/FigureDrawing.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <array>

namespace cadenzio {

struct PhoneFigure {
    static constexpr double spacing = 14;
    static constexpr double phoneWidth = 86;
    static constexpr double phonePadding = 22;
    static constexpr double phoneCornerRadius = 14;
    static constexpr double computerSymbolSize = 54;

    struct Layout {
        DrawRect phone;
        DrawRect songName;
        DrawRect songTime;
        /// Previous, the play circle and next.
        std::array<DrawRect, 3> controls;
        DrawRect link;
        DrawRect wifi;
        DrawRect arrows;
        DrawRect computer;
        DrawRect computerSymbol;
        DrawRect computerName;
        std::array<DrawRect, 3> badges;
        double height = 0;
    };

    static Layout layout(double width, const FigureTextMeasure& measure);
    static FigureDrawing draw(double width, const DesignTokens& tokens, const FigureTextMeasure& measure);
};

} // namespace cadenzio
