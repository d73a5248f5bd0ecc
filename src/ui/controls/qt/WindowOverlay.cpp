#include "ui/controls/qt/WindowOverlay.hpp"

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
    show();
    raise();
}

} // namespace cadenzio
