#include "ui/lanes/TimelineScale.hpp"

#include <algorithm>

namespace cadenzio {

double TimelineScale::x(double seconds) const {
    if (isEmpty()) return 0;
    return std::min(std::max(seconds / durationSeconds, 0.0), 1.0) * width;
}

double TimelineScale::seconds(double x) const {
    if (isEmpty()) return 0;
    return std::min(std::max(x, 0.0), width) / width * durationSeconds;
}

} // namespace cadenzio
