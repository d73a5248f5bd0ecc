// Paints the items of a drawn help figure, in order, into a QPainter, and
// measures text as it sets it.
#pragma once

#include "ui/help/FigureDrawing.hpp"

class QPainter;

namespace cadenzio {

void paintFigureDrawing(QPainter& painter, const FigureDrawing& drawing);

/// Measures one line of text as the figure painter draws it.
FigureTextMeasure qtFigureTextMeasure();

} // namespace cadenzio
