// The rate songs are decoded and played at. The decoder converts only to a whole
// number of hertz, so a show or device rate with a fraction plays at the nearest
// whole rate instead of failing every track.
#pragma once

namespace cadenzio::PlaybackSampleRate {

/// The nearest whole rate the decoder takes (from 1 Hz up); a rate that is not a
/// positive finite number, or rounds below 1 Hz, gives the default rate.
double whole(double rate);

} // namespace cadenzio::PlaybackSampleRate
