/*
 * Draws a button as one centred symbol and leaves the handling of clicks to QAbstractButton. The
 * setters store what the next paint reads and return early on unchanged values, so repeated calls
 * cause no repaint.
 */
#include "ui/showtimeline/qt/SymbolIconButton.hpp"

#include "ui/help/qt/HelpSymbolPainter.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QPainter>

namespace cadenzio {

SymbolIconButton::SymbolIconButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_NoSystemBackground);
}

void SymbolIconButton::setSymbol(std::string symbol, double pointSize, RgbaColor color) {
    if (symbol == symbol_ && pointSize == pointSize_ && color == color_) return;
    symbol_ = std::move(symbol);
    pointSize_ = pointSize;
    color_ = color;
    update();
}

void SymbolIconButton::setOpacity(double opacity) {
    if (opacity == opacity_) return;
    opacity_ = opacity;
    update();
}

void SymbolIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A held button dims to 70 % of its own opacity, so 0.3 becomes 0.21.
    painter.setOpacity(opacity_ * (isDown() ? 0.7 : 1.0));
    // A 13 pt symbol in a 28 pt wide button starts at 14 - 6.5 = 7.5.
    const QRectF square(QPointF(width() / 2.0 - pointSize_ / 2, height() / 2.0 - pointSize_ / 2),
                        QSizeF(pointSize_, pointSize_));
    HelpSymbolPainter::paint(painter, square, symbol_, toQColor(color_));
}

} // namespace cadenzio
