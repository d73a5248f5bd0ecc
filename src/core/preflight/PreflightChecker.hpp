// The pre-show check of a show.
#pragma once

#include <string>

namespace cadenzio {

struct PreflightChecker {
    /// A sample rate as kilohertz text without a unit: "48", "44.1", "88.2".
    static std::string kilohertzText(double hertz);
};

} // namespace cadenzio
