#include "audio/synthesis/ClickSynth.hpp"

#include "audio/synthesis/SampleCount.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace cadenzio {
namespace {

constexpr double gain = 0.8;
constexpr double releaseSeconds = 0.002;

// A click of `seconds` at `rate`: sample i = release(i) × shape(t), t = i ÷ rate.
template <class Shape>
std::vector<float> click(double seconds, double rate, Shape shape) {
    std::vector<float> samples(static_cast<std::size_t>(truncatedSampleCount(seconds * rate)));
    const auto n = static_cast<double>(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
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

double square(double frequency, double t) { return std::sin(2 * std::numbers::pi * frequency * t) >= 0 ? 1.0 : -1.0; }

} // namespace

std::vector<float> ClickSynth::woodblockVoice(bool accent, double sampleRate) {
    return sineVoice(0.045, accent ? 1650 : 1100, 0.0008, 90, sampleRate);
}

std::vector<float> ClickSynth::beepVoice(bool accent, double sampleRate) {
    return sineVoice(0.06, accent ? 1500 : 1000, 0.002, 38, sampleRate);
}

std::vector<float> ClickSynth::cowbellVoice(bool accent, double sampleRate) {
    const double h = accent ? 1.12 : 1.0;
    return click(0.16, sampleRate, [h](double t) {
        const double tone = (0.6 * square(540 * h, t) + 0.48 * square(810 * h, t) + 0.15 * square(1620 * h, t)) / 2.05;
        return attack(t, 0.001) * std::exp(-24 * t) * tone * gain;
    });
}

std::vector<float> ClickSynth::hihatVoice(bool accent, double sampleRate) {
    const double decayRate = accent ? 42 : 80;
    std::uint32_t state = 0x12345678;
    double previous = 0;
    return click(accent ? 0.075 : 0.045, sampleRate, [&](double t) {
        state = state * 1664525u + 1013904223u;
        const double noise = static_cast<std::int32_t>(state) / 2147483647.0;
        const double sample = std::exp(-decayRate * t) * ((noise - previous) * 0.5) * gain;
        previous = noise;
        return sample;
    });
}

} // namespace cadenzio
