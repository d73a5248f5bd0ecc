// The timing curve of the views' ease-in-ease-out animations: a cubic Bézier
// through (0.42, 0) and (0.58, 1), slow at both ends.
#pragma once

#include <QEasingCurve>

namespace cadenzio {

QEasingCurve easeInEaseOut();

} // namespace cadenzio
