// Draws a video lane's thumbnail frames (VideoFilmstripLayout) into a painter
// whose origin is the strip's top-left corner: each frame scaled to fill its
// cell and cut to it; a dimmed strip is laid down faded and greyed as a whole.
#pragma once

#include "ui/geometry/ViewGeometry.hpp"

#include <QImage>

#include <vector>

class QPainter;

namespace cadenzio {

void paintVideoFilmstrip(QPainter& painter, const std::vector<QImage>& frames, ViewSize size, bool dimmed);

} // namespace cadenzio
