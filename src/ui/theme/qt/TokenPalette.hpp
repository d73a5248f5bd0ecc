// The Qt palette of the standard widgets a view embeds (buttons, fields, pop-up
// menus, scroll bars), built from the design tokens so that they follow the theme.
#pragma once

#include "ui/theme/DesignTokens.hpp"

#include <QPalette>

class QWidget;

namespace cadenzio {

QPalette tokenPalette(const DesignTokens& tokens);
/// Gives the widget and its children the palette of the tokens.
void applyTokenPalette(QWidget& widget, const DesignTokens& tokens);

} // namespace cadenzio
