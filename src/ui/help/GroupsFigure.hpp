// The groups drawing of the help: three output-group channel strips side by side
// ("Band", "Click", "Keys"), each with its name, a fader with its green level and
// knob, the mute and layout boxes and the translated output caption. Only the
// first strip carries badges: 1 the fader, 2 mute, 3 the output, 4 the layout.
#pragma once

#include "ui/help/FigureDrawing.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <array>
#include <string>

namespace cadenzio {

struct GroupsFigure {
    static constexpr double stripSpacing = 8;
    static constexpr double columnSpacing = 6;
    static constexpr double verticalPadding = 10;
    static constexpr double faderFrameHeight = 78;
    static constexpr double faderTrackHeight = 70;
    static constexpr double knobDiameter = 18;

    struct Strip {
        const char* name;
        const char* output;
        double level;
        bool stereo;
    };
    static constexpr std::array<Strip, 3> strips{Strip{"Band", "1\u20132", 0.7, true}, Strip{"Click", "3", 0.45, false},
                                                 Strip{"Keys", "5\u20136", 0.6, true}};

    struct StripLayout {
        DrawRect background;
        DrawRect name;
        DrawRect fader;
        DrawRect track;
        DrawRect level;
        DrawRect knob;
        DrawRect mute;
        DrawRect layoutBox;
        DrawRect caption;
    };
    struct Layout {
        std::array<StripLayout, 3> strips;
        /// On the first strip: fader, mute, output caption, layout box.
        std::array<DrawRect, 4> badges;
    };

    /// "Out %@" with the output text, in the interface language.
    static std::string outputCaption(const Strip& strip);

    static Layout layout(double width, const FigureTextMeasure& measure);
    static FigureDrawing draw(double width, const DesignTokens& tokens, const FigureTextMeasure& measure);
};

} // namespace cadenzio
