// Asks a widget to repaint where its draw list changed (DrawListChanges).
#pragma once

#include "ui/drawing/DrawListChanges.hpp"

class QWidget;

namespace cadenzio {

/// Every place widened to whole pixels and by a pixel more for smoothed edges;
/// nothing for no places; the whole widget when the places are not known.
void repaintChanges(QWidget& widget, const DrawListChanges::Places& places);

} // namespace cadenzio
