/*
 * Notes the position at each single press, so that the double-click handler, which Qt calls in
 * place of a second press, can return to where the thumb stood before the first click.
 */
#include "ui/faders/qt/VerticalSystemSlider.hpp"

#include <QMouseEvent>

#include <cmath>

namespace cadenzio {

VerticalSystemSlider::VerticalSystemSlider(QWidget* parent) : SystemSlider(Qt::Vertical, parent) {}

void VerticalSystemSlider::setValueFromCaller(double position) {
    if (std::fabs(this->position() - position) > 0.0005) setPosition(position);
}

void VerticalSystemSlider::mousePressEvent(QMouseEvent* event) {
    valueBeforeFirstClick_ = position();
    SystemSlider::mousePressEvent(event);
}

void VerticalSystemSlider::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Uses `setValue` rather than `setPosition` so that the restored position is reported and the
    // caller drops the jump too.
    if (valueBeforeFirstClick_ && std::fabs(*valueBeforeFirstClick_ - position()) > 0.0005)
        setValue(static_cast<int>(std::lround(*valueBeforeFirstClick_ * resolution)));
    onDoubleClick_();
}

} // namespace cadenzio
