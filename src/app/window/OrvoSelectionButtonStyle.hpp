// The look of the selection bar's buttons: a rounded shape of the kind's colour
// behind a one-line semibold title, dimmed while disabled and while pressed.
#pragma once

#include "ui/theme/DesignTokens.hpp"

namespace cadenzio {

struct OrvoSelectionButtonStyle {
    enum class Kind { normal, danger, accent };

    static constexpr double fontSize = 13;
    static constexpr int horizontalPadding = 14;
    static constexpr int minimumHeight = 26;
    static constexpr double cornerRadius = 7;
    static constexpr double disabledOpacity = 0.35;
    static constexpr double pressedOpacity = 0.7;

    Kind kind = Kind::normal;

    /// Raised surface, danger or accent.
    RgbaColor fill(const DesignTokens& tokens) const;
    /// Dark on the light theme's raised surface, white on everything else.
    RgbaColor textColor(const DesignTokens& tokens) const;
    /// Of the whole button.
    static double opacity(bool isEnabled, bool isPressed);

    friend bool operator==(const OrvoSelectionButtonStyle&, const OrvoSelectionButtonStyle&) = default;
};

} // namespace cadenzio
