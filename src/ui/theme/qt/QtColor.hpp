// Turns the views' token colours into Qt colours for painting.
#pragma once

#include "ui/theme/RgbaColor.hpp"

#include <QColor>

namespace cadenzio {

QColor toQColor(const RgbaColor& color);
/// A Qt colour (a palette's, say) as the views name colours.
RgbaColor toRgbaColor(const QColor& color);

} // namespace cadenzio
