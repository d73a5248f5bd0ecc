// How the name label of a track header tells its clicks apart, without any
// widget: a single click selects the track when it is released no more than
// 6 pt from where it was pressed (a press that turns into a drag selects
// nothing, even when it comes back), a double-click or a right press starts a
// rename. Points are in window coordinates.
#pragma once

#include "ui/geometry/ViewGeometry.hpp"

#include <optional>

namespace cadenzio {

class TrackNameClickTracker {
public:
    /// A press and a release at most this far apart still make a click.
    static constexpr double selectSlop = 6;

    enum class Report { none, select, beginRename };

    /// A press of the main button; a click count of 2 or more is a double-click.
    Report leftPress(ViewPoint inWindow, int clickCount);
    void leftDrag(ViewPoint inWindow);
    /// The release of the main button, with the click count of its press.
    Report leftRelease(int clickCount);
    static Report rightPress() { return Report::beginRename; }

    bool pendingSelectClick() const { return pendingSelectClick_; }

private:
    void clear();

    bool pendingSelectClick_ = false;
    std::optional<ViewPoint> selectDragStartInWindow_;
};

} // namespace cadenzio
