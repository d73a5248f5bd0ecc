// Whether a video's frame rate fits a monitor's refresh rate evenly.
#pragma once

namespace cadenzio::VideoFrameRateFit {

/// True when the refresh rate is, within 0.02, a whole multiple of the frame rate
/// (and not slower than it), or when either rate is not positive.
bool isEven(double fps, double refreshHz);

} // namespace cadenzio::VideoFrameRateFit
