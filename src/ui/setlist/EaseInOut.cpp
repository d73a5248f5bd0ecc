#include "ui/setlist/EaseInOut.hpp"

#include "core/foundation/Clamping.hpp"

namespace cadenzio {
namespace {

constexpr double x1 = 0.42, y1 = 0.0, x2 = 0.58, y2 = 1.0;

double bezier(double s, double p1, double p2) {
    const double u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}

} // namespace

double easeInOut(double t) {
    t = clampedTo(t, 0, 1);
    // The curve's parameter at x = t, by halving: x grows with the parameter.
    double low = 0, high = 1;
    for (int step = 0; step < 40; ++step) {
        const double middle = (low + high) / 2;
        (bezier(middle, x1, x2) < t ? low : high) = middle;
    }
    return bezier((low + high) / 2, y1, y2);
}

} // namespace cadenzio
