// Where the waveform area of a lane changed between two of its draw lists (see
// DrawListChanges): a moving playhead gives the line's old and new place only.
#pragma once

#include "ui/drawing/DrawListChanges.hpp"
#include "ui/lanes/LaneDrawing.hpp"

namespace cadenzio {

class LaneDrawListChanges {
public:
    static DrawListChanges::Places of(const LaneDrawList& before, const LaneDrawList& after);
    /// Where the item is drawn; a path's outline by half its line on every side.
    static DrawRect bounds(const LaneDrawItem& item);
};

} // namespace cadenzio
