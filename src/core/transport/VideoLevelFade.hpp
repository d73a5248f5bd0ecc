// The linear fade of the video picture's brightness, from 0 (dark) to 1 (full picture).
#pragma once

#include <optional>

namespace cadenzio::VideoLevelFade {

/// Where a click on the fade button sends the level: the opposite end of a running
/// fade (1 when it runs toward below 0.5, else 0), or with none running 1 from a
/// level below 0.5, else 0. A NaN gives 0.
double toggledTarget(double level, std::optional<double> runningTarget);

/// The level after `elapsed` seconds more of a fade toward `target`, where a whole
/// fade from 0 to 1 takes `fullFadeSeconds` (at least 0.05 s). Never passes the target.
double next(double level, double target, double elapsed, double fullFadeSeconds);

} // namespace cadenzio::VideoLevelFade
