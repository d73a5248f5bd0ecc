// Draws the symbols of a lane row's buttons (play, speaker, check mark in a
// circle, empty circle, eye, struck-out eye) in one colour, centred in a square
// of the symbol's point size. The check mark of the filled circle is drawn in
// `innerColor`.
#pragma once

#include "ui/lanes/OrvoLaneHeaderLook.hpp"

#include <QColor>
#include <QPointF>

class QPainter;

namespace cadenzio {

void paintLaneSymbol(QPainter& painter, LaneSymbol symbol, QPointF centre, double pointSize, const QColor& color,
                     const QColor& innerColor);

} // namespace cadenzio
