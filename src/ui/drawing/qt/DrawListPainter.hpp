// Paints a list of draw items into a painter, in the painter's coordinates.
#pragma once

#include "ui/drawing/DrawItem.hpp"

class QPainter;

namespace cadenzio {

void paintDrawList(QPainter& painter, const DrawList& list);
void paintDrawItem(QPainter& painter, const DrawItem& item);

} // namespace cadenzio
