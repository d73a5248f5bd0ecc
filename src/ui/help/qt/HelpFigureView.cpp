/*
 * Shows a figure whose height follows from its width. Measuring and painting both go through
 * frame, which draws the whole figure for a given width, so the height reported to the layout is
 * the height painted. Nothing is cached between calls.
 */
#include "ui/help/qt/HelpFigureView.hpp"

#include "ui/help/HelpFigureFrame.hpp"
#include "ui/help/HelpPanelState.hpp"
#include "ui/help/qt/FigurePainter.hpp"

#include <QPainter>

#include <cmath>

namespace cadenzio {
namespace {

// The width of a figure on a help page: the panel less the page's padding.
constexpr int naturalWidth = static_cast<int>(HelpPanelState::width) - 32;

} // namespace

HelpFigureView::HelpFigureView(HelpFigure figure, QWidget* parent) : QWidget(parent), figure_(figure) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Without this flag in the size policy a layout would not ask heightForWidth and would use the
    // size hint's height at any width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    updateAccessibleName();
}

void HelpFigureView::setTokens(const DesignTokens& tokens) {
    // Equal tokens cost no repaint. A change only repaints and does not ask for a new layout, so
    // it relies on tokens not altering the height.
    if (tokens == tokens_) return;
    tokens_ = tokens;
    update();
}

FigureDrawing HelpFigureView::frame(double width) const {
    return HelpFigureFrame::draw(figure_, width, tokens_, qtFigureTextMeasure());
}

int HelpFigureView::heightForWidth(int width) const { return static_cast<int>(std::ceil(frame(width).size.height)); }

QSize HelpFigureView::sizeHint() const { return {naturalWidth, heightForWidth(naturalWidth)}; }

// The width may shrink to nothing, but the height stays that of the natural width.
QSize HelpFigureView::minimumSizeHint() const { return {0, heightForWidth(naturalWidth)}; }

void HelpFigureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFigureDrawing(painter, frame(width()));
}

void HelpFigureView::updateAccessibleName() {
    setAccessibleName(QString::fromStdString(HelpFigureFrame::accessibleLabel(frame(naturalWidth))));
}

} // namespace cadenzio
