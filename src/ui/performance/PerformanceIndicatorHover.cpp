/*
 * Pointer entry posts a delayed opening, while exit closes at once and reports only if the details
 * were open.
 */
#include "ui/performance/PerformanceIndicatorHover.hpp"

namespace cadenzio {

void PerformanceIndicatorHover::entered() {
    isHovering_ = true;
    post_(openDelaySeconds, [this] {
        // Earlier posts are not withdrawn, so several may run; only the first that opens the
        // details reports.
        if (!isHovering_ || showsDetails_) return;
        showsDetails_ = true;
        changed();
    });
}

void PerformanceIndicatorHover::left() {
    const bool wasShowing = showsDetails_;
    isHovering_ = false;
    showsDetails_ = false;
    if (wasShowing) changed();
}

void PerformanceIndicatorHover::changed() {
    if (onChange_) onChange_();
}

} // namespace cadenzio
