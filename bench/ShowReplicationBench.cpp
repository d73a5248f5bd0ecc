// Cost of publishing one edit of a show to paired devices: making the patch from the
// last published document to the edited one and applying it to a device's copy,
// timed together, for shows of 100, 1,000 and 10,000 songs of 32 tracks, after a
// one-song edit and after two songs swapped places. The device's copy is made before
// and destroyed after the timed part. Both must grow linearly and stay well under the
// 100 ms publishing interval. After every application the device must carry what the
// edited document carries (no patch left between them); a run where it does not fails.
#include "core/replication/ShowReplication.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace cadenzio {
namespace {

using Clock = std::chrono::steady_clock;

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

const Change kOneSongEdit = [](ShowDocument& d) {
    Song& song = d.songs[d.songs.size() / 2];
    song.title = "Renamed";
    song.tracks[7].mix.volume = 0.5;
};
const Change kTwoSongsSwapped = [](ShowDocument& d) {
    std::swap(d.songs[d.songs.size() / 4], d.songs[d.songs.size() * 3 / 4]);
};

void BM_PublishEdit(benchmark::State& state, const Change& change) {
    const ShowDocument from = show(state.range(0));
    ShowDocument to = from;
    change(to);
    Clock::duration making{}, applying{};
    for (auto _ : state) {
        std::optional<ShowDocument> device = from;
        const auto start = Clock::now();
        const std::optional<ShowPatch> patch = ShowReplication::makePatch(from, to, 1);
        const auto made = Clock::now();
        const bool applied = patch && ShowReplication::apply(*patch, *device);
        const auto end = Clock::now();
        making += made - start;
        applying += end - made;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (!applied || ShowReplication::makePatch(*device, to, 1)) {
            state.SkipWithError("the device does not carry the edited show");
            break;
        }
        device.reset(); // destroyed before the next copy is made, outside the timing
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["make_ms"] = std::chrono::duration<double, std::milli>(making).count() / iterations;
    state.counters["apply_ms"] = std::chrono::duration<double, std::milli>(applying).count() / iterations;
    state.SetComplexityN(state.range(0));
}

BENCHMARK_CAPTURE(BM_PublishEdit, oneSongEdit, kOneSongEdit)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_PublishEdit, twoSongsSwapped, kTwoSongsSwapped)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
} // namespace cadenzio
