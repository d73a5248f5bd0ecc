// The vertical drag slider for a value 0 ... 1: a 5-pt track the full height,
// the accent fill rising from the bottom to the thumb's centre, and a 26-pt-wide
// thumb that travels between the bottom (value 0) and the top (value 1). Maps a
// value to the thumb's position and a pointer's height back to a value.
#pragma once

#include "ui/drawing/DrawGeometry.hpp"

namespace cadenzio {

class VerticalLevelSliderGeometry {
public:
    static constexpr double trackWidth = 5;
    static constexpr double trackCornerRadius = 2.5;
    static constexpr double thumbWidth = 26;
    static constexpr double thumbCornerRadius = 4;

    VerticalLevelSliderGeometry(DrawSize size, double thumbHeight) : size_(size), thumbHeight_(thumbHeight) {}

    /// The value within 0 ... 1; a value that is not a number is 0.
    static double clampedValue(double value);

    /// The thumb's travel: the height less the thumb, at least 1 pt.
    double travel() const;
    /// Distance of the thumb's centre from the top for a value.
    double thumbCentreY(double value) const;
    /// The value for a pointer at `y` from the top, within 0 ... 1.
    double valueAt(double y) const;

    DrawRect track() const;
    /// The accent fill from the bottom up to the thumb's centre.
    DrawRect fill(double value) const;
    DrawRect thumb(double value) const;

private:
    DrawSize size_;
    double thumbHeight_;
};

} // namespace cadenzio
