// Throughput of the loudness meter beside libebur128 on the same three-minute song
// in the same run, mono and stereo, at 44.1 and 48 kHz. The two run in alternating
// order. The song changes level like music (a quiet intro, verses, louder choruses,
// a soft bridge, pauses of silence), so that the absolute gate drops the silence and
// the relative gate drops the quiet parts. Both must find the same loudness, within
// 0.01 LU, and the same sample peak; a run where they differ fails.
// "speedup_over_libebur128" is libebur128's time over ours.
#include "core/loudness/LoudnessMeter.hpp"

#include <benchmark/benchmark.h>
#include <ebur128.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

/// Level in dBFS and length in seconds of the parts of the song, in order; silence has no level.
struct Part {
    double decibels;
    double seconds;
};
constexpr Part kSong[] = {{-200, 1.5}, {-38, 12}, {-20, 30}, {-12, 25}, {-200, 2},  {-21, 30},
                          {-11, 25},   {-30, 15}, {-12, 28}, {-45, 8},  {-200, 3.5}};

/// Planar samples of the song: pinkish noise (so that the K-weighting matters) with a
/// beat every half second, shaped by the parts' levels; the channels are correlated
/// like a stereo mix but not equal.
std::vector<std::vector<float>> song(unsigned rate, std::size_t channels) {
    std::vector<std::vector<float>> planar(channels);
    std::uint64_t state = 0x9E3779B97F4A7C15ull + rate + channels;
    const auto noise = [&] {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        return static_cast<double>(state >> 11) / 4503599627370496.0 - 1.0;
    };
    double low = 0, side = 0;
    double seconds = 0;
    for (const Part& part : kSong) seconds += part.seconds;
    const auto frames = static_cast<std::size_t>(std::llround(seconds * rate));
    for (auto& channel : planar) channel.reserve(frames);
    std::size_t frame = 0;
    for (const Part& part : kSong) {
        const double amplitude = part.decibels < -150 ? 0 : std::pow(10.0, part.decibels / 20);
        const auto count = static_cast<std::size_t>(std::llround(part.seconds * rate));
        for (std::size_t i = 0; i < count; ++i, ++frame) {
            const double t = static_cast<double>(frame) / rate;
            const double beat = 0.6 + 0.4 * std::exp(-8 * (t - 0.5 * std::floor(2 * t)));
            low = 0.97 * low + 0.03 * noise();
            side = 0.9 * side + 0.1 * noise();
            const double mid = amplitude * beat * (6 * low + 0.3 * noise());
            planar[0].push_back(static_cast<float>(mid + amplitude * side));
            if (channels > 1) planar[1].push_back(static_cast<float>(mid - amplitude * side));
        }
    }
    return planar;
}

struct Measured {
    double lufs = 0;
    double peakDBFS = 0;
};

Measured ours(unsigned rate, const std::vector<std::span<const float>>& buffers) {
    cadenzio::LoudnessMeter meter(rate, static_cast<std::int64_t>(buffers.size()));
    meter.process(buffers);
    return {meter.integratedLUFS().value_or(-HUGE_VAL), meter.samplePeakDBFS()};
}

Measured libebur128(unsigned rate, std::size_t channels, const std::vector<float>& interleaved) {
    ebur128_state* state =
        ebur128_init(static_cast<unsigned>(channels), rate, EBUR128_MODE_I | EBUR128_MODE_SAMPLE_PEAK);
    ebur128_add_frames_float(state, interleaved.data(), interleaved.size() / channels);
    Measured measured;
    ebur128_loudness_global(state, &measured.lufs);
    double peak = 0;
    for (unsigned c = 0; c < channels; ++c) {
        double channelPeak = 0;
        ebur128_sample_peak(state, c, &channelPeak);
        peak = std::max(peak, channelPeak);
    }
    measured.peakDBFS = 20 * std::log10(peak);
    ebur128_destroy(&state);
    return measured;
}

void BM_LoudnessMeterAgainstLibebur128(benchmark::State& state) {
    const auto rate = static_cast<unsigned>(state.range(0));
    const auto channels = static_cast<std::size_t>(state.range(1));
    const auto planar = song(rate, channels);
    const std::vector<std::span<const float>> buffers(planar.begin(), planar.end());
    const std::size_t frames = planar[0].size();
    std::vector<float> interleaved(frames * channels);
    for (std::size_t i = 0; i < frames; ++i)
        for (std::size_t c = 0; c < channels; ++c) interleaved[i * channels + c] = planar[c][i];

    Clock::duration oursTime{}, theirsTime{};
    Measured mine, theirs;
    bool oursFirst = true;
    for (auto _ : state) {
        const auto runOurs = [&] {
            const auto start = Clock::now();
            mine = ours(rate, buffers);
            const auto elapsed = Clock::now() - start;
            oursTime += elapsed;
            state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        };
        const auto runTheirs = [&] {
            const auto start = Clock::now();
            theirs = libebur128(rate, channels, interleaved);
            theirsTime += Clock::now() - start;
        };
        if (oursFirst) {
            runOurs(), runTheirs();
        } else {
            runTheirs(), runOurs();
        }
        oursFirst = !oursFirst;
        if (!(std::fabs(mine.lufs - theirs.lufs) <= 0.01) || !(std::fabs(mine.peakDBFS - theirs.peakDBFS) <= 1e-6)) {
            const std::string message = "ours " + std::to_string(mine.lufs) + " LUFS, peak " +
                                        std::to_string(mine.peakDBFS) + " dBFS; libebur128 " +
                                        std::to_string(theirs.lufs) + " LUFS, peak " + std::to_string(theirs.peakDBFS);
            state.SkipWithError(message.c_str());
            break;
        }
    }
    const double measuredFrames = static_cast<double>(state.iterations()) * static_cast<double>(frames);
    const double oursSeconds = std::chrono::duration<double>(oursTime).count();
    const double theirsSeconds = std::chrono::duration<double>(theirsTime).count();
    state.counters["lufs"] = mine.lufs;
    state.counters["lu_difference"] = mine.lufs - theirs.lufs;
    state.counters["ours_frames_per_s"] = measuredFrames / oursSeconds;
    state.counters["libebur128_frames_per_s"] = measuredFrames / theirsSeconds;
    state.counters["speedup_over_libebur128"] = theirsSeconds / oursSeconds;
}
BENCHMARK(BM_LoudnessMeterAgainstLibebur128)
    ->ArgNames({"rate", "channels"})
    ->ArgsProduct({{44100, 48000}, {1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
