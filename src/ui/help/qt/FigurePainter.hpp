// Paints the items of a drawn help figure, in order, into a QPainter.
#pragma once

#include "ui/help/FigureDrawing.hpp"

class QPainter;

namespace cadenzio {

void paintFigureDrawing(QPainter& painter, const FigureDrawing& drawing);

} // namespace cadenzio
