// Draws a timecode lane (band or dashed line, ticks and labels) into a painter
// whose origin is the lane's top-left corner; a dimmed lane is laid down faded
// as a whole.
#pragma once

#include "ui/timeline/TimecodeTimelineLane.hpp"

class QPainter;

namespace cadenzio {

void paintTimecodeTimelineLane(QPainter& painter, const TimecodeTimelineLane& lane);

} // namespace cadenzio
