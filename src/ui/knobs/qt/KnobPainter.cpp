/*
 * Draws a knob from back to front: face, rim, tick, pointer, centre dot. Tick and pointer share
 * paintCapsule, which turns the painter about the knob's centre and then draws an upright capsule.
 * Both functions save and restore the painter, so the caller's pen, brush and transform survive.
 */
#include "ui/knobs/qt/KnobPainter.hpp"

#include "ui/theme/qt/QtColor.hpp"

namespace cadenzio {
namespace {

/// A vertical capsule of the width and length whose centre lies `up` above the knob's centre, turned by `angle`.
void paintCapsule(QPainter& painter, double centre, double width, double length, double up, double angle,
                  const RgbaColor& colour) {
    painter.save();
    painter.translate(centre, centre);
    painter.rotate(angle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(colour));
    // Up is negative y. The pointer of a 22 knob is 7.48 long and centred 4.4 up, so it runs from
    // -8.14 to -0.66.
    const QRectF capsule(-width / 2, -up - length / 2, width, length);
    painter.drawRoundedRect(capsule, width / 2, width / 2);
    painter.restore();
}

} // namespace

void paintKnob(QPainter& painter, const KnobLook& look) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double size = look.size;
    const double centre = size / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(look.face));
    painter.drawEllipse(QRectF(0, 0, size, size));
    QPen rim(toQColor(look.rim), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    rim.setMiterLimit(10);
    painter.setPen(rim);
    painter.setBrush(Qt::NoBrush);
    // Inset by half the pen's width, which keeps the rim inside the square.
    painter.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    // At size 22 the tick spans 11.5 to 14.5 from the centre, outside the rim; turned to 45° it
    // still fits in the square's corner.
    if (look.tickAngle) paintCapsule(painter, centre, 1, 3, size / 2 + 2, *look.tickAngle, look.tick);
    paintCapsule(painter, centre, 2, 0.34 * size, 0.2 * size, look.pointerAngle, look.pointer);
    if (look.centreDot) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(*look.centreDot));
        painter.drawEllipse(QRectF(centre - 1.5, centre - 1.5, 3, 3));
    }
    painter.restore();
}

} // namespace cadenzio
