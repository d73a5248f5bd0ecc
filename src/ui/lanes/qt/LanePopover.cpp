/*
 * Hosts one content widget in a bordered popup, places it in global coordinates and reports its
 * closing at most once. Every way of closing ends in hideEvent(); dismiss() empties the callback
 * first, so its own hide() reports nothing.
 */
#include "ui/lanes/qt/LanePopover.hpp"

#include "ui/lanes/qt/PanelPalette.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QVBoxLayout>

namespace cadenzio {

LanePopover::LanePopover(QWidget* content, const DesignTokens& tokens, std::function<void()> onClosed, QWidget* owner)
    : QFrame(owner, Qt::Popup), content_(content), onClosed_(std::move(onClosed)) {
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(content_);
    setTokens(tokens);
}

void LanePopover::setTokens(const DesignTokens& tokens) {
    QPalette colours = panelPalette(tokens);
    // A plain box frame is drawn in WindowText, so this colours the border.
    colours.setColor(QPalette::WindowText, toQColor(tokens.borderStrong()));
    setPalette(colours);
}

void LanePopover::showAgainst(QWidget* widget, QRect anchor, Edge edge) {
    // The placing below reads width() and height(), so the size has to be settled first.
    adjustSize();
    const QRect bounds(widget->mapToGlobal(anchor.topLeft()), anchor.size());
    // right() is the last column inside the anchor: with left 100 and width 50 it is 149, and the
    // popover starts at 150.
    const QPoint topLeft = edge == Edge::top ? QPoint(bounds.center().x() - width() / 2, bounds.top() - height())
                                             : QPoint(bounds.right() + 1, bounds.center().y() - height() / 2);
    // The panel itself against the anchor, whatever frame the window system adds.
    setGeometry(QRect(topLeft, size()));
    show();
    content_->setFocus(Qt::PopupFocusReason);
}

void LanePopover::dismiss() {
    onClosed_ = nullptr;
    hide();
}

void LanePopover::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    // Once only: the owner deletes the popover in its answer.
    if (const auto onClosed = std::exchange(onClosed_, nullptr)) onClosed();
}

} // namespace cadenzio
