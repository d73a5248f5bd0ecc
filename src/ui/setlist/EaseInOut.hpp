// The ease-in-out timing curve of the setlist's animations (the blink of the
// next tile's badge, the strip's scroll): a cubic Bézier through (0.42, 0) and
// (0.58, 1), slow at both ends.
#pragma once

namespace cadenzio {

/// The eased progress, 0 ... 1, at the linear progress `t` (held within 0 ... 1).
double easeInOut(double t);

} // namespace cadenzio
