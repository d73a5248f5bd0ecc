/*
 * Paints its stored draw list, dimmed through the painter's opacity while held down; replacing the
 * list schedules a repaint.
 */
#include "ui/drawing/qt/DrawListButton.hpp"

#include "ui/drawing/qt/DrawListPainter.hpp"

#include <QPainter>

namespace cadenzio {

DrawListButton::DrawListButton(QWidget* parent) : QAbstractButton(parent) {}

void DrawListButton::setLook(DrawList items) {
    look_ = std::move(items);
    update();
}

void DrawListButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (isDown()) painter.setOpacity(pressedOpacity);
    paintDrawList(painter, look_);
}

} // namespace cadenzio
