// The Qt palette of a small panel (a popover's content) in the colours of the
// theme: raised surface, primary and secondary text, accent selection, so that
// standard widgets inside it (text fields, buttons, labels) follow the tokens.
#pragma once

#include "ui/theme/DesignTokens.hpp"

#include <QPalette>

namespace cadenzio {

QPalette panelPalette(const DesignTokens& tokens);

} // namespace cadenzio
