/*
 * Wraps one large fader panel in a popup frame with a one-pixel border. Hiding the frame by any
 * route, not only by closing it, runs the owner's callback.
 */
#include "ui/faders/qt/FaderPopover.hpp"

#include "ui/theme/qt/QtColor.hpp"

#include <QVBoxLayout>

namespace cadenzio {

FaderPopover::FaderPopover(LargeVolumeFaderPanel::Options options, const DesignTokens& tokens,
                           std::function<void()> onClosed, QWidget* anchor)
    : QFrame(anchor, Qt::Popup), onClosed_(std::move(onClosed)) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, toQColor(tokens.borderStrong()));
    colours.setColor(QPalette::Window, toQColor(tokens.surface()));
    setPalette(colours);
    setAutoFillBackground(true);
    panel_ = new LargeVolumeFaderPanel(std::move(options), this);
    panel_->setTokens(tokens);
    auto* layout = new QVBoxLayout(this);
    // The panel fills its whole rectangle, so this margin keeps it off the border line.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(panel_);
}

void FaderPopover::showAt(QWidget* anchor, Edge edge) {
    // The size must be settled first, because either placement centres the frame by its own height
    // or width.
    adjustSize();
    const QRect bounds(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    // QRect::right() is the last pixel inside: an anchor at x 100, 20 wide, gives 119, so the
    // popover starts at 120.
    const QPoint topLeft = edge == Edge::trailing ? QPoint(bounds.right() + 1, bounds.center().y() - height() / 2)
                                                  : QPoint(bounds.center().x() - width() / 2, bounds.bottom() + 1);
    move(topLeft);
    show();
    panel_->setFocus(Qt::PopupFocusReason);
}

void FaderPopover::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    if (onClosed_) onClosed_();
}

} // namespace cadenzio
