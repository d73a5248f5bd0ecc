/*
 * Draws one line of text that is cut with an ellipsis when the widget is too narrow. The setters
 * skip equal values and otherwise ask for a repaint; the size hints and the painting use the same
 * font, so they measure the same text.
 */
#include "ui/tracks/qt/TrackElidedLabel.hpp"

#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QPainter>

#include <cmath>

namespace cadenzio {

TrackElidedLabel::TrackElidedLabel(QWidget* parent) : QWidget(parent) {
    // Mouse events pass through to what lies beneath the label.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TrackElidedLabel::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    updateGeometry();
    update();
}

void TrackElidedLabel::setFont(const DrawFont& font) {
    if (font == font_) return;
    font_ = font;
    updateGeometry();
    update();
}

void TrackElidedLabel::setColor(const RgbaColor& color) {
    if (color == color_) return;
    color_ = color;
    // Colour does not affect the size, so no updateGeometry is needed.
    update();
}

QString TrackElidedLabel::shownText() const {
    return QFontMetricsF(toQFont(font_)).elidedText(QString::fromStdString(text_), Qt::ElideRight, width());
}

QSize TrackElidedLabel::sizeHint() const {
    const QFontMetricsF metrics(toQFont(font_));
    // Rounded up, since a width of 40.2 cut to 40 would elide text that should fit.
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(QString::fromStdString(text_)))),
            static_cast<int>(std::ceil(metrics.height()))};
}

// Zero width lets a layout squeeze the label.
QSize TrackElidedLabel::minimumSizeHint() const { return {0, sizeHint().height()}; }

void TrackElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(toQFont(font_));
    painter.setPen(toQColor(color_));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

} // namespace cadenzio
