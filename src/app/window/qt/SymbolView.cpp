/*
 * Paints a named symbol over the whole of a fixed square, handing the shared painter its name and
 * the current colour at each repaint.
 */
#include "app/window/qt/SymbolView.hpp"

#include "ui/help/qt/HelpSymbolPainter.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QPainter>

namespace cadenzio {

// The name is copied into a string, so the caller's text need not outlive the constructor.
SymbolView::SymbolView(std::string_view symbol, int size, QWidget* parent) : QWidget(parent), symbol_(symbol) {
    setFixedSize(size, size);
}

void SymbolView::setColor(const RgbaColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    HelpSymbolPainter::paint(painter, QRectF(rect()), symbol_, toQColor(color_));
}

} // namespace cadenzio
