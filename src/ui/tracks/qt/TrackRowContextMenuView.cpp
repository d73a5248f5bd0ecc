#include "ui/tracks/qt/TrackRowContextMenuView.hpp"

#include "ui/tracks/qt/TrackMenuPopup.hpp"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

namespace cadenzio {
namespace {

using MouseEvent = TrackRowContextMenu::MouseEvent;

MouseEvent mouseEvent(const QMouseEvent& event) {
    const bool press = event.type() != QEvent::MouseButtonRelease;
    switch (event.button()) {
    case Qt::LeftButton: return press ? MouseEvent::leftPress : MouseEvent::leftRelease;
    case Qt::RightButton: return press ? MouseEvent::rightPress : MouseEvent::rightRelease;
    default: return MouseEvent::other;
    }
}

} // namespace

// Qt hands a press to the topmost widget under the pointer and never to the ones
// beneath it, so the overlay takes no mouse events itself: it watches the events
// of the application and claims the few it takes before they reach the widgets
// beneath it.
TrackRowContextMenuView::TrackRowContextMenuView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    qApp->installEventFilter(this);
}

TrackRowContextMenuView::~TrackRowContextMenuView() { qApp->removeEventFilter(this); }

bool TrackRowContextMenuView::covers(const QWidget* receiver, const QPointF& globalPosition) const {
    if (!isVisible() || receiver == this || receiver->window() != window()) return false;
    const QWidget* beneath = parentWidget();
    if (!beneath || (receiver != beneath && !beneath->isAncestorOf(receiver))) return false;
    return rect().contains(mapFromGlobal(globalPosition).toPoint());
}

bool TrackRowContextMenuView::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool mouse =
        type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::MouseButtonRelease;
    if ((!mouse && type != QEvent::ContextMenu) || !watched->isWidgetType()) return false;
    const auto* receiver = static_cast<QWidget*>(watched);

    if (type == QEvent::ContextMenu) {
        // The press has opened the menu already; the widget beneath gets no menu of its own.
        const auto* request = static_cast<QContextMenuEvent*>(event);
        return request->reason() == QContextMenuEvent::Mouse && covers(receiver, request->globalPos());
    }
    const auto* click = static_cast<QMouseEvent*>(event);
    const MouseEvent kind = mouseEvent(*click);
    if (!TrackRowContextMenu::takes(kind, click->modifiers().testFlag(Qt::ControlModifier)) ||
        !covers(receiver, click->globalPosition()))
        return false;
    if (kind == MouseEvent::leftPress || kind == MouseEvent::rightPress) present(click->globalPosition().toPoint());
    return true;
}

void TrackRowContextMenuView::present(const QPoint& globalPosition) {
    if (openMenu_) openMenu_->close();
    openMenu_ = popUpTrackMenu(menu_.menu(), tokens_, this, globalPosition);
}

} // namespace cadenzio
