/*
 * Writes a length in seconds as minutes and two-digit seconds.
 */
#include "ui/setlist/SetlistDurationText.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/text/Format.hpp"

#include <limits>

namespace cadenzio {

std::string formatDuration(double seconds) {
    const std::int64_t whole = std::max<std::int64_t>(0, saturatedInt64(seconds));
    // 3725.9 is cut to 3725, giving 62 and 5.
    const std::int64_t minutes = std::min<std::int64_t>(whole / 60, std::numeric_limits<int>::max());
    return format("%d:%02d", {minutes, whole % 60});
}

} // namespace cadenzio
