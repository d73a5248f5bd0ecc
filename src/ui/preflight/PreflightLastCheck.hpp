// The date and counts of the last completed pre-show check of a show, which the
// host gives the panel when it knows that the show has not changed since.
#pragma once

#include "core/foundation/Date.hpp"

#include <cstdint>

namespace cadenzio {

struct PreflightLastCheck {
    Date date;
    std::int64_t problems = 0;
    std::int64_t warnings = 0;

    friend bool operator==(const PreflightLastCheck&, const PreflightLastCheck&) = default;
};

} // namespace cadenzio
