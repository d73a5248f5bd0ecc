// A rectangle of a lane's geometry in points, x to the right and y down from the
// lane's top-left corner.
#pragma once

namespace cadenzio {

struct LaneRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    friend bool operator==(const LaneRect&, const LaneRect&) = default;
};

} // namespace cadenzio
