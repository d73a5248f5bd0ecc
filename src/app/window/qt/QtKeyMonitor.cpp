#include "app/window/qt/QtKeyMonitor.hpp"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace cadenzio {

namespace {

using Key = OrvoKeyEvent::Key;

Key keyOf(int key) {
    switch (key) {
    case Qt::Key_S: return Key::s;
    case Qt::Key_Return: return Key::returnKey;
    case Qt::Key_Enter: return Key::keypadEnter;
    case Qt::Key_Space: return Key::space;
    case Qt::Key_Escape: return Key::escape;
    case Qt::Key_Backspace: return Key::backspace;
    case Qt::Key_Delete: return Key::forwardDelete;
    case Qt::Key_Left: return Key::left;
    case Qt::Key_Right: return Key::right;
    case Qt::Key_Down: return Key::down;
    case Qt::Key_Up: return Key::up;
    default: return Key::other;
    }
}

/// Typing goes to the widget: a field, an editor, a spin box or an editable pop-up.
bool takesText(const QWidget* widget) {
    if (!widget) return false;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
        qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget))
        return true;
    const auto* comboBox = qobject_cast<const QComboBox*>(widget);
    return comboBox && comboBox->isEditable();
}

} // namespace

QtKeyMonitor::QtKeyMonitor(QWidget& window) : window_(&window) { qApp->installEventFilter(this); }

QtKeyMonitor::QtKeyMonitor() { qApp->installEventFilter(this); }

QtKeyMonitor::~QtKeyMonitor() { qApp->removeEventFilter(this); }

OrvoKeyEvent QtKeyMonitor::describe(const QKeyEvent& press) {
    OrvoKeyEvent event;
    event.key = keyOf(press.key());
    event.control = press.modifiers().testFlag(Qt::ControlModifier);
    event.alt = press.modifiers().testFlag(Qt::AltModifier);
    event.meta = press.modifiers().testFlag(Qt::MetaModifier);
    event.modalIsShown = QApplication::activeModalWidget() != nullptr;
    event.popupHasFocus = QApplication::activePopupWidget() != nullptr;
    event.textFieldHasFocus = takesText(QApplication::focusWidget());
    return event;
}

bool QtKeyMonitor::eventFilter(QObject* receiver, QEvent* event) {
    // A press that nobody takes is passed on to the parents of its receiver and
    // comes by here once for each; the handler changes nothing for a key it does
    // not take, so seeing it again is harmless.
    return offer(receiver, event);
}

bool QtKeyMonitor::offer(QObject* receiver, QEvent* event) const {
    if (event->type() != QEvent::KeyPress || !handler_ || !window_) return false;
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    if (!widget || widget->window() != window_) return false;
    OrvoKeyEvent press = describe(*static_cast<const QKeyEvent*>(event));
    press.windowIsActive = window_->isActiveWindow();
    return handler_(press);
}

} // namespace cadenzio
