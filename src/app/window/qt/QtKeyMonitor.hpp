// The model's key monitor in a Qt application: it watches every key press of
// the application before the focused widget sees it, describes the press in the
// model's terms (the key, the modifiers held, whether a dialog or a popup is up
// and whether text is being typed) and swallows the presses the handler takes.
// Presses meant for other windows of the application pass untouched.
#pragma once

#include "app/model/ports/OrvoKeyMonitor.hpp"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QKeyEvent;

namespace cadenzio {

class QtKeyMonitor final : public QObject, public OrvoKeyMonitor {
    Q_OBJECT
public:
    /// Watches the keys of `window` (and of the widgets in it). Held by the
    /// model's ports, not by the window; it does nothing once the window is gone.
    explicit QtKeyMonitor(QWidget& window);
    /// Watches no window until one is set: the window may be made after the model.
    QtKeyMonitor();
    ~QtKeyMonitor() override;

    void setWindow(QWidget& window) { window_ = &window; }

    void install(std::function<bool(const OrvoKeyEvent&)> handler) override { handler_ = std::move(handler); }

    /// The press as the model sees it.
    static OrvoKeyEvent describe(const QKeyEvent& press);
    /// Hands a key press on its way to `receiver` to the handler, as the monitor
    /// does with every press it watches; true when the handler took it.
    bool offer(QObject* receiver, QEvent* event) const;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    std::function<bool(const OrvoKeyEvent&)> handler_;
};

} // namespace cadenzio
