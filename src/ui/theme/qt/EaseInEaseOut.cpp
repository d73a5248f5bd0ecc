/*
 * A single Bézier segment covers the whole curve, from the implied start (0, 0) to the required
 * end (1, 1).
 */
#include "ui/theme/qt/EaseInEaseOut.hpp"

#include <QPointF>

namespace cadenzio {

QEasingCurve easeInEaseOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace cadenzio
