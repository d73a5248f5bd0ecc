/*
 * Makes metronome audio in two stages: short click voices are computed from a formula, then mixed
 * into a silent mono buffer at the times a click grid supplies. The voices share one helper that
 * sets the length and the closing release, while each passes in its own waveform and decay. Song
 * tracks and count-ins differ only in how they size the buffer and obtain their ticks; both bring
 * the settings into range first and end in the same mixing step. No state outlives a call.
 */
#include "audio/synthesis/ClickSynth.hpp"

#include "audio/synthesis/SampleCount.hpp"
#include "core/click/ClickGrid.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

namespace cadenzio {
namespace {

constexpr double gain = 0.8;
// The exponential decay alone does not reach silence: a beep still has exp(-38 × 0.06), about 10 %
// of its level, when it ends. This closing ramp keeps that remainder from breaking off with an
// audible step.
constexpr double releaseSeconds = 0.002;

// A click of `seconds` at `rate`: sample i = release(i) × shape(t), t = i ÷ rate.
template <class Shape>
std::vector<float> click(double seconds, double rate, Shape shape) {
    std::vector<float> samples(static_cast<std::size_t>(truncatedSampleCount(seconds * rate)));
    const auto n = static_cast<double>(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Stays at 1 until the last 2 ms, then falls in a line. At 48 kHz the ramp is 96 samples
        // long, so the final sample is scaled by 1/96 and the one after it would be 0.
        const double release = std::min((n - static_cast<double>(i)) / (rate * releaseSeconds), 1.0);
        samples[i] = static_cast<float>(release * shape(t));
    }
    return samples;
}

double attack(double t, double attackSeconds) { return t < attackSeconds ? t / attackSeconds : 1.0; }

std::vector<float> sineVoice(double seconds, double frequency, double attackSeconds, double decayRate, double rate) {
    return click(seconds, rate, [&](double t) {
        return std::sin(2 * std::numbers::pi * frequency * t) * attack(t, attackSeconds) * std::exp(-decayRate * t) *
               gain;
    });
}

// Only the sign of the sine is used; a sine of exactly 0 counts as high, so the result is never 0.
double square(double frequency, double t) { return std::sin(2 * std::numbers::pi * frequency * t) >= 0 ? 1.0 : -1.0; }

// The settings brought into their ranges once more, so that a tempo or level set
// out of range by hand can make neither an endless count-in nor a louder click.
ClickSettings inRange(const ClickSettings& s) {
    return ClickSettings(s.bpm, s.beatsPerBar, s.beatUnit, s.sound, s.accentLevel, s.beatLevel, s.subdivision,
                         s.subdivisionLevel, s.firstBeatSeconds, s.fromFileStart, s.referenceTrackID);
}

// The count-in's length, no longer than a sound made from a document alone may be.
double countInSeconds(const ClickSettings& settings, std::int64_t bars) {
    return std::min(ClickGrid::countInSeconds(settings, bars), maxSynthesizedSeconds);
}

double levelOf(ClickTick::Kind kind, const ClickSettings& settings) {
    switch (kind) {
    case ClickTick::Kind::accent: return settings.accentLevel;
    case ClickTick::Kind::beat: return settings.beatLevel;
    case ClickTick::Kind::subdivision: return settings.subdivisionLevel;
    }
    // Reached only by a value outside the enumeration; level 0 makes `render` skip the tick.
    return 0;
}

} // namespace

std::vector<float> ClickSynth::voice(ClickSound sound, bool accent, double sampleRate) {
    switch (sound) {
    case ClickSound::woodblock: return woodblockVoice(accent, sampleRate);
    case ClickSound::cowbell: return cowbellVoice(accent, sampleRate);
    case ClickSound::hihat: return hihatVoice(accent, sampleRate);
    case ClickSound::beep: return beepVoice(accent, sampleRate);
    }
    return {};
}

std::vector<float> ClickSynth::woodblockVoice(bool accent, double sampleRate) {
    return sineVoice(0.045, accent ? 1650 : 1100, 0.0008, 90, sampleRate);
}

std::vector<float> ClickSynth::beepVoice(bool accent, double sampleRate) {
    return sineVoice(0.06, accent ? 1500 : 1000, 0.002, 38, sampleRate);
}

std::vector<float> ClickSynth::cowbellVoice(bool accent, double sampleRate) {
    const double h = accent ? 1.12 : 1.0;
    return click(0.16, sampleRate, [h](double t) {
        // The weights add up to 1.23, so dividing by 2.05 limits the mix to 0.6, and the gain
        // brings the cowbell's peak to at most 0.48.
        const double tone = (0.6 * square(540 * h, t) + 0.48 * square(810 * h, t) + 0.15 * square(1620 * h, t)) / 2.05;
        return attack(t, 0.001) * std::exp(-24 * t) * tone * gain;
    });
}

std::vector<float> ClickSynth::hihatVoice(bool accent, double sampleRate) {
    const double decayRate = accent ? 42 : 80;
    // Starting from the same seed in each call is what makes hi-hats repeat sample for sample. The
    // shape below carries state from one sample to the next, so `click` must call it once per
    // sample and in order.
    std::uint32_t state = 0x12345678;
    double previous = 0;
    return click(accent ? 0.075 : 0.045, sampleRate, [&](double t) {
        state = state * 1664525u + 1013904223u;
        const double noise = static_cast<std::int32_t>(state) / 2147483647.0;
        // Subtracting the previous noise value weakens the low frequencies and leaves a bright
        // hiss. Two values near -1 and 1 can differ by 2, hence the factor 0.5.
        const double sample = std::exp(-decayRate * t) * ((noise - previous) * 0.5) * gain;
        previous = noise;
        return sample;
    });
}

PCMBuffer ClickSynth::buffer(const ClickSettings& settings, const std::vector<SongMarker>& markers,
                             double durationSeconds, double sampleRate) {
    const std::int64_t frames = roundedSampleCount(durationSeconds * sampleRate);
    PCMSamples samples(static_cast<std::size_t>(frames));
    if (frames >= 1) {
        const ClickSettings kept = inRange(settings);
        render(kept, ClickGrid::ticks(kept, markers, durationSeconds), sampleRate, samples);
    }
    return PCMBuffer(sampleRate, 1, std::move(samples));
}

std::int64_t ClickSynth::countInFrames(const ClickSettings& settings, std::int64_t bars, double sampleRate) {
    return roundedSampleCount(sampleRate * countInSeconds(inRange(settings), bars));
}

PCMBuffer ClickSynth::countInBuffer(const ClickSettings& settings, std::int64_t bars, double sampleRate) {
    ClickSettings beatsOnly = inRange(settings);
    // With one subdivision per beat no ticks fall between the beats. The frame count and the ticks
    // below are both derived from this copy, so they describe the same count-in.
    beatsOnly.subdivision = 1;
    PCMSamples samples(static_cast<std::size_t>(countInFrames(beatsOnly, bars, sampleRate)));
    if (!samples.empty()) {
        const double seconds = countInSeconds(beatsOnly, bars);
        render(beatsOnly, ClickGrid::ticksAtConstantTempo(beatsOnly, seconds, 0.0), sampleRate, samples);
    }
    return PCMBuffer(sampleRate, 1, std::move(samples));
}

void ClickSynth::render(const ClickSettings& settings, std::span<const ClickTick> ticks, double sampleRate,
                        std::span<float> into) {
    // Every click of one kind sounds the same, so each voice is made once.
    const std::vector<float> accented = voice(settings.sound, true, sampleRate);
    const std::vector<float> plain = voice(settings.sound, false, sampleRate);
    const auto length = static_cast<double>(into.size());
    for (const ClickTick& tick : ticks) {
        const double start = std::round(sampleRate * tick.seconds);
        // Written as a negated condition so that a time that is not a number is dropped too. A
        // tick that rounds to the buffer's length is also left out, as there is no frame for it;
        // the cast below relies on this check.
        if (!(start >= 0 && start < length)) continue;
        const double level = levelOf(tick.kind, settings);
        if (!(level > 0)) continue;
        const std::vector<float>& click = tick.kind == ClickTick::Kind::accent ? accented : plain;
        const std::span<float> target = into.subspan(static_cast<std::size_t>(start));
        // A click near the end is cut to the room left: one starting 100 frames before the end
        // writes only 100 samples.
        const std::size_t count = std::min(click.size(), target.size());
        for (std::size_t j = 0; j < count; ++j) target[j] += static_cast<float>(click[j] * level);
    }
    // Clicks are added, so tails that overlap can exceed full scale. Clamping waits until all are
    // mixed; doing it per click would make the result depend on their order.
    for (float& sample : into) sample = std::clamp(sample, -1.0f, 1.0f);
}

} // namespace cadenzio
