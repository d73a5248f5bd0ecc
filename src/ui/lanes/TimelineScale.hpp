// How a timeline view maps the seconds of a time range onto its width and back:
// x = 0 is the start of the range and x = width its end. A range without a
// positive width or duration maps every time to x = 0 and every x to 0 s; a time
// or an x that is not a number counts as the start of the range.
#pragma once

namespace cadenzio {

struct TimelineScale {
    double width = 0;
    double durationSeconds = 0;

    /// Whether both the width and the duration are positive.
    bool isEmpty() const { return !(width > 0 && durationSeconds > 0); }

    /// The x of a time, held within 0 ... width.
    double x(double seconds) const;
    /// The time at an x, which is first held within 0 ... width.
    double seconds(double x) const;

    friend bool operator==(const TimelineScale&, const TimelineScale&) = default;
};

} // namespace cadenzio
