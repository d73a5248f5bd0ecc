// The context menu of a track row: Copy, Paste (greyed out while there is nothing
// to paste), Import audio…, the two automation resets and Delete track…. The
// three optional items are offered only while their callback is set. The menu
// is made afresh for every opening from the latest values; choosing an item
// calls its callback and asks nothing more (a deletion's confirmation is up to
// its receiver). Also decides which mouse events the row's overlay takes: right
// presses and releases, and main-button ones with Control held; everything
// else falls through to the controls beneath it.
#pragma once

#include "ui/tracks/TrackMenuEntry.hpp"

#include <functional>
#include <vector>

namespace cadenzio {

struct TrackRowContextMenu {
    /// A mouse event as the overlay sees it.
    enum class MouseEvent { leftPress, leftRelease, rightPress, rightRelease, other };

    /// A track can be pasted now.
    bool canPaste = false;
    std::function<void()> onCopy;
    std::function<void()> onPaste;
    std::function<void()> onDelete;
    std::function<void()> onImportAudio;
    std::function<void()> onResetVolumeAutomation;
    std::function<void()> onResetPanAutomation;

    std::vector<TrackMenuEntry> menu() const;

    /// Whether the overlay takes the event at a point inside it.
    static bool takes(MouseEvent event, bool controlHeld);
};

} // namespace cadenzio
