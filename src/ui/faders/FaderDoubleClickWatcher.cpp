/*
 * Carries the gain from a first press to the second through one field; click counts other than 1
 * and 2 do nothing.
 */
#include "ui/faders/FaderDoubleClickWatcher.hpp"

namespace cadenzio {

FaderDoubleClickWatcher::FaderDoubleClickWatcher(MonitorInstaller installMonitor, MainQueuePost post)
    : installMonitor_(std::move(installMonitor)), post_(std::move(post)) {}

FaderDoubleClickWatcher::~FaderDoubleClickWatcher() { stop(); }

void FaderDoubleClickWatcher::start(std::function<double()> gainNow, std::function<void(double)> onDoubleClick) {
    stop();
    // The monitor is removed before the watcher goes, so the handler may hold it.
    removeMonitor_ =
        installMonitor_([this, gainNow = std::move(gainNow), onDoubleClick = std::move(onDoubleClick)](int clickCount) {
            if (clickCount == 1) {
                gainBeforeFirstClick_ = gainNow();
            } else if (clickCount == 2) {
                // Copied along with the callback, so the posted task uses no member and a later
                // press cannot change the gain it delivers.
                const double gain = gainBeforeFirstClick_;
                post_(0, [onDoubleClick, gain] { onDoubleClick(gain); });
            }
        });
}

void FaderDoubleClickWatcher::stop() {
    if (!removeMonitor_) return;
    // Cleared before the call, so that a stop() made from within it finds nothing left to remove.
    auto remove = std::move(removeMonitor_);
    removeMonitor_ = nullptr;
    remove();
}

} // namespace cadenzio
