/*
 * Places a panel over an anchor widget as a child of the anchor's window, where the anchor's
 * bounds do not clip it. The anchor is held weakly, so showAt does nothing once it is gone.
 */
#include "ui/controls/qt/WindowOverlay.hpp"

#include "ui/theme/qt/QtColor.hpp"

#include <QPainter>

namespace cadenzio {

WindowOverlay::WindowOverlay(QWidget& anchor) : QWidget(anchor.window()), anchor_(&anchor) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void WindowOverlay::showAt(QPoint topLeft) {
    if (!anchor_) return;
    // The anchor's window may have changed since the overlay was made.
    if (parentWidget() != anchor_->window()) setParent(anchor_->window());
    move(anchor_->mapTo(parentWidget(), topLeft));
    // Changing the parent hides a widget, so this must come after it.
    show();
    raise();
}

void WindowOverlay::paintPanel(QPainter& painter, const QRectF& frame, const PanelLook& look,
                               const DesignTokens& tokens) {
    const double radius = look.cornerRadius;
    painter.setPen(Qt::NoPen);
    // The widest ring comes first and the narrower ones lie on top, so the shadow darkens towards
    // the panel: radius 6 and step 2 give rings of 6, 4 and 2.
    for (int ring = look.shadowRadius; ring >= 1; ring -= look.shadowStep) {
        painter.setBrush(toQColor(RgbaColor{0, 0, 0, look.ringOpacity}));
        painter.drawRoundedRect(frame.translated(0, look.shadowDrop).adjusted(-ring, -ring, ring, ring), radius + ring,
                                radius + ring);
    }
    painter.setBrush(toQColor(tokens.surfaceElevated().fadedTo(look.surfaceOpacity)));
    painter.drawRoundedRect(frame, radius, radius);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(toQColor(tokens.textSecondary().fadedTo(0.35)), 1));
    painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
}

} // namespace cadenzio
