// The drag hooks the lane list gives each lane row for reordering: whether this
// row is the one being dragged, at which of its edges the dragged row would land,
// and the callbacks through which a row reports a drag (the vertical distance in
// points since it began, positive downwards, and its end).
#pragma once

#include <functional>
#include <optional>

namespace cadenzio {

enum class VerticalEdge { top, bottom };

struct OrvoReorderHooks {
    bool isSource = false;
    /// The edge of this row at which the dragged row would land; none when this row is not the target.
    std::optional<VerticalEdge> insertion;
    std::function<void(double offset)> onChanged;
    std::function<void()> onEnded;
};

} // namespace cadenzio
