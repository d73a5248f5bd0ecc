/*
 * Draws a ring of spokes from a single step counter, which a timer moves on while the widget is
 * shown; a tick changes the counter and asks for a repaint, and paintEvent derives the strengths
 * from it.
 */
#include "app/window/qt/ActivitySpinner.hpp"

#include "ui/theme/qt/QtColor.hpp"

#include <QPainter>
#include <QTimerEvent>

#include <cmath>
#include <numbers>

namespace cadenzio {

namespace {
// With 8 spokes, one turn takes 0.8 seconds.
constexpr int kStepMilliseconds = 100;
} // namespace

ActivitySpinner::ActivitySpinner(int size, QWidget* parent) : QWidget(parent) { setFixedSize(size, size); }

void ActivitySpinner::setColor(const RgbaColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

void ActivitySpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = width() / 2.0;
    const QPointF centre(radius, radius);
    QPen pen;
    pen.setWidthF(std::max(1.0, width() / 8.0));
    pen.setCapStyle(Qt::RoundCap);
    for (int spoke = 0; spoke < spokeCount; ++spoke) {
        // The spoke of the current step is the strongest; the ones behind it fade.
        const int age = (step_ - spoke + spokeCount) % spokeCount;
        QColor color = toQColor(color_);
        // Scales the colour's own alpha: age 0 keeps all of it, age 7 of 8 keeps 1 - 0.8 * 7 / 8 =
        // 0.3, so the oldest spoke stays visible.
        color.setAlphaF(static_cast<float>(color.alphaF() * (1.0 - 0.8 * age / spokeCount)));
        pen.setColor(color);
        painter.setPen(pen);
        const double angle = 2 * std::numbers::pi * spoke / spokeCount;
        // Spoke 0 points up and later ones follow clockwise, as y grows downwards.
        const QPointF direction(std::sin(angle), -std::cos(angle));
        // Ends half a pen width early, so that the round cap stays inside the widget.
        painter.drawLine(centre + direction * radius * 0.45, centre + direction * (radius - pen.widthF() / 2));
    }
}

void ActivitySpinner::showEvent(QShowEvent*) { timer_.start(kStepMilliseconds, this); }

// The step is kept, so a spinner shown again goes on where it stopped.
void ActivitySpinner::hideEvent(QHideEvent*) { timer_.stop(); }

void ActivitySpinner::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timer_.timerId()) return QWidget::timerEvent(event);
    step_ = (step_ + 1) % spokeCount;
    update();
}

} // namespace cadenzio
