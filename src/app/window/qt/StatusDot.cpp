/*
 * Fills a circle across a square of fixed size, and asks for a repaint only when the colour really
 * changes.
 */
#include "app/window/qt/StatusDot.hpp"

#include "ui/theme/qt/QtColor.hpp"

#include <QPainter>

namespace cadenzio {

StatusDot::StatusDot(int diameter, QWidget* parent) : QWidget(parent) { setFixedSize(diameter, diameter); }

void StatusDot::setColor(const RgbaColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

void StatusDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a pen the circle has no outline in a colour of its own.
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(color_));
    painter.drawEllipse(QRectF(rect()));
}

} // namespace cadenzio
