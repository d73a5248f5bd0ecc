/*
 * Paints one shape stretched over the widget, with an optional bar on top at the left edge. The
 * drawing is built anew from the current size at each paint, so a resize needs no bookkeeping.
 */
#include "ui/help/qt/HelpBackdrop.hpp"

#include "ui/help/qt/FigurePainter.hpp"

#include <QPainter>

namespace cadenzio {

HelpBackdrop::HelpBackdrop(FigureShape shape, QWidget* parent) : QWidget(parent), shape_(std::move(shape)) {}

void HelpBackdrop::setLeadingBar(const RgbaColor& color) {
    leadingBar_ = color;
    update();
}

FigureDrawing HelpBackdrop::drawing(const FigureShape& shape, const std::optional<RgbaColor>& leadingBar, QSizeF size) {
    FigureDrawing drawing;
    drawing.size = {size.width(), size.height()};
    FigureShape whole = shape;
    whole.rect = {0, 0, size.width(), size.height()};
    drawing.add(whole);
    if (leadingBar) {
        // At a height of 40 the bar runs from 6 to 34. Below 12 the height stops at 0 instead of
        // turning negative.
        drawing.add(
            FigureShape{.rect = {0, 6, 3, std::max(0.0, size.height() - 12)}, .cornerRadius = 2, .fill = *leadingBar});
    }
    return drawing;
}

void HelpBackdrop::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFigureDrawing(painter, drawing(shape_, leadingBar_, size()));
}

} // namespace cadenzio
