// The waveform area of a lane row as its layers measure it: the size in points
// and the times in effect, and the mapping of a time (seconds from the start of
// the file) to x = width × clamp(s / duration, 0, 1).
#pragma once

#include "core/foundation/Clamping.hpp"
#include "ui/drawing/DrawGeometry.hpp"
#include "ui/lanes/OrvoLaneTimes.hpp"

namespace cadenzio {

struct OrvoLaneArea {
    DrawSize size;
    OrvoLaneTimes times;

    double width() const { return size.width; }
    double height() const { return size.height; }
    double x(double seconds) const { return size.width * clampedTo(seconds / times.duration, 0, 1); }

    friend bool operator==(const OrvoLaneArea&, const OrvoLaneArea&) = default;
};

} // namespace cadenzio
