// The one way level meters are drawn: the trough and the LED segments of
// LEDMeterLayout, painted straight into a QPainter (no widget per segment).
#pragma once

#include "ui/meters/LEDMeterLayout.hpp"

#include <QPainter>
#include <QRectF>

namespace cadenzio::LEDMeterPainter {

/// Paints one meter showing `level` (a meter position) into `rect`; nothing for an empty rectangle.
void draw(QPainter& painter, const QRectF& rect, double level, const LEDMeterColors& colors);

} // namespace cadenzio::LEDMeterPainter
