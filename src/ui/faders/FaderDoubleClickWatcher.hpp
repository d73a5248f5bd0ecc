// Detects a double-click on a small fader. While started it keeps a monitor of
// the application's left mouse-downs, which sees each press before the slider
// does: at a single press it records the gain before that click moved the thumb,
// and at the second press of a double-click it posts that gain to
// `onDoubleClick`. Presses are always handed on unchanged. One per control;
// main thread only.
#pragma once

#include "ui/controls/MainQueuePost.hpp"

#include <functional>

namespace cadenzio {

class FaderDoubleClickWatcher {
public:
    /// Called with the click count of each left mouse-down (1 for a single press, 2 for a double-click).
    using MouseDownHandler = std::function<void(int clickCount)>;
    /// Installs a monitor that calls the handler; returns what removes it again.
    using MonitorInstaller = std::function<std::function<void()>(MouseDownHandler)>;

    FaderDoubleClickWatcher(MonitorInstaller installMonitor, MainQueuePost post);
    ~FaderDoubleClickWatcher();
    FaderDoubleClickWatcher(const FaderDoubleClickWatcher&) = delete;
    FaderDoubleClickWatcher& operator=(const FaderDoubleClickWatcher&) = delete;

    /// Installs the monitor (removing one installed before).
    void start(std::function<double()> gainNow, std::function<void(double gainBeforeFirstClick)> onDoubleClick);
    void stop();

    bool isMonitoring() const { return static_cast<bool>(removeMonitor_); }
    double gainBeforeFirstClick() const { return gainBeforeFirstClick_; }

private:
    MonitorInstaller installMonitor_;
    MainQueuePost post_;
    std::function<void()> removeMonitor_;
    double gainBeforeFirstClick_ = 0;
};

} // namespace cadenzio
