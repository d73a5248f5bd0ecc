/*
 * Applies fades and crossfades to interleaved float buffers, frame by frame, with one gain for all
 * channels of a frame. No state is kept between calls: the caller passes in how far a fade has
 * come. applyJumpFadeOut and applyFadeInRamp count the caller's `remaining` down themselves; the
 * other stages take their position by value, so the caller must advance it before the next buffer.
 */
#include "audio/engine/mix/GainStages.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/model/SongFade.hpp"
#include "core/transport/FadeOutCurve.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio::GainStages {
namespace {

void scaleFrame(float* frame, std::int64_t channelCount, float gain) {
    for (std::int64_t c = 0; c < channelCount; ++c) frame[c] *= gain;
}

/// π as the largest single-precision value not above it.
constexpr float pi = 3.1415925f;

} // namespace

void applySongFade(float* output, std::int64_t frameCount, std::int64_t channelCount, std::int64_t regionStart,
                   std::int64_t regionEnd, double fadeInSeconds, double fadeOutSeconds, double sampleRate,
                   std::int64_t startSample) {
    if (!(sampleRate > 0) || frameCount <= 0) return;
    const double regionSeconds = static_cast<double>(regionEnd - regionStart) / sampleRate;
    const SongFade::Lengths fades = SongFade::effective(fadeInSeconds, fadeOutSeconds, regionSeconds);
    const std::int64_t fadeInFrames = saturatedInt64(sampleRate * fades.fadeIn);
    const std::int64_t fadeOutFrames = saturatedInt64(sampleRate * fades.fadeOut);
    const std::int64_t fadeInEnd = regionStart + fadeInFrames;
    const std::int64_t fadeOutStart = regionEnd - fadeOutFrames;
    // Nothing to do when the buffer lies wholly between the fades. At 48000 Hz, with a region of 0
    // to 480000 and effective fades of 1 s and 2 s, the fade-in ends at 48000 and the fade-out
    // starts at 384000, so a buffer of 512 frames at 96000 returns here.
    if (startSample >= fadeInEnd && fadeOutStart >= startSample + frameCount) return;

    for (std::int64_t i = 0; i < frameCount; ++i) {
        const std::int64_t q = startSample + i;
        double gain = 1;
        if (fadeInFrames > 0 && q < fadeInEnd)
            gain = SongFade::gain(static_cast<double>(q - regionStart) / static_cast<double>(fadeInFrames));
        // Multiplied rather than assigned, so a frame that lies in both fades gets both gains.
        if (fadeOutFrames >= 1 && q >= fadeOutStart)
            gain *= SongFade::gain(static_cast<double>(regionEnd - q) / static_cast<double>(fadeOutFrames));
        if (gain != 1) scaleFrame(output + i * channelCount, channelCount, static_cast<float>(gain));
    }
}

void applyFadeOutGain(float* output, std::int64_t frameCount, std::int64_t channelCount, std::int64_t total,
                      std::int64_t remaining) {
    if (total < 1) return;
    const auto totalFrames = static_cast<float>(total);
    // Progress runs from 0 to 1: with a total of 1000, 750 remaining and 250 frames, the buffer
    // goes from 0.25 to 0.5.
    const float p0 = 1.0f - static_cast<float>(remaining) / totalFrames;
    const float g0 = FadeOutCurve::gain(p0);
    const float g1 = FadeOutCurve::gain(std::min(static_cast<float>(frameCount) / totalFrames + p0, 1.0f));
    // The curve is evaluated only at the buffer's two ends, with a straight line between. The last
    // frame stops one step short of g1, which is where the next buffer starts once the caller has
    // lowered `remaining` by frameCount.
    const float step = (g1 - g0) / static_cast<float>(std::max<std::int64_t>(frameCount, 1));
    for (std::int64_t i = 0; i < frameCount; ++i)
        scaleFrame(output + i * channelCount, channelCount, g0 + step * static_cast<float>(i));
}

void applyJumpFadeOut(float* output, std::int64_t frameCount, std::int64_t channelCount, std::int64_t& remaining,
                      std::int64_t total) {
    if (total < 1) return;
    const auto totalFrames = static_cast<float>(total);
    for (std::int64_t i = 0; i < frameCount; ++i) {
        // Frames after the end of the fade are silenced, not left alone. With total and remaining
        // at 4, the gains are 1, 0.75, 0.5, 0.25 and then 0.
        float gain = 0;
        if (remaining >= 1) {
            gain = static_cast<float>(remaining) / totalFrames;
            --remaining;
        }
        scaleFrame(output + i * channelCount, channelCount, gain);
    }
}

void applyFadeInRamp(float* output, std::int64_t frameCount, std::int64_t channelCount, std::int64_t& remaining,
                     std::int64_t total) {
    if (remaining < 1 || total < 1) return;
    const auto totalFrames = static_cast<float>(total);
    // Stops once the ramp is complete, leaving later frames at full level. A total of 4 gives 0,
    // 0.25, 0.5, 0.75 and then untouched frames.
    for (std::int64_t i = 0; i < frameCount && remaining >= 1; ++i) {
        scaleFrame(output + i * channelCount, channelCount, static_cast<float>(total - remaining) / totalFrames);
        --remaining;
    }
}

void mixEqualPowerCrossfade(float* output, const float* outgoing, std::int64_t frameCount, std::int64_t channelCount,
                            std::int64_t elapsed, std::int64_t length) {
    for (std::int64_t i = 0; i < frameCount; ++i) {
        // A crossfade without length is over: only the incoming song is left.
        const float progress =
            length >= 1 ? std::min(static_cast<float>(elapsed + i) / static_cast<float>(length), 1.0f) : 1.0f;
        // Sine and cosine keep the sum of the squared gains at 1; halfway, both are about 0.707.
        // As pi is rounded down, theta stays below a quarter turn and the outgoing gain does not
        // turn negative at the end.
        const float theta = progress * pi / 2.0f;
        const float incomingGain = std::sin(theta);
        const float outgoingGain = std::cos(theta);
        float* frame = output + i * channelCount;
        const float* other = outgoing + i * channelCount;
        for (std::int64_t c = 0; c < channelCount; ++c) frame[c] = incomingGain * frame[c] + outgoingGain * other[c];
    }
}

void addFadingOut(float* output, const float* source, std::int64_t frameCount, std::int64_t channelCount, float gain,
                  std::int64_t remaining, std::int64_t total) {
    if (total < 1) return;
    const float step = gain / static_cast<float>(total);
    // Past the end of the fade nothing is added and the output stays as it is; a negative
    // `remaining` counts as 0.
    const std::int64_t frames = std::min(frameCount, std::max<std::int64_t>(remaining, 0));
    for (std::int64_t i = 0; i < frames; ++i) {
        // Falls in a straight line from `gain`: 0.8 over a total of 4 gives 0.8, 0.6, 0.4, 0.2.
        const float g = step * static_cast<float>(remaining - i);
        float* frame = output + i * channelCount;
        const float* from = source + i * channelCount;
        for (std::int64_t c = 0; c < channelCount; ++c) frame[c] += g * from[c];
    }
}

// Takes a count of samples, not frames: an interleaved buffer needs frames times channels.
void scale(float* samples, std::int64_t sampleCount, float gain) {
    for (std::int64_t i = 0; i < sampleCount; ++i) samples[i] *= gain;
}

} // namespace cadenzio::GainStages
