/*
 * Turns pointer positions into reports of a drag that began, changed, ended or was cancelled.
 * press notes the start, drag holds back until the pointer is far enough away, and release and
 * cutOff share finishPress for the clean-up. dragActive_ changes before the matching report is
 * called.
 */
#include "ui/setlist/SetlistReorderDragHandleState.hpp"

#include <cmath>

namespace cadenzio {

void SetlistReorderDragHandleState::update(const Uuid& playlistItemID, Reports reports) {
    playlistItemID_ = playlistItemID;
    reports_ = std::move(reports);
}

ViewSize SetlistReorderDragHandleState::translation(ViewPoint windowPoint) const {
    // A press at (100, 200) and a pointer at (103, 196) give (3, 4), a distance of exactly 5,
    // which already starts the drag.
    return {windowPoint.x - dragStart_->x, dragStart_->y - windowPoint.y};
}

void SetlistReorderDragHandleState::press(ViewPoint windowPoint) {
    dragSessionItemID_ = playlistItemID_;
    dragStart_ = windowPoint;
}

void SetlistReorderDragHandleState::drag(ViewPoint windowPoint) {
    if (!dragSessionItemID_ || !dragStart_) return;
    const ViewSize moved = translation(windowPoint);
    if (!pressDragActive_) {
        if (std::hypot(moved.width, moved.height) < startDistance) return;
        // Still true when an earlier press lost its release; that drag then goes on without a
        // second began report.
        if (!dragActive_) {
            dragActive_ = true;
            // Copies: a report may hand the grip new closures while it runs.
            if (const auto began = reports_.onDragBegan) began(*dragSessionItemID_);
        }
        pressDragActive_ = true;
    }
    if (!closedHandPushed_) {
        if (cursor_.pushClosedHand) cursor_.pushClosedHand();
        closedHandPushed_ = true;
    }
    if (const auto changed = reports_.onDragChanged; dragActive_ && changed) changed(moved);
}

void SetlistReorderDragHandleState::release(ViewPoint windowPoint) {
    if (dragStart_ && pressDragActive_ && dragActive_) {
        dragActive_ = false;
        if (const auto ended = reports_.onDragEnded) ended(translation(windowPoint));
    }
    finishPress();
}

void SetlistReorderDragHandleState::cutOff() {
    if (dragActive_) {
        dragActive_ = false;
        if (const auto cancelled = reports_.onDragCancelled) cancelled();
    }
    finishPress();
}

void SetlistReorderDragHandleState::finishPress() {
    dragStart_.reset();
    dragSessionItemID_.reset();
    pressDragActive_ = false;
    if (closedHandPushed_) {
        // Cleared first, so each push gets just one pop.
        closedHandPushed_ = false;
        if (cursor_.pop) cursor_.pop();
    }
}

} // namespace cadenzio
