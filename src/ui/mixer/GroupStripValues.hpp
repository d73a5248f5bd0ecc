// What decides whether a group strip must be drawn again: the group, its place
// and width in the row, whether it is selected, and snapshots of its track
// count, meter travels and clip flags. A strip whose values equal the ones it
// shows is left alone when the row is rebuilt.
#pragma once

#include "core/model/TrackGroup.hpp"

#include <vector>

namespace cadenzio {

struct GroupStripValues {
    TrackGroup group;
    int groupIndex = 0;
    double stripWidth = 0;
    bool isSelected = false;
    int memberCount = 0;
    /// Left and right meter travels.
    std::vector<double> meterValues;
    /// Left and right clip flags.
    std::vector<bool> clipValues;

    friend bool operator==(const GroupStripValues&, const GroupStripValues&) = default;
};

} // namespace cadenzio
