/*
 * Paints a rounded track with a knob and turns a left click or Space into a request. Both inputs
 * meet in toggle(), which reports the opposite of isOn_ but leaves isOn_ alone, so the knob moves
 * only once setOn() is called with the new value.
 */
#include "ui/switches/qt/SmallSwitch.hpp"

#include "ui/theme/qt/QtColor.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace cadenzio {

SmallSwitch::SmallSwitch(std::function<void(bool)> onToggle, QWidget* parent)
    : QWidget(parent), onToggle_(std::move(onToggle)) {
    setFixedSize(switchWidth, switchHeight);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

// Does not call onToggle, so the owner can pass a value back from inside its own handler without
// starting a loop.
void SmallSwitch::setOn(bool isOn) {
    if (isOn == isOn_) return;
    isOn_ = isOn;
    update();
}

void SmallSwitch::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    update();
}

void SmallSwitch::toggle() {
    if (isEnabled() && onToggle_) onToggle_(!isOn_);
}

void SmallSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (!isEnabled()) painter.setOpacity(0.5);
    // Inset by half a pixel to keep the 1 px border inside the widget: 26 x 15 gives a track of 25
    // x 14, a radius of 7 and a knob of 11.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = track.height() / 2;
    painter.setPen(QPen(toQColor(tokens_.borderStrong()), 1));
    painter.setBrush(toQColor(isOn_ ? tokens_.accent() : tokens_.textSecondary().fadedTo(0.3)));
    painter.drawRoundedRect(track, radius, radius);
    const double knob = track.height() - 3;
    // On: 25.5 - 1.5 - 11 = 13; off: 0.5 + 1.5 = 2.
    const double x = isOn_ ? track.right() - 1.5 - knob : track.left() + 1.5;
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(tokens_.textOnAccent()));
    painter.drawEllipse(QRectF(x, track.top() + 1.5, knob, knob));
}

void SmallSwitch::mouseReleaseEvent(QMouseEvent* event) {
    // The release decides, so dragging off the switch before letting go changes nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) toggle();
}

void SmallSwitch::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        toggle();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SmallSwitch::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) update();
}

} // namespace cadenzio
