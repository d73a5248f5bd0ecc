/*
 * Two widgets, one plain and one clickable, that each own a drawing and paint it unscaled. Their
 * size is fixed at construction from the drawing, so showing another drawing means making another
 * widget.
 */
#include "ui/help/qt/HelpDrawingView.hpp"

#include "ui/help/qt/FigurePainter.hpp"

#include <QPainter>

#include <cmath>

namespace cadenzio {
namespace {

// Rounds up, so that a drawing 20.2 wide gets 21 pixels and its last edge is not cut off.
QSize ceilSize(const DrawSize& size) {
    return {static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(size.height))};
}

} // namespace

HelpDrawingView::HelpDrawingView(FigureDrawing drawing, QWidget* parent)
    : QWidget(parent), drawing_(std::move(drawing)) {
    setFixedSize(ceilSize(drawing_.size));
}

QSize HelpDrawingView::sizeHint() const { return ceilSize(drawing_.size); }

void HelpDrawingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFigureDrawing(painter, drawing_);
}

HelpDrawingButton::HelpDrawingButton(FigureDrawing drawing, QWidget* parent)
    : QAbstractButton(parent), drawing_(std::move(drawing)) {
    setFixedSize(ceilSize(drawing_.size));
    setCursor(Qt::PointingHandCursor);
}

QSize HelpDrawingButton::sizeHint() const { return ceilSize(drawing_.size); }

void HelpDrawingButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Dims the whole drawing while pressed. The opacity is set before painting starts, and the
    // save inside paintFigureDrawing carries it along.
    if (isDown()) painter.setOpacity(0.6);
    paintFigureDrawing(painter, drawing_);
}

} // namespace cadenzio
