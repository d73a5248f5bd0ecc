/*
 * Both directions test for an empty range before dividing, and clamp first, so results stay inside
 * the range.
 */
#include "ui/lanes/TimelineScale.hpp"

#include "core/foundation/Clamping.hpp"

namespace cadenzio {

double TimelineScale::x(double seconds) const {
    if (isEmpty()) return 0;
    return clampedTo(seconds / durationSeconds, 0, 1) * width;
}

double TimelineScale::seconds(double x) const {
    if (isEmpty()) return 0;
    return clampedTo(x, 0, width) / width * durationSeconds;
}

} // namespace cadenzio
