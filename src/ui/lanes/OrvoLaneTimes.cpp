#include "ui/lanes/OrvoLaneTimes.hpp"

#include "core/foundation/Clamping.hpp"

#include <algorithm>

namespace cadenzio {

OrvoLaneTimes OrvoLaneTimes::of(const OrvoLane& lane, const OrvoLanePreviews& previews) {
    OrvoLaneTimes times;
    times.duration = atLeast(lane.sourceSeconds, minimumDuration);
    times.trimStart = previews.trimStart.value_or(lane.trimStartSeconds);
    times.trimEnd = previews.trimEnd.value_or(lane.trimEndSeconds);
    const double kept = times.keptLength();
    // The fade-in has the first claim on the kept length; the fade-out gets what is left.
    times.fadeIn = std::min(kept, atLeast(previews.fadeIn.value_or(lane.fadeInSeconds), 0));
    times.fadeOut = std::min(kept - times.fadeIn, atLeast(previews.fadeOut.value_or(lane.fadeOutSeconds), 0));
    return times;
}

double OrvoLaneTimes::keptLength() const { return atLeast(trimEnd - trimStart, 0); }

} // namespace cadenzio
