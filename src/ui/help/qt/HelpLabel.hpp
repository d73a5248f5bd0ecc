// A plain text of the help panel that carries no mark-up (a title, a label), in
// a font and colour, wrapping onto more lines when it is narrow.
#pragma once

#include "ui/drawing/DrawFont.hpp"
#include "ui/theme/RgbaColor.hpp"

#include <string>

class QLabel;
class QWidget;

namespace cadenzio {

QLabel* makeHelpLabel(const std::string& text, const DrawFont& font, const RgbaColor& color, QWidget* parent);

} // namespace cadenzio
