// An edit of the playlist or its songs a few buffers before the crossfade from a
// six-second opener into a ten-minute song that was prepared long before, with
// the engine on a fake sound card running at a real card's pace: "edit_us" is
// what the edit's call costs the main thread, "dropped" how often the prepared
// long song was let go (and decoded again), and "late_frames" how many frames
// after its due time the crossfade began (the rest of the opener and more when
// none began and the long song came only after a wait).
#include "audio/engine/PlaybackEngine.hpp"
#include "audio/support/EngineRig.hpp"
#include "audio/support/WavFile.hpp"
#include "core/model/FirstWithID.hpp"
#include "support/PacedLoop.hpp"
#include "support/ScratchFolder.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

namespace {

using namespace cadenzio;
using testing::EngineRig;
using Clock = std::chrono::steady_clock;

constexpr double kLongSeconds = 600;
constexpr std::int64_t kOpenerEnd = 6 * 48000;
constexpr std::int64_t kStart = kOpenerEnd - 2 * 48000 - 24000; // half a second before the crossfade

const std::filesystem::path& longMedia() {
    static testing::ScratchFolder folder;
    static const std::filesystem::path file = [] {
        const std::filesystem::path path = folder / "long.wav";
        testing::writeFloatWav(path, 48000, 2, testing::constantSamples(kLongSeconds, 48000, 2, 0.25f));
        return path;
    }();
    return file;
}

struct Show {
    Show() {
        const std::string opener = rig.addMedia("opener.wav", testing::constantSamples(6, 48000, 2, 0.5f));
        std::filesystem::create_hard_link(longMedia(), rig.show / "media" / "long.wav");
        document = EngineRig::document(
            {EngineRig::audioSong("Opener", opener, 6), EngineRig::audioSong("Long", "long.wav", kLongSeconds),
             EngineRig::audioSong("Third", opener, 6), EngineRig::audioSong("Fourth", opener, 6)},
            PlaylistAdvanceMode::automatic, 4000);
        rig.engine.setOnNextSongDidPreload([this](const Song& song, const auto&) {
            if (song.title == "Long") ++longPreloads;
        });
        rig.engine.setOnNextSongPreloadDidClear([this] { ++cleared; });
        rig.load(document);
        document = *rig.engine.document();
    }
    Playlist& playlist() { return document.playlists[0]; }
    void sync() { rig.engine.syncDocumentPreservingTransport(document, rig.show.path(), playlist()); }

    EngineRig rig;
    ShowDocument document;
    int longPreloads = 0;
    int cleared = 0;
};

struct Edit {
    const char* name;
    std::function<void(Show&)> apply;
};

const Edit kEdits[] = {
    {"skip another song",
     [](Show& show) {
         show.playlist().items[2].isSkipped = true;
         show.rig.engine.replaceActivePlaylistKeepingTransport(show.document, show.playlist());
     }},
    {"reorder",
     [](Show& show) {
         std::swap(show.playlist().items[2], show.playlist().items[3]);
         show.rig.engine.replaceActivePlaylist(show.playlist());
     }},
    {"add",
     [](Show& show) {
         Song added = EngineRig::audioSong("Added", "opener.wav", 6);
         show.document.songs.push_back(added);
         show.playlist().items.push_back({Uuid::random(), added.id, std::nullopt, false});
         show.sync();
     }},
    {"remove",
     [](Show& show) {
         const Uuid gone = show.playlist().items[3].songID;
         show.playlist().items.pop_back();
         std::erase_if(show.document.songs, [&](const Song& song) { return song.id == gone; });
         show.sync();
     }},
    {"loudness evening switched on",
     [](Show& show) {
         show.playlist().evensLoudness = true;
         for (Song& song : show.document.songs) song.loudnessGainDecibels = -3;
         show.rig.engine.syncSongDefinitionFromUI(*firstWithID(show.document.songs, show.playlist().items[0].songID));
         show.sync();
     }},
    {"loop", [](Show& show) { show.rig.engine.submit(TransportCommand::SetPlaylistLoops{true}); }},
};

void BM_EditBeforeCrossfade(benchmark::State& state) {
    const Edit& edit = kEdits[state.range(0)];
    state.SetLabel(edit.name);
    double editMicroseconds = 0;
    std::int64_t late = 0;
    int dropped = 0;
    for (auto _ : state) {
        Show show;
        if (!show.rig.pumpUntil([&] { return show.longPreloads == 1; }, std::chrono::seconds(120))) {
            state.SkipWithError("the long song was not prepared");
            return;
        }
        show.rig.start();
        show.rig.engine.submit(TransportCommand::SeekSamplePosition{kStart});
        show.rig.engine.submit(TransportCommand::Play{});
        std::optional<std::int64_t> crossfadeFrom;
        std::optional<std::int64_t> longFrom;
        std::int64_t cycles = 0;
        const Uuid longSong = show.playlist().items[1].songID;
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
        // The crossfade is due after the buffer that leaves 2 s of the opener.
        const std::int64_t due = kStart + (kOpenerEnd - 96000 - kStart + 511) / 512 * 512;
        const auto position = [&] { return device.between([&] { return show.rig.engine.snapshot().samplePosition; }); };
        show.rig.pumpUntil([&] { return position() >= due - 4 * 512; });
        const int clearedBefore = show.cleared;
        const auto start = Clock::now();
        edit.apply(show);
        editMicroseconds =
            std::max(editMicroseconds, std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        show.rig.pumpUntil([&] { return device.between([&] { return longFrom.has_value(); }); },
                           std::chrono::seconds(60));
        device.stop();
        dropped = std::max(dropped, show.cleared - clearedBefore);
        late = std::max(late, crossfadeFrom ? *crossfadeFrom - due : longFrom.value_or(due) - due);
    }
    state.counters["edit_us"] = editMicroseconds;
    state.counters["dropped"] = dropped;
    state.counters["late_frames"] = static_cast<double>(late);
}

BENCHMARK(BM_EditBeforeCrossfade)
    ->DenseRange(0, static_cast<int>(std::size(kEdits)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace
