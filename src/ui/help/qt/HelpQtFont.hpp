// The Qt font of a help font: the system's sans-serif (or its monospaced family)
// at the size in logical pixels, in the nearest weight the family has.
#pragma once

#include "ui/help/FigureDrawing.hpp"
#include "ui/help/HelpFont.hpp"

#include <QFont>

namespace cadenzio {

QFont toQFont(const HelpFont& font);

/// Measures one line of text as the figure painter draws it.
FigureTextMeasure qtFigureTextMeasure();

} // namespace cadenzio
