// The clock views read for what they draw by the passing of time, such as a
// badge's blink or a loading indicator's turn: seconds on a monotonic scale.
// A test may hold it at a time of its choosing, so that such a view paints the
// same phase each time it is rendered.
#pragma once

#include <optional>

namespace cadenzio::ViewClock {

/// Seconds on the monotonic clock, or the time a test holds it at.
double seconds();
/// Holds the clock at `seconds`, or lets it run again with none.
void holdForTesting(std::optional<double> seconds);

} // namespace cadenzio::ViewClock
