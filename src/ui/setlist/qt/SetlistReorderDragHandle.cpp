/*
 * Feeds mouse and visibility events into state_, which holds the press and drag logic and calls
 * the reports. The widget adds the cursors and decides when a drag must be cut off: on hiding, on
 * destruction, or on a move without the left button.
 */
#include "ui/setlist/qt/SetlistReorderDragHandle.hpp"

#include "ui/geometry/qt/QtGeometry.hpp"

#include <QGuiApplication>
#include <QMouseEvent>

namespace cadenzio {

// Qt stacks override cursors, so every set needs its own restore. The state gets the two as a
// pair.
SetlistReorderDragHandle::SetlistReorderDragHandle(QWidget* parent)
    : QWidget(parent), state_({[] { QGuiApplication::setOverrideCursor(Qt::ClosedHandCursor); },
                               [] { QGuiApplication::restoreOverrideCursor(); }}) {
    setCursor(Qt::OpenHandCursor);
    // Moves without a button tell that a release went elsewhere.
    setMouseTracking(true);
}

SetlistReorderDragHandle::~SetlistReorderDragHandle() { state_.cutOff(); }

void SetlistReorderDragHandle::setItem(const Uuid& playlistItemID, SetlistReorderDragHandleState::Reports reports) {
    state_.update(playlistItemID, std::move(reports));
}

void SetlistReorderDragHandle::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // Global positions, because the strip moves the tile and this grip with it during a drag;
    // local ones would shift along with the widget.
    if (event->button() == Qt::LeftButton) state_.press(toViewPoint(event->globalPosition()));
}

void SetlistReorderDragHandle::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a quick double click is a press like any other.
    mousePressEvent(event);
}

void SetlistReorderDragHandle::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!state_.isPressed()) return;
    if (!event->buttons().testFlag(Qt::LeftButton)) {
        state_.cutOff();
        return;
    }
    state_.drag(toViewPoint(event->globalPosition()));
}

void SetlistReorderDragHandle::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) state_.release(toViewPoint(event->globalPosition()));
}

void SetlistReorderDragHandle::hideEvent(QHideEvent* event) {
    // A hidden grip may get no release, so the drag ends here.
    state_.cutOff();
    QWidget::hideEvent(event);
}

} // namespace cadenzio
