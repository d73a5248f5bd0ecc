// The gain stages that act on a mixed buffer after the track mixer: the song's
// raised-cosine fades over its play region, the operator's fade-out curve, the
// short linear ramps around jumps, and the equal-power crossfade with an outgoing
// song. Each works in place on interleaved frames and allocates nothing.
#pragma once

#include <cstdint>

namespace cadenzio::GainStages {

/// The song's fade-in and fade-out over its play region [regionStart, regionEnd)
/// (samples at `sampleRate`), for the frames starting at song position
/// `startSample`. The fades are fitted to the region first; frames before the
/// region are silent with a fade-in and frames at or after its end with a fade-out.
void applySongFade(float* output, std::int64_t frameCount, std::int64_t channelCount, std::int64_t regionStart,
                   std::int64_t regionEnd, double fadeInSeconds, double fadeOutSeconds, double sampleRate,
                   std::int64_t startSample);

/// The fade-out curve of a running fade-out of `total` frames with `remaining`
/// left at the buffer's start, interpolated linearly within the buffer. Nothing
/// when `total` is below 1.
void applyFadeOutGain(float* output, std::int64_t frameCount, std::int64_t channelCount, std::int64_t total,
                      std::int64_t remaining);

/// A jump's fade-out: each frame while frames remain gets remaining ÷ total and
/// uses one up; the frames after it are silent. Nothing when `total` is below 1.
void applyJumpFadeOut(float* output, std::int64_t frameCount, std::int64_t channelCount, std::int64_t& remaining,
                      std::int64_t total);

/// A linear fade-in from silence: each frame while frames remain gets
/// (total − remaining) ÷ total and uses one up. Nothing when `remaining` or
/// `total` is below 1.
void applyFadeInRamp(float* output, std::int64_t frameCount, std::int64_t channelCount, std::int64_t& remaining,
                     std::int64_t total);

/// Equal-power sum of the incoming song already in `output` and the outgoing song
/// in `outgoing` over `frameCount` frames, `elapsed` frames into a crossfade of
/// `length` frames: output = sin θ × output + cos θ × outgoing.
void mixEqualPowerCrossfade(float* output, const float* outgoing, std::int64_t frameCount, std::int64_t channelCount,
                            std::int64_t elapsed, std::int64_t length);

/// Adds `source` into `output`, fading out linearly from `gain`: frame i gets
/// gain × (remaining − i) ÷ total, silence once nothing remains.
void addFadingOut(float* output, const float* source, std::int64_t frameCount, std::int64_t channelCount, float gain,
                  std::int64_t remaining, std::int64_t total);

/// Multiplies every sample by `gain`.
void scale(float* samples, std::int64_t sampleCount, float gain);

} // namespace cadenzio::GainStages
