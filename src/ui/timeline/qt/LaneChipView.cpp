/*
 * Keeps the chip's inputs and lays the whole chip out again whenever one of them is set. The
 * result gives both the widget's size and the draw list that painting replays.
 */
#include "ui/timeline/qt/LaneChipView.hpp"

#include "ui/drawing/qt/DrawListPainter.hpp"

#include <QPainter>

#include <cmath>

namespace cadenzio {

LaneChipView::LaneChipView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    apply();
}

void LaneChipView::setTexts(std::vector<std::string> texts) {
    texts_ = std::move(texts);
    apply();
}

void LaneChipView::setEmphasized(bool emphasized) {
    emphasized_ = emphasized;
    apply();
}

void LaneChipView::setAvailableWidth(std::optional<double> width) {
    availableWidth_ = width;
    apply();
}

void LaneChipView::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    apply();
}

void LaneChipView::apply() {
    chip_ = LaneChip::make(texts_, emphasized_, tokens_, metrics_, availableWidth_);
    // Outside a layout nothing else applies the hint, so the widget resizes itself;
    // updateGeometry() then tells a surrounding layout that the hint changed.
    resize(sizeHint());
    updateGeometry();
    update();
}

QSize LaneChipView::sizeHint() const {
    // Rounded up so that the edge is not cut: 40.2 becomes 41.
    return {wholePoints(std::ceil(chip_.size.width)), wholePoints(std::ceil(chip_.size.height))};
}

void LaneChipView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintDrawList(painter, chip_.items);
}

} // namespace cadenzio
