// A monitor of the application's left mouse-downs: an application-wide event
// filter that reports each press (click count 1) and each double-click (click
// count 2) before the widget under the pointer receives it, and hands the event
// on unchanged. Each press is reported once, however far it travels up the
// widget tree.
#pragma once

#include "ui/faders/FaderDoubleClickWatcher.hpp"

#include <QObject>

namespace cadenzio {

class ApplicationMouseDownMonitor : public QObject {
    Q_OBJECT
public:
    explicit ApplicationMouseDownMonitor(FaderDoubleClickWatcher::MouseDownHandler handler);
    ~ApplicationMouseDownMonitor() override;

    /// The installer a FaderDoubleClickWatcher uses.
    static FaderDoubleClickWatcher::MonitorInstaller installer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FaderDoubleClickWatcher::MouseDownHandler handler_;
    bool hasLast_ = false;
    quint64 lastTimestamp_ = 0;
    int lastType_ = 0;
};

} // namespace cadenzio
