// What the grip of a setlist tile does with one press, drag and release of the
// mouse: it reports that a drag of its playlist item began (once the pointer is
// 5 pt away from the press), every movement as the translation since the press,
// and the end at the release. It knows nothing of the tiles' order.
//
// A drag can also be cut off: the grip is taken off the screen or rebuilt while
// the button is down, or the release goes to another window. The grip then
// reports the drag cancelled, so that the strip drops it without a move, and
// gives back the closed-hand cursor it took.
//
// Points are the pointer's positions on the screen (or in its window: only
// differences count), y growing downwards; the reported translation has its
// height positive upwards (the pointer moved up).
#pragma once

#include "core/foundation/Uuid.hpp"
#include "ui/geometry/ViewGeometry.hpp"

#include <functional>
#include <optional>

namespace cadenzio {

class SetlistReorderDragHandleState {
public:
    /// Distance from the press at which a drag starts.
    static constexpr double startDistance = 5;

    struct Reports {
        std::function<void(const Uuid&)> onDragBegan;
        std::function<void(ViewSize)> onDragChanged;
        std::function<void(ViewSize)> onDragEnded;
        std::function<void()> onDragCancelled;
    };

    /// The cursor stack the grip pushes its closed hand onto while it drags.
    struct CursorStack {
        std::function<void()> pushClosedHand;
        std::function<void()> pop;
    };

    explicit SetlistReorderDragHandleState(CursorStack cursor = {}) : cursor_(std::move(cursor)) {}

    /// The tile hands over its item and the latest closures. A drag under way goes
    /// on: its later reports go to these closures and keep the id of its press.
    void update(const Uuid& playlistItemID, Reports reports);

    void press(ViewPoint windowPoint);
    void drag(ViewPoint windowPoint);
    void release(ViewPoint windowPoint);
    /// The press's release will not come: cancels a started drag and pops the cursor.
    void cutOff();

    /// A press is waiting for its release.
    bool isPressed() const { return dragStart_.has_value(); }
    /// Between a began report and its ended or cancelled report.
    bool isDragActive() const { return dragActive_; }
    bool closedHandPushed() const { return closedHandPushed_; }

private:
    ViewSize translation(ViewPoint windowPoint) const;
    void finishPress();

    CursorStack cursor_;
    std::optional<Uuid> playlistItemID_;
    Reports reports_;
    /// A began report was sent and no ended report yet; outlives a press whose release was lost.
    bool dragActive_ = false;

    std::optional<ViewPoint> dragStart_;
    std::optional<Uuid> dragSessionItemID_;
    bool closedHandPushed_ = false;
    /// The current press has passed the start distance.
    bool pressDragActive_ = false;
};

} // namespace cadenzio
