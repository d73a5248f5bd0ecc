/*
 * Paints a flat square button by hand and leaves clicks, the pressed state and the enabled state
 * to QAbstractButton. The setters and the pointer events only store state and ask for a repaint;
 * paintEvent then combines that state with isDown() and isEnabled() to choose the look.
 */
#include "app/window/qt/ToolbarButton.hpp"

#include "ui/help/qt/HelpSymbolPainter.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QPainter>
#include <QPainterPath>

namespace cadenzio {

ToolbarButton::ToolbarButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

void ToolbarButton::setSymbol(std::string_view symbol) {
    if (symbol == symbol_) return;
    symbol_ = symbol;
    update();
}

void ToolbarButton::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    update();
}

void ToolbarButton::enterEvent(QEnterEvent* event) {
    isHovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ToolbarButton::leaveEvent(QEvent* event) {
    isHovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ToolbarButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isEnabled() && (isDown() || isHovered_)) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
        painter.fillPath(shape, toQColor(tokens_.textPrimary().withOpacity(isDown() ? pressedOpacity : hoverOpacity)));
    }
    // Affects only the symbol, since a disabled button has no background drawn above.
    if (!isEnabled()) painter.setOpacity(disabledOpacity);
    // (30 - 18) / 2 gives a left margin of 6; the top margin follows the actual height instead.
    const double inset = (buttonSize - symbolSize) / 2.0;
    const QRectF square(inset, (height() - symbolSize) / 2.0, symbolSize, symbolSize);
    HelpSymbolPainter::paint(painter, square, symbol_, toQColor(tokens_.textPrimary()));
}

} // namespace cadenzio
