// Cost of mixing one song buffer: 2, 16 and 64 stereo tracks over 1 and 16
// groups into 8 output channels, in buffers of 512 and 64 frames, with the
// faders alone and with volume, pan and mute lanes ramping on every track; and
// of a buffer of a two-song crossfade (both songs mixed, the outgoing one's fade
// and the equal-power sum). "budget%" is the time per buffer as a share of the
// buffer's own duration at 48 kHz.
#include "audio/engine/mix/GainStages.hpp"
#include "audio/engine/mix/TrackMixer.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using namespace cadenzio;

constexpr double sampleRate = 48000;
constexpr std::int64_t outputChannels = 8;
// One second of media in a song of ten, so playback positions have to stay within this many frames
// to mix real samples.
constexpr std::int64_t mediaFrames = 48000;
constexpr double songSeconds = 10;

// The generator comes by reference and moves on with each call, so successive tracks get different
// noise.
PCMBuffer noise(std::mt19937& random) {
    std::uniform_real_distribution<float> sample(-0.5f, 0.5f);
    PCMSamples samples(static_cast<std::size_t>(mediaFrames * 2));
    for (auto& s : samples) s = sample(random);
    return PCMBuffer(sampleRate, 2, std::move(samples));
}

/// A lane over the whole song with a point every `spacing` seconds.
AutomationLane lane(AutomatableParameter parameter, AutomationInterpolation interpolation, double spacing, double low,
                    double high) {
    std::vector<AutomationPoint> points;
    // Values alternate, starting with `low`, and the end of the song is included: a spacing of 0.5
    // gives 21 points, from 0 to 10 s. The spacing must be above zero, or the time would never
    // pass the end.
    for (int i = 0; i * spacing <= songSeconds; ++i) points.push_back({Uuid(), i * spacing, i % 2 == 0 ? low : high});
    return AutomationLane(Uuid::random(), parameter, interpolation, std::move(points));
}

struct Show {
    Song song;
    std::vector<TrackGroup> groups;
    PCMByTrackID media;
};

// Builds the groups first, since tracks refer to them by ID. The fixed seed gives the same samples
// in each run; groupCount must be at least 1 because it is used as a divisor.
Show makeShow(std::int64_t trackCount, std::int64_t groupCount, bool automation) {
    Show show;
    std::mt19937 random(7);
    for (std::int64_t j = 0; j < groupCount; ++j) {
        TrackGroup group;
        group.id = Uuid::random();
        // Groups take the output pairs in turn and wrap round: group 5 gives 10 % 8 = 2, so
        // channels 2 and 3. With 16 groups, four share each pair.
        group.setOutputChannels(
            {static_cast<int>(2 * j % outputChannels), static_cast<int>(2 * j % outputChannels + 1)});
        group.mix.volume = 0.8;
        group.mix.pan = 0.1;
        show.groups.push_back(group);
    }
    show.song.id = Uuid::random();
    show.song.durationSeconds = songSeconds;
    show.song.loudnessGainDecibels = -3;
    for (std::int64_t i = 0; i < trackCount; ++i) {
        // Tracks are dealt to the groups in turn, so 2 tracks over 16 groups leave 14 groups
        // without a track.
        TrackDefinition track(Uuid::random(), "Track", TrackKind::audioStereo, show.groups[i % groupCount].id, {},
                              {0.9, -0.2, false});
        if (automation) {
            using P = AutomatableParameter;
            // Within the second that is played, volume has points at 0, 0.5 and 1 s (0.3, 1.2,
            // 0.3), so it ramps both up and down. The second mute point lies at 2 s, beyond the
            // frames played.
            track.automation = {lane(P::volume, AutomationInterpolation::linear, 0.5, 0.3, 1.2),
                                lane(P::pan, AutomationInterpolation::linear, 1, -0.5, 0.5),
                                lane(P::mute, AutomationInterpolation::step, 2, 0, 0.2)};
            track.automationVisibility = {true, true, P::volume};
        }
        // The ID is read here before the track is moved into the song on the next line.
        show.media.emplace(track.id, noise(random));
        show.song.tracks.push_back(std::move(track));
    }
    return show;
}

/// Seconds since `start`, also given to the benchmark as the iteration's time.
double timeSince(std::chrono::steady_clock::time_point start, benchmark::State& state) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Benchmarks registered with UseManualTime take their time from this call, so it has to run
    // once in each iteration.
    state.SetIterationTime(seconds);
    return seconds;
}

