// Turns the views' token colours into Qt colours for painting.
#pragma once

#include "ui/theme/RgbaColor.hpp"

#include <QColor>

namespace cadenzio {

QColor toQColor(const RgbaColor& color);

} // namespace cadenzio
