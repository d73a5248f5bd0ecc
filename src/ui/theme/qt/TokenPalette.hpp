// The Qt palette of the standard widgets a view embeds (buttons, fields, pop-up
// menus, scroll bars), built from the design tokens so that they follow the theme,
// and the one colour a label's text takes.
#pragma once

#include "ui/theme/DesignTokens.hpp"
#include "ui/theme/RgbaColor.hpp"

#include <QPalette>

class QWidget;

namespace cadenzio {

QPalette tokenPalette(const DesignTokens& tokens);
/// Gives the widget and its children the palette of the tokens.
void applyTokenPalette(QWidget& widget, const DesignTokens& tokens);
/// Gives the widget's text (a label's, say) the colour; the rest of its palette stays.
void setTextColor(QWidget& widget, const RgbaColor& color);

} // namespace cadenzio
