// An edit of the playlist or its songs a few buffers before the crossfade from a
// six-second opener into a ten-minute song that was prepared long before, with
// the engine on a fake sound card running at a real card's pace: "edit_us" is
// what the edit's call costs the main thread, "dropped" how often the prepared
// long song was let go (and decoded again), and "late_frames" how many frames
// after its due time the crossfade began (the rest of the opener and more when
// none began and the long song came only after a wait).
#include "audio/support/OpenerIntoALongSong.hpp"
#include "support/PacedLoop.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

using namespace cadenzio;
using testing::OpenerIntoALongSong;
using Clock = std::chrono::steady_clock;

constexpr double kLongSeconds = 600;
/// Half a second before the crossfade.
constexpr std::int64_t kStart = OpenerIntoALongSong::openerFrames - 2 * 48000 - 24000;

void BM_EditBeforeCrossfade(benchmark::State& state) {
    const testing::EditBeforeACrossfade& edit =
        testing::editsBeforeACrossfade()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(edit.name);
    double editMicroseconds = 0;
    std::int64_t late = 0;
    int dropped = 0;
    for (auto _ : state) {
        OpenerIntoALongSong show(kLongSeconds);
        if (!show.rig.pumpUntil([&] { return show.longSongPreloads == 1; }, std::chrono::seconds(120))) {
            state.SkipWithError("the long song was not prepared");
            return;
        }
        show.rig.start();
        show.rig.engine.submit(TransportCommand::SeekSamplePosition{kStart});
        show.rig.engine.submit(TransportCommand::Play{});
        std::optional<std::int64_t> crossfadeFrom;
        std::optional<std::int64_t> longFrom;
        std::int64_t cycles = 0;
        const Uuid longSong = show.song(1).id;
        testing::PacedLoop device(std::chrono::microseconds(512 * 1'000'000 / 48000), [&] {
            show.rig.cycle();
            ++cycles;
            if (!crossfadeFrom)
                if (const auto status = show.rig.engine.crossfadeOutgoingStatus())
                    crossfadeFrom = status->samplePosition;
            const TransportSnapshot now = show.rig.engine.snapshot();
            if (!longFrom && now.currentSongID == longSong && now.state == TransportState::playing)
                longFrom = kStart + cycles * 512;
        });
        const std::int64_t due = OpenerIntoALongSong::crossfadeDue(kStart, edit.crossfadeMilliseconds);
        const std::int64_t editAt = std::min(due, OpenerIntoALongSong::crossfadeDue(kStart, 4000)) - 4 * 512;
        const auto position = [&] { return device.between([&] { return show.rig.engine.snapshot().samplePosition; }); };
        show.rig.pumpUntil([&] { return position() >= editAt; });
        const int clearedBefore = show.preloadsCleared;
        const auto start = Clock::now();
        edit.apply(show);
        editMicroseconds =
            std::max(editMicroseconds, std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        show.rig.pumpUntil([&] { return device.between([&] { return longFrom.has_value(); }); },
                           std::chrono::seconds(60));
        device.stop();
        dropped = std::max(dropped, show.preloadsCleared - clearedBefore);
        late = std::max(late, crossfadeFrom ? *crossfadeFrom - due : longFrom.value_or(due) - due);
    }
    state.counters["edit_us"] = editMicroseconds;
    state.counters["dropped"] = dropped;
    state.counters["late_frames"] = static_cast<double>(late);
}

BENCHMARK(BM_EditBeforeCrossfade)
    ->DenseRange(0, static_cast<int>(testing::editsBeforeACrossfade().size()) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace
