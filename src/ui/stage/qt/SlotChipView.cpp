/*
 * Asks a status function for the slot at every timer tick, lays out the chip and hides the widget
 * while there is no slot. Ticks, the constructor's first refresh and theme changes all end in
 * apply(); a theme change reuses the last status without asking again.
 */
#include "ui/stage/qt/SlotChipView.hpp"

#include "ui/drawing/qt/DrawListPainter.hpp"

#include <QPainter>
#include <QTimer>

#include <cmath>

namespace cadenzio {

SlotChipView::SlotChipView(StatusFunction status, QWidget* parent) : QWidget(parent), status_(std::move(status)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    timer_ = new QTimer(this);
    timer_->setObjectName("refreshTimer");
    timer_->setInterval(refreshMilliseconds);
    connect(timer_, &QTimer::timeout, this, &SlotChipView::refresh);
    timer_->start();
    refresh();
}

void SlotChipView::setTokens(const DesignTokens& tokens) {
    if (tokens == tokens_) return;
    tokens_ = tokens;
    apply();
}

void SlotChipView::refresh() {
    shown_ = status_ ? status_() : std::nullopt;
    apply();
}

void SlotChipView::apply() {
    chip_ = SlotChipLayout::make(shown_, tokens_, metrics_);
    setToolTip(QString::fromStdString(chip_.toolTip));
    if (isWindow())
        resize(sizeHint());
    else
        updateGeometry();
    // Hidden, the chip leaves no gap in a layout; the timer keeps asking. Only a
    // chip that hid itself shows itself again.
    const bool explicitlyHidden = isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide);
    // A new child also reports isHidden() before its parent is shown; the explicit flag tells that
    // case from a hide() by the owner, which is left alone.
    if (!shown_ && !explicitlyHidden) {
        hide();
        hiddenForNoStatus_ = true;
    } else if (shown_ && hiddenForNoStatus_) {
        show();
        hiddenForNoStatus_ = false;
    }
    update();
}

QSize SlotChipView::sizeHint() const {
    // Rounded up so that a fractional width, say 62.3, gets 63 and the edge is not cut off.
    return {wholePoints(std::ceil(chip_.size.width)), wholePoints(std::ceil(chip_.size.height))};
}

void SlotChipView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintDrawList(painter, chip_.items);
}

} // namespace cadenzio
