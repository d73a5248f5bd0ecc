/*
 * Synthesizes a faded sine as interleaved samples, choosing its pitch by searching the track's
 * name for known words. The overload taking a track only extracts the name and whether the track
 * is stereo, then hands over to the one that does the work. Nothing is stored between calls, so
 * equal arguments give equal tones.
 */
#include "audio/synthesis/DemoToneGenerator.hpp"

#include "audio/synthesis/SampleCount.hpp"
#include "core/model/TrackDefinition.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace cadenzio {
namespace {

constexpr float level = 0.45f;
constexpr float stereoLeftShare = 0.85f;
constexpr double rampSeconds = 0.01;

// The first word found in the lower-cased name decides the pitch.
constexpr std::array<std::pair<std::string_view, double>, 5> pitchByWord = {{
    {"click", 1000},
    {"bass", 82.41},
    {"playback", 440},
    {"music", 440},
    {"guide", 523.25},
}};
constexpr double otherPitch = 330;

double frequency(std::string_view trackName) {
    std::string name(trackName);
    // Only A to Z are changed, independent of the locale; the bytes of other characters pass
    // through untouched.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); });
    // The table's order decides, not the position in the name: "Bass Click" gives 1000 Hz because
    // "click" is listed first. Parts of words match as well, so "Bassline" gives 82.41 Hz.
    for (const auto& [word, pitch] : pitchByWord) {
        if (name.find(word) != std::string::npos) return pitch;
    }
    return otherPitch;
}

} // namespace

PCMBuffer DemoToneGenerator::buffer(const TrackDefinition& track, double durationSeconds, double sampleRate) {
    return buffer(track.name, track.kind == TrackKind::audioStereo, durationSeconds, sampleRate);
}

PCMBuffer DemoToneGenerator::buffer(std::string_view trackName, bool stereo, double durationSeconds,
                                    double sampleRate) {
    const double seconds = std::min(durationSeconds, maxSynthesizedSeconds);
    // A zero, negative or non-numeric duration comes out as 0 here and is raised to one frame, so
    // the buffer is never empty.
    const std::int64_t frames = std::max<std::int64_t>(truncatedSampleCount(seconds * sampleRate), 1);
    // 480 frames at 48 kHz. Below 100 Hz the ramp would be 0 frames long, and the checks in the
    // loop then skip the fades instead of dividing by zero.
    const std::int64_t ramp = truncatedSampleCount(sampleRate * rampSeconds);
    const double pitch = frequency(trackName);
    const std::size_t channels = stereo ? 2 : 1;
    PCMSamples samples(static_cast<std::size_t>(frames) * channels);
    for (std::int64_t j = 0; j < frames; ++j) {
        double envelope = 1;
        if (ramp >= 1 && j < ramp) {
            envelope = static_cast<double>(j) / static_cast<double>(ramp);
        } else if (ramp >= 1 && j > frames - ramp) {
            envelope = static_cast<double>(frames - j) / static_cast<double>(ramp);
        }
        // The phase is computed from the frame index rather than accumulated, so rounding errors
        // do not build up over a long tone.
        const float s =
            static_cast<float>(std::sin(2 * std::numbers::pi * pitch * static_cast<double>(j) / sampleRate)) * level *
            static_cast<float>(envelope);
        if (stereo) {
            samples[2 * static_cast<std::size_t>(j)] = stereoLeftShare * s;
            samples[2 * static_cast<std::size_t>(j) + 1] = s;
        } else {
            samples[static_cast<std::size_t>(j)] = s;
        }
    }
    return PCMBuffer(sampleRate, static_cast<std::int64_t>(channels), std::move(samples));
}

} // namespace cadenzio
