/*
 * Draws a vertical track, fill and thumb for value_ and turns left-button presses and drags into
 * values for the host. A press sets dragging_ and reports; moves report until the left button is
 * released. Reporting leaves value_ alone: the picture changes when the host answers with
 * setValue, which asks for a repaint.
 */
#include "ui/transport/qt/VerticalLevelSlider.hpp"

#include "ui/drawing/qt/DrawListPainter.hpp"
#include "ui/transport/VerticalLevelSliderGeometry.hpp"

#include <QMouseEvent>
#include <QPainter>

namespace cadenzio {

VerticalLevelSlider::VerticalLevelSlider(double value, std::function<void(double)> onChange, double thumbHeight,
                                         QWidget* parent)
    : QWidget(parent), value_(value), onChange_(std::move(onChange)), thumbHeight_(thumbHeight) {}

void VerticalLevelSlider::setValue(double value) {
    // An unchanged value needs no repaint, so a host may pass back every reported value.
    if (value == value_) return;
    value_ = value;
    update();
}

void VerticalLevelSlider::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    update();
}

void VerticalLevelSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Built anew from the current size, as in report, so drawing and pointer agree after a resize
    // without a cached geometry.
    const VerticalLevelSliderGeometry geometry({double(width()), double(height())}, thumbHeight_);
    using G = VerticalLevelSliderGeometry;
    paintDrawList(painter, {DrawFill{geometry.track(), tokens_.meterTrough(), G::trackCornerRadius},
                            DrawFill{geometry.fill(value_), tokens_.accent(), G::trackCornerRadius},
                            DrawFill{geometry.thumb(value_), tokens_.textPrimary(), G::thumbCornerRadius},
                            DrawStroke{geometry.thumb(value_), tokens_.borderStrong(), G::thumbCornerRadius, 1}});
}

void VerticalLevelSlider::report(double y) {
    const VerticalLevelSliderGeometry geometry({double(width()), double(height())}, thumbHeight_);
    if (onChange_) onChange_(geometry.valueAt(y));
}

void VerticalLevelSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // Left to the parent widget, as Qt passes ignored mouse events on.
        event->ignore();
        return;
    }
    dragging_ = true;
    report(event->position().y());
}

void VerticalLevelSlider::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) report(event->position().y());
}

void VerticalLevelSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging_ = false;
}

} // namespace cadenzio