std::int64_t nextPosition(std::int64_t position, std::int64_t frames) {
    // The next buffer would end at position + 2 * frames, which must lie below mediaFrames. With
    // 512 frames, 46592 moves on to 47104; from there the sum is 48128, so the position returns to
    // 0.
    return position + 2 * frames < mediaFrames ? position + frames : 0;
}

void reportBudget(benchmark::State& state, double seconds, std::int64_t frames) {
    const double bufferSeconds = static_cast<double>(frames) / sampleRate;
    // Total time over iterations is the mean per buffer. A buffer of 512 frames lasts about 10.67
    // ms, so a mean of 0.1067 ms reports 1 %.
    state.counters["budget%"] = 100 * seconds / static_cast<double>(state.iterations()) / bufferSeconds;
}

void BM_MixSong(benchmark::State& state) {
    const std::int64_t frames = state.range(0);
    const std::int64_t tracks = state.range(1);
    const std::int64_t groups = state.range(2);
    const bool automation = state.range(3) != 0;
    const Show show = makeShow(tracks, groups, automation);
    // Room for two channels per group: 512 frames and 16 groups take 16384 floats. It is allocated
    // before the loop, so the timing leaves it out.
    std::vector<float> bus(static_cast<std::size_t>(2 * frames * groups));
    std::vector<float> output(static_cast<std::size_t>(frames * outputChannels));

    // The playhead moves on by one buffer each time, through the song's first
    // second (where the media lies) and back.
    std::int64_t position = 0;
    double mixingSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TrackMixer::mixSong(show.song, show.groups, show.media, sampleRate, position, frames, outputChannels,
                            bus.data(), groups, output.data(), true);
        // Together with ClobberMemory this makes the compiler treat the output as used, so the
        // mixing cannot be optimised away.
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
        mixingSeconds += timeSince(start, state);
        position = nextPosition(position, frames);
    }
    reportBudget(state, mixingSeconds, frames);
}
// The order of the lists must match the range(0) to range(3) reads above; their product is 24
// runs.
BENCHMARK(BM_MixSong)
    ->ArgNames({"frames", "tracks", "groups", "automation"})
    ->ArgsProduct({{512, 64}, {2, 16, 64}, {1, 16}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_TwoSongCrossfade(benchmark::State& state) {
    const std::int64_t frames = state.range(0);
    const std::int64_t tracks = state.range(1);
    // Both shows start from the same seed, so their samples are alike while their IDs differ. With
    // one group, each is routed to channels 0 and 1.
    const Show incoming = makeShow(tracks, 1, false);
    const Show outgoing = makeShow(tracks, 1, false);
    std::vector<float> bus(static_cast<std::size_t>(2 * frames));
    std::vector<float> output(static_cast<std::size_t>(frames * outputChannels));
    std::vector<float> scratch(output.size());
    // Two seconds at 48 kHz. The position stays below 48000, so it never reaches half of this
    // length.
    const std::int64_t length = 96000;

    std::int64_t position = 0;
    double mixingSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Clearing both buffers is part of the timed work, unlike their allocation.
        std::fill(output.begin(), output.end(), 0.0f);
        TrackMixer::mixSong(incoming.song, incoming.groups, incoming.media, sampleRate, position, frames,
                            outputChannels, bus.data(), 1, output.data(), true);
        std::fill(scratch.begin(), scratch.end(), 0.0f);
        // The outgoing song goes to its own buffer, so that its fade can be applied without
        // touching the incoming one. The mixes run one after the other and share the bus.
        TrackMixer::mixSong(outgoing.song, outgoing.groups, outgoing.media, sampleRate, position, frames,
                            outputChannels, bus.data(), 1, scratch.data(), true);
        // The fade must come before the crossfade, which combines scratch with the output.
        GainStages::applySongFade(scratch.data(), frames, outputChannels, 0, mediaFrames, 0, 2, sampleRate, position);
        GainStages::mixEqualPowerCrossfade(output.data(), scratch.data(), frames, outputChannels, position, length);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
        mixingSeconds += timeSince(start, state);
        position = nextPosition(position, frames);
    }
    reportBudget(state, mixingSeconds, frames);
}
BENCHMARK(BM_TwoSongCrossfade)
    ->ArgNames({"frames", "tracks"})
    ->ArgsProduct({{512, 64}, {2, 16}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
