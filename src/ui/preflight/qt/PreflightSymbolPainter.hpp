// Draws the symbols of the pre-show check panel as filled outlines in one colour,
// so that they scale to any size and tint like text. The marks inside the filled
// shapes (a check, a cross, an exclamation mark) are cut out of them.
#pragma once

#include "ui/preflight/PreflightSymbol.hpp"

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace cadenzio {

/// The symbol's outline fitted into the square centred in `box`.
QPainterPath preflightSymbolPath(PreflightSymbol symbol, const QRectF& box);

/// Fills the symbol's outline with the colour.
void paintPreflightSymbol(QPainter& painter, PreflightSymbol symbol, const QRectF& box, const QColor& color);

} // namespace cadenzio
