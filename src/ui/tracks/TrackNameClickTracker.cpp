/*
 * Turns press, drag and release events into select or rename reports. A single press arms a
 * pending click, a drag can disarm it, and the release reports select only if it is still armed.
 */
#include "ui/tracks/TrackNameClickTracker.hpp"

#include <cmath>

namespace cadenzio {

void TrackNameClickTracker::clear() {
    pendingSelectClick_ = false;
    selectDragStartInWindow_.reset();
}

TrackNameClickTracker::Report TrackNameClickTracker::leftPress(ViewPoint inWindow, int clickCount) {
    if (clickCount >= 2) {
        clear();
        return Report::beginRename;
    }
    pendingSelectClick_ = true;
    selectDragStartInWindow_ = inWindow;
    return Report::none;
}

void TrackNameClickTracker::leftDrag(ViewPoint inWindow) {
    if (!pendingSelectClick_ || !selectDragStartInWindow_) return;
    const double distance =
        std::hypot(inWindow.x - selectDragStartInWindow_->x, inWindow.y - selectDragStartInWindow_->y);
    // From (0, 0), a drag to (3, 4) is 5 away and keeps the click; (6, 3) is about 6.7 away and
    // ends it.
    if (distance > selectSlop) pendingSelectClick_ = false;
}

TrackNameClickTracker::Report TrackNameClickTracker::leftRelease(int clickCount) {
    if (clickCount >= 2) {
        clear();
        return Report::beginRename;
    }
    if (!pendingSelectClick_) return Report::none;
    clear();
    return Report::select;
}

} // namespace cadenzio
