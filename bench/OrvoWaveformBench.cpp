// Throughput of the overview waveform builder, fed a four-minute song in buffers of
// 4096 frames as the media scan feeds it, against a plain loop over the whole song
// that computes the same thing: per bucket of totalFrames / 2000 frames, the peak
// and the RMS over all channels. The two run in alternating order, mono and stereo.
// They must agree: equal peaks, and RMS values apart by no more than the rounding
// of the sums (summed in another order); a run where they differ fails.
// "time_over_plain_loop" is our time over the plain loop's.
#include "core/waveform/OrvoWaveformBuilder.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using cadenzio::OrvoWaveform;

constexpr std::size_t kFrames = 48000 * 240 + 1234;
constexpr std::size_t kBuffer = 4096;

/// Noise whose level changes every few seconds, like a song's parts.
std::vector<std::vector<float>> song(std::size_t channels) {
    std::vector<std::vector<float>> planar(channels, std::vector<float>(kFrames));
    std::uint64_t state = 12345;
    for (std::size_t i = 0; i < kFrames; ++i) {
        const float level = 0.1f + 0.8f * static_cast<float>((i / 150000) % 5) / 4;
        for (auto& channel : planar) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            channel[i] = level * static_cast<float>(static_cast<double>(state >> 40) / 8388608.0 - 1.0);
        }
    }
    return planar;
}

OrvoWaveform built(const std::vector<std::vector<float>>& planar) {
    cadenzio::OrvoWaveformBuilder builder(static_cast<std::int64_t>(kFrames), OrvoWaveform::points);
    std::vector<std::span<const float>> buffers(planar.size());
    for (std::size_t offset = 0; offset < kFrames; offset += kBuffer) {
        const std::size_t count = std::min(kBuffer, kFrames - offset);
        for (std::size_t c = 0; c < planar.size(); ++c) buffers[c] = std::span(planar[c]).subspan(offset, count);
        builder.add(buffers);
    }
    return builder.finish();
}

/// The plain loop: bucket after bucket, frame after frame, channel after channel.
OrvoWaveform plainLoop(const std::vector<std::vector<float>>& planar) {
    const std::size_t bucket = std::max<std::size_t>(1, kFrames / OrvoWaveform::points);
    OrvoWaveform waveform;
    for (std::size_t start = 0; start < kFrames; start += bucket) {
        const std::size_t end = std::min(kFrames, start + bucket);
        float peak = 0;
        double sumSquares = 0;
        for (std::size_t i = start; i < end; ++i)
            for (const auto& channel : planar) {
                peak = std::max(peak, std::fabs(channel[i]));
                sumSquares += static_cast<double>(channel[i] * channel[i]);
            }
        waveform.peaks.push_back(std::min(peak, 1.0f));
        const double samples = static_cast<double>((end - start) * planar.size());
        waveform.rms.push_back(static_cast<float>(std::min(std::sqrt(sumSquares / samples), 1.0)));
    }
    return waveform;
}

/// Empty when both found the same peaks and, but for rounding, the same RMS values.
std::string difference(const OrvoWaveform& ours, const OrvoWaveform& plain) {
    if (ours.peaks.size() != plain.peaks.size() || ours.rms.size() != plain.rms.size())
        return std::to_string(ours.peaks.size()) + " buckets, the plain loop " + std::to_string(plain.peaks.size());
    for (std::size_t i = 0; i < ours.peaks.size(); ++i) {
        if (ours.peaks[i] != plain.peaks[i]) return "the peaks of bucket " + std::to_string(i) + " differ";
        if (!(std::fabs(ours.rms[i] - plain.rms[i]) <= 1e-6f * std::max(ours.rms[i], plain.rms[i])))
            return "the RMS of bucket " + std::to_string(i) + " differs";
    }
    return "";
}

void BM_OrvoWaveformBuilderAgainstPlainLoop(benchmark::State& state) {
    const auto planar = song(static_cast<std::size_t>(state.range(0)));
    Clock::duration oursTime{}, plainTime{};
    OrvoWaveform ours, plain;
    bool oursFirst = true;
    for (auto _ : state) {
        const auto runOurs = [&] {
            const auto start = Clock::now();
            ours = built(planar);
            const auto elapsed = Clock::now() - start;
            oursTime += elapsed;
            state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        };
        const auto runPlain = [&] {
            const auto start = Clock::now();
            plain = plainLoop(planar);
            plainTime += Clock::now() - start;
        };
        if (oursFirst) {
            runOurs(), runPlain();
        } else {
            runPlain(), runOurs();
        }
        oursFirst = !oursFirst;
        if (const std::string mismatch = difference(ours, plain); !mismatch.empty()) {
            state.SkipWithError(mismatch.c_str());
            break;
        }
    }
    const double framesBuilt = static_cast<double>(state.iterations()) * static_cast<double>(kFrames);
    const double oursSeconds = std::chrono::duration<double>(oursTime).count();
    state.counters["buckets"] = static_cast<double>(ours.peaks.size());
    state.counters["frames_per_s"] = framesBuilt / oursSeconds;
    state.counters["time_over_plain_loop"] = oursSeconds / std::chrono::duration<double>(plainTime).count();
}
BENCHMARK(BM_OrvoWaveformBuilderAgainstPlainLoop)
    ->ArgName("channels")
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
