#include "core/preflight/PreflightChecker.hpp"

#include "core/text/Format.hpp"

#include <cmath>

namespace cadenzio {

std::string PreflightChecker::kilohertzText(double hertz) {
    const double kilohertz = hertz / 1000;
    // std::round takes halves away from zero.
    const bool whole = std::fabs(std::round(kilohertz) - kilohertz) < 0.05;
    return format(whole ? "%.0f" : "%.1f", {kilohertz});
}

} // namespace cadenzio
