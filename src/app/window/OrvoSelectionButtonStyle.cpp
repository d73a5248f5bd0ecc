/*
 * Chooses a button's colours from its kind and the theme, and its opacity from its state.
 */
#include "app/window/OrvoSelectionButtonStyle.hpp"

namespace cadenzio {

RgbaColor OrvoSelectionButtonStyle::fill(const DesignTokens& tokens) const {
    switch (kind) {
    case Kind::normal: return tokens.surfaceElevated();
    case Kind::danger: return tokens.danger();
    case Kind::accent: return tokens.accent();
    }
    // Reached only by a value outside the enumerators.
    return tokens.surfaceElevated();
}

RgbaColor OrvoSelectionButtonStyle::textColor(const DesignTokens& tokens) const {
    return kind == Kind::normal && tokens.theme() == AppTheme::light ? tokens.textPrimary() : tokens.textOnAccent();
}

double OrvoSelectionButtonStyle::opacity(bool isEnabled, bool isPressed) {
    // Disabled wins over pressed, giving 0.35 and not 0.7.
    if (!isEnabled) return disabledOpacity;
    return isPressed ? pressedOpacity : 1;
}

} // namespace cadenzio
