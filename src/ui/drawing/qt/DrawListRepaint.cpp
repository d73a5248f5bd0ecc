/*
 * Gathers the changed places into one region for a single update request, keeping unknown places
 * (no value) apart from an empty list.
 */
#include "ui/drawing/qt/DrawListRepaint.hpp"

#include <QRegion>
#include <QWidget>

namespace cadenzio {

void repaintChanges(QWidget& widget, const DrawListChanges::Places& places) {
    if (!places) {
        widget.update();
        return;
    }
    QRegion region;
    for (const DrawRect& place : *places)
        region += QRectF(place.x, place.y, place.width, place.height).toAlignedRect().adjusted(-1, -1, 1, 1);
    if (!region.isEmpty()) widget.update(region);
}

} // namespace cadenzio
