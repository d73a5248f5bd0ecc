// The show edition's transport bar as drawn: a rounded panel with the circular
// Play, Pause, Stop and Cue Next buttons at its leading end, and the clock of
// the transport position and the Panic button at its trailing end. Every button
// is always shown and enabled; the bar reads nothing of the snapshot but the
// position and its sample rate.
#pragma once

#include "core/transport/TransportSnapshot.hpp"
#include "ui/drawing/DrawItem.hpp"
#include "ui/drawing/TextMetrics.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <array>
#include <string>
#include <string_view>

namespace cadenzio {

class TransportBarLayout {
public:
    static constexpr double inset = 12;
    static constexpr double spacing = 12;
    static constexpr double buttonSize = 36;
    static constexpr double symbolSize = 16;
    static constexpr double cornerRadius = 10;
    static constexpr double buttonFillOpacity = 0.18;
    static constexpr double destructiveFillOpacity = 0.2;
    /// The bar's natural height: a button and the inset above and below it.
    static constexpr double height = buttonSize + 2 * inset;

    enum class Action { play, pause, stop, cueNext, panic };

    struct Button {
        Action action;
        /// The untranslated title: the button's label, accessibility name and tooltip.
        std::string_view title;
        DrawSymbol::Kind symbol;
        bool isDestructive;
    };

    /// The five buttons in the order of the bar.
    static constexpr std::array<Button, 5> buttons{{
        {Action::play, "Play", DrawSymbol::Kind::play, false},
        {Action::pause, "Pause", DrawSymbol::Kind::pause, false},
        {Action::stop, "Stop", DrawSymbol::Kind::stop, false},
        {Action::cueNext, "Cue Next", DrawSymbol::Kind::forwardEnd, false},
        {Action::panic, "Panic", DrawSymbol::Kind::exclamationOctagon, true},
    }};

    /// "%02d:%02d.%03d" of minutes, seconds and thousandths of the position; the
    /// minutes run on past 59 and the thousandths are cut, not rounded. A sample
    /// rate of 1 or less (or not a number) counts as 1.
    static std::string clockText(const TransportSnapshot& snapshot);
    static DrawFont clockFont();

    /// The look of one button in its 36-pt square: the tinted circle and the symbol.
    static DrawList buttonLook(const Button& button, const DesignTokens& tokens);

    static TransportBarLayout make(DrawSize size, const TransportSnapshot& snapshot, const DesignTokens& tokens,
                                   TextMetrics& metrics);

    /// Frame of the button at position i of `buttons`.
    const DrawRect& buttonFrame(int i) const { return buttonFrames_[static_cast<std::size_t>(i)]; }
    const DrawRect& clock() const { return clock_; }
    /// The panel and the clock.
    const DrawList& items() const { return items_; }

private:
    std::array<DrawRect, 5> buttonFrames_{};
    DrawRect clock_;
    DrawList items_;
};

} // namespace cadenzio
