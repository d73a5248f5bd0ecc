// Paints the items of a lane's waveform area into a painter whose origin is the
// area's top-left corner, in the order given.
#pragma once

#include "ui/lanes/LaneDrawing.hpp"

#include <span>

class QPainter;

namespace cadenzio {

void paintLaneDrawList(QPainter& painter, std::span<const LaneDrawItem> items);
void paintLaneFill(QPainter& painter, const LaneFill& fill);

} // namespace cadenzio
