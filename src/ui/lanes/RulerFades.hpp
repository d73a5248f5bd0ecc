// The fade handles of a ruler: the current fade lengths, their tooltips and the
// callbacks a handle drag or double-click reports to. Unlike the ruler's other
// reports these callbacks run at once, inside the mouse event.
#pragma once

#include <functional>
#include <string>

namespace cadenzio {

struct RulerFades {
    /// Fade-in length, counted from the trim start.
    double fadeInSeconds = 0;
    /// Fade-out length, counted back from the trim end.
    double fadeOutSeconds = 0;
    std::string fadeInTip;
    std::string fadeOutTip;
    /// The new fade-in length while its handle is dragged, and once more at release.
    std::function<void(double)> onFadeInDrag;
    /// The new fade-out length, likewise.
    std::function<void(double)> onFadeOutDrag;
    /// A fade drag ended (mouse up).
    std::function<void()> onDragEnded;
    /// A fade handle was double-clicked; true for the fade-in handle.
    std::function<void(bool isFadeIn)> onDoubleClick;
};

} // namespace cadenzio
