#include "audio/synthesis/OrvoDemoSongs.hpp"

#include "audio/synthesis/SampleCount.hpp"
#include "core/io/AtomicFile.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace cadenzio::OrvoDemoSongs {
namespace {

constexpr double twoPi = 2 * std::numbers::pi;

/// What makes one song differ from the others.
struct Recipe {
    double bpm;
    int rootNote;                   ///< MIDI note of the key's tonic
    std::array<int, 4> progression; ///< chord roots in semitones above the tonic
    double seconds;
    double level; ///< overall gain, so that the songs differ in loudness
};

// Major triads on 0, 5 and 7 semitones, minor ones elsewhere (the ii, iii and vi chords).
constexpr std::array<Recipe, titles.size()> recipes = {{
    {92, 57, {0, 7, 9, 5}, 36, 0.55},
    {104, 60, {0, 9, 5, 7}, 40, 0.80},
    {118, 62, {0, 5, 9, 7}, 32, 0.40},
    {84, 55, {9, 5, 0, 7}, 42, 0.70},
    {126, 64, {0, 7, 5, 5}, 30, 0.95},
    {76, 59, {0, 4, 9, 5}, 38, 0.50},
    {110, 53, {0, 2, 5, 7}, 34, 0.65},
    {98, 65, {0, 7, 9, 4}, 40, 0.85},
}};

double frequency(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12); }

bool isMajor(int degree) { return degree == 0 || degree == 5 || degree == 7; }

/// A fixed sequence of noise values in -1 … 1.
class Noise {
public:
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1;
    }

private:
    std::uint32_t state_ = 22222u;
};

void appendLittleEndian(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

/// A 16-bit PCM WAV file of the buffer.
std::string wavBytes(const PCMBuffer& buffer) {
    const auto channels = static_cast<std::uint32_t>(buffer.channelCount());
    const auto rate = static_cast<std::uint32_t>(buffer.sampleRate());
    const std::span<const float> samples = buffer.interleavedSamples();
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string bytes = "RIFF";
    appendLittleEndian(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    appendLittleEndian(bytes, 16, 4);
    appendLittleEndian(bytes, 1, 2); // integer PCM
    appendLittleEndian(bytes, channels, 2);
    appendLittleEndian(bytes, rate, 4);
    appendLittleEndian(bytes, rate * channels * 2, 4);
    appendLittleEndian(bytes, channels * 2, 2);
    appendLittleEndian(bytes, 16, 2);
    bytes += "data";
    appendLittleEndian(bytes, dataBytes, 4);
    bytes.reserve(bytes.size() + dataBytes);
    for (const float sample : samples) {
        const auto value = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
        appendLittleEndian(bytes, static_cast<std::uint16_t>(value), 2);
    }
    return bytes;
}

} // namespace

PCMBuffer render(std::size_t index, double sampleRate) {
    const Recipe& recipe = recipes[index % recipes.size()];
    const std::int64_t frames = truncatedSampleCount(recipe.seconds * sampleRate);
    PCMSamples samples(static_cast<std::size_t>(frames) * 2);
    const double beat = 60 / recipe.bpm;
    const double bar = 4 * beat;
    const double eighth = beat / 2;
    Noise noise;
    for (std::int64_t j = 0; j < frames; ++j) {
        const double t = static_cast<double>(j) / sampleRate;
        const int degree = recipe.progression[static_cast<std::size_t>(t / bar) % recipe.progression.size()];
        const double chordRoot = recipe.rootNote + degree;
        const std::array<double, 3> chord = {chordRoot, chordRoot + (isMajor(degree) ? 4 : 3), chordRoot + 7};
        const double inBar = std::fmod(t, bar);
        const double inBeat = std::fmod(t, beat);
        const double inEighth = std::fmod(t, eighth);
        const auto eighthIndex = static_cast<std::int64_t>(t / eighth);

        // A pad of the chord that swells in each bar, detuned a little between the sides.
        double padLeft = 0;
        double padRight = 0;
        const double swell = 1 - std::exp(-inBar * 3);
        for (const double note : chord) {
            const double f = frequency(note);
            padLeft += std::sin(twoPi * f * 0.999 * t);
            padRight += std::sin(twoPi * f * 1.001 * t);
        }
        padLeft *= 0.06 * swell;
        padRight *= 0.06 * swell;

        // A bass on every beat, two octaves down.
        const double bassPhase = twoPi * frequency(chordRoot - 24) * t;
        const double bass = 0.22 * std::exp(-inBeat * 5) * (std::sin(bassPhase) + 0.3 * std::sin(2 * bassPhase));

        // An arpeggio of the chord in eighths, an octave up.
        const double arpNote = chord[static_cast<std::size_t>(eighthIndex % 3)] + 12;
        const double arp = 0.08 * std::exp(-inEighth * 6) * std::sin(twoPi * frequency(arpNote) * t);

        // A kick on beats one and three: a sine falling from 120 to 45 Hz.
        double kick = 0;
        const auto beatIndex = static_cast<std::int64_t>(t / beat);
        if (beatIndex % 2 == 0) {
            const double sweep = 45 + 75 * std::exp(-inBeat * 30);
            kick = 0.45 * std::exp(-inBeat * 10) * std::sin(twoPi * sweep * inBeat);
        }

        // A hi-hat on every eighth, more to the right.
        const double hat = 0.05 * std::exp(-inEighth * 45) * noise.next();

        // Half a second in, two seconds out.
        const double fade = std::min({1.0, t / 0.5, (recipe.seconds - t) / 2});
        const double gain = recipe.level * std::max(fade, 0.0);
        const double left = (padLeft + bass + 1.2 * arp + kick + 0.6 * hat) * gain;
        const double right = (padRight + bass + 0.8 * arp + kick + 1.0 * hat) * gain;
        samples[2 * static_cast<std::size_t>(j)] = static_cast<float>(std::tanh(left));
        samples[2 * static_cast<std::size_t>(j) + 1] = static_cast<float>(std::tanh(right));
    }
    return PCMBuffer(sampleRate, 2, std::move(samples));
}

std::vector<std::filesystem::path> write(const std::filesystem::path& folder, double sampleRate) {
    std::vector<std::filesystem::path> files;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const std::filesystem::path file = folder / (std::string(titles[i]) + ".wav");
        writeFileAtomically(file, wavBytes(render(i, sampleRate)));
        files.push_back(file);
    }
    return files;
}

} // namespace cadenzio::OrvoDemoSongs
