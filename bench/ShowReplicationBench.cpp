// Cost of publishing a show to paired devices: making the patch between two
// documents and applying it on a device, for shows of 250, 500 and 1,000 songs of
// 32 tracks, when nothing changed, one track changed, one title changed and two
// songs swapped. Both must grow linearly and stay well under the 100 ms
// publishing interval.
#include "core/replication/ShowReplication.hpp"

#include <benchmark/benchmark.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace cadenzio {
namespace {

ShowDocument show(std::int64_t songCount) {
    ShowDocument document;
    document.manifest.name = "Benchmark";
    for (int g = 0; g < 8; ++g)
        document.groups.push_back(TrackGroup{Uuid::random(), "Group", {}, GroupOutputLayout::stereo, {}, std::nullopt});
    for (std::int64_t s = 0; s < songCount; ++s) {
        Song song;
        song.id = Uuid::random();
        song.title = "Song " + std::to_string(s);
        song.durationSeconds = 240;
        song.lyrics = "[C]Some words [G]to sing";
        song.fadeOutSeconds = 2;
        song.measuredLoudnessLUFS = -14;
        for (int t = 0; t < 32; ++t)
            song.tracks.emplace_back(Uuid::random(), "Track " + std::to_string(t), TrackKind::audioStereo,
                                     document.groups[t % 8].id, OutputRouting{}, TrackMixState{},
                                     "media/" + std::to_string(s) + "/" + std::to_string(t) + ".wav", std::nullopt,
                                     240.0);
        document.songs.push_back(std::move(song));
    }
    return document;
}

using Change = std::function<void(ShowDocument&)>;

const Change kIdentical = [](ShowDocument&) {};
const Change kOneTrack = [](ShowDocument& d) { d.songs[d.songs.size() / 2].tracks[7].mix.volume = 0.5; };
const Change kOneTitle = [](ShowDocument& d) { d.songs[d.songs.size() / 2].title = "Renamed"; };
const Change kReorder = [](ShowDocument& d) { std::swap(d.songs.front(), d.songs.back()); };

void BM_MakePatch(benchmark::State& state, const Change& change) {
    const ShowDocument from = show(state.range(0));
    ShowDocument to = from;
    change(to);
    for (auto _ : state) benchmark::DoNotOptimize(ShowReplication::makePatch(from, to, 1));
    state.SetComplexityN(state.range(0));
}

void BM_ApplyPatch(benchmark::State& state, const Change& change) {
    const ShowDocument from = show(state.range(0));
    ShowDocument to = from;
    change(to);
    // An unchanged show makes no patch; the device then gets one that only restates the order.
    ShowPatch restated{1, 2, std::nullopt, std::nullopt, std::nullopt, {}, {}};
    for (const Song& song : from.songs) restated.songOrder.push_back(song.id);
    const ShowPatch patch = ShowReplication::makePatch(from, to, 1).value_or(restated);
    for (auto _ : state) {
        state.PauseTiming();
        ShowDocument device = from;
        state.ResumeTiming();
        if (!ShowReplication::apply(patch, device)) throw std::logic_error("the patch did not apply");
        benchmark::DoNotOptimize(device);
    }
    state.SetComplexityN(state.range(0));
}

#define REPLICATION_BENCHMARKS(name, change)                                                                           \
    BENCHMARK_CAPTURE(BM_MakePatch, name, change)                                                                      \
        ->Arg(250)                                                                                                     \
        ->Arg(500)                                                                                                     \
        ->Arg(1000)                                                                                                    \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->Complexity(benchmark::oN);                                                                                   \
    BENCHMARK_CAPTURE(BM_ApplyPatch, name, change)                                                                     \
        ->Arg(250)                                                                                                     \
        ->Arg(500)                                                                                                     \
        ->Arg(1000)                                                                                                    \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->Complexity(benchmark::oN)

REPLICATION_BENCHMARKS(identical, kIdentical);
REPLICATION_BENCHMARKS(oneTrack, kOneTrack);
REPLICATION_BENCHMARKS(oneTitle, kOneTitle);
REPLICATION_BENCHMARKS(reorder, kReorder);

} // namespace
} // namespace cadenzio
