#include "app/window/OrvoTimeText.hpp"

#include "core/text/Format.hpp"

#include <cmath>
#include <cstdint>

namespace cadenzio {

std::string orvoTimeText(double seconds) {
    // Beyond this the whole seconds no longer fit the integer; no song is that long.
    constexpr double longest = 1e15;
    const double floored = std::floor(seconds);
    const std::int64_t whole = floored > 0 && floored < longest ? static_cast<std::int64_t>(floored) : 0;
    return format("%ld:%02ld", {whole / 60, whole % 60});
}

} // namespace cadenzio
