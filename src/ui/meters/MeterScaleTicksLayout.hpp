// The dB scale drawn beside level meters: one tick, and optionally one label,
// per mark at that level's height on the meter scale, so that it lines up with
// a meter of the same height placed beside it.
#pragma once

#include "ui/geometry/ViewGeometry.hpp"

#include <span>
#include <string>
#include <vector>

namespace cadenzio {

struct MeterScaleTickRow {
    double decibels = 0;
    /// The tick: 5 pt wide with labels, 3 pt without, 1 pt high.
    ViewRect tick;
    /// Empty without labels.
    std::string label;
    /// The label's frame, 16 pt wide; its text is right-aligned and vertically centred on the tick.
    ViewRect labelFrame;
    /// Opacity of the secondary text colour for the tick: stronger for the 0 dB mark.
    double tickOpacity = 0;

    friend bool operator==(const MeterScaleTickRow&, const MeterScaleTickRow&) = default;
};

class MeterScaleTicksLayout {
public:
    static constexpr double labelOpacity = 0.85;
    static constexpr double labelFontSize = 7;
    static constexpr double labelWidth = 16;
    /// Most callers mark 0, −6, −12, −18 and −36 dB.
    static std::span<const double> standardMarks();

    /// The rows of a scale filling `size`; `labelHeight` is the height of one line of label text.
    static std::vector<MeterScaleTickRow> rows(ViewSize size, bool showsLabels, std::span<const double> decibels,
                                               double labelHeight);
};

} // namespace cadenzio
