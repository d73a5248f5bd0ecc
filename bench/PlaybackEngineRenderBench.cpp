// Cost of one whole render cycle of the playback engine, as a device drives it:
// commands, the mix snapshot, the track mixer, fades, ramps, meters, the clock
// and the end-of-song test. 2, 16 and 64 stereo tracks over 1 and 16 groups into
// 8 output channels, in buffers of 512 and 64 frames, with the faders alone and
// with volume and pan lanes ramping on every track; and a buffer in the middle
// of a two-song crossfade. Each measurement follows a warm-up and fails when
// the measured cycles were silent. "budget%" is the time per buffer as a share
// of the buffer's own duration at 48 kHz. Last, the longest time the main
// thread holds the render lock while it edits a 1,000-song show.
#include "audio/device/FakeAudioDevice.hpp"
#include "audio/engine/PlaybackEngine.hpp"
#include "audio/engine/threading/ManualMainQueue.hpp"
#include "audio/support/WavFile.hpp"
#include "core/showfiles/ShowBundleIO.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

using namespace cadenzio;

constexpr std::int64_t outputChannels = 8;

/// A show folder of its own with one ten-second noise file, removed afterwards.
class ShowFolder {
public:
    ShowFolder() : path_(std::filesystem::temp_directory_path() / ("cadenzio-bench-" + std::to_string(::getpid()))) {
        testing::writeFloatWav(ShowBundleIO::mediaDirectory(path_) / "noise.wav", 48000, 2,
                               testing::noiseSamples(10, 48000, 2, 0.3f, 5));
    }
    ~ShowFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

AutomationLane ramp(AutomatableParameter parameter, double low, double high) {
    std::vector<AutomationPoint> points;
    for (int i = 0; i <= 20; ++i) points.push_back({Uuid::random(), i * 0.5, i % 2 == 0 ? low : high});
    return AutomationLane(Uuid::random(), parameter, AutomationInterpolation::linear, std::move(points));
}

Song songOf(std::int64_t tracks, const std::vector<TrackGroup>& groups, bool automation) {
    Song song;
    song.id = Uuid::random();
    song.title = "Bench";
    song.durationSeconds = 10;
    song.fadeInSeconds = 0.5;
    song.fadeOutSeconds = 0.5;
    for (std::int64_t i = 0; i < tracks; ++i) {
        TrackDefinition track(Uuid::random(), "Track", TrackKind::audioStereo,
                              groups[static_cast<std::size_t>(i) % groups.size()].id, {}, {0.9, -0.2, false},
                              "noise.wav");
        if (automation) {
            track.automation = {ramp(AutomatableParameter::volume, 0.3, 1.2),
                                ramp(AutomatableParameter::pan, -0.5, 0.5)};
            track.automationVisibility = {true, true};
        }
        song.tracks.push_back(std::move(track));
    }
    return song;
}

struct Rig {
    Rig(std::vector<TrackGroup> groups, std::vector<Song> songs, PlaylistAdvanceMode mode, double crossfadeMilliseconds)
        : device(devices.add("bench", outputChannels)), engine(queue, devices, PlaybackEngine::noMIDIOutput, {}) {
        ShowDocument document;
        document.manifest.sampleRate = 48000;
        document.groups = std::move(groups);
        document.songs = songs;
        Playlist playlist;
        playlist.id = Uuid::random();
        playlist.advanceMode = mode;
        playlist.crossfadeMilliseconds = crossfadeMilliseconds;
        for (const Song& song : songs) playlist.items.push_back({Uuid::random(), song.id, std::nullopt, false});
        document.playlists.push_back(playlist);
        engine.load(document, folder.path(), std::nullopt, std::nullopt);
        engine.selectOutputDevice("bench");
        engine.startAudio();
        engine.submit(TransportCommand::Play{});
    }

    static std::vector<TrackGroup> groups(std::int64_t count) {
        std::vector<TrackGroup> groups;
        for (std::int64_t j = 0; j < count; ++j) {
            TrackGroup group;
            group.id = Uuid::random();
            group.setOutputChannels(
                {static_cast<int>(2 * j % outputChannels), static_cast<int>(2 * j % outputChannels + 1)});
            groups.push_back(group);
        }
        return groups;
    }

    /// Serves the main thread's work until the next song is preloaded.
    void awaitPreload() {
        bool preloaded = false;
        engine.setOnNextSongDidPreload([&](const Song&, const auto&) { preloaded = true; });
        while (!preloaded) {
            engine.serviceTransport(1);
            queue.runUntil([&] { return preloaded; }, std::chrono::milliseconds(50));
        }
    }

    /// One device cycle of `frames` frames.
    void cycle(std::vector<float>& output, std::vector<AudioBuffer>& buffers, std::int64_t frames) {
        testing::runCycle(device, buffers, sampleTime);
        sampleTime += static_cast<double>(frames);
        benchmark::DoNotOptimize(output.data());
    }

    ShowFolder folder;
    ManualMainQueue queue;
    testing::FakeDeviceSystem devices;
    testing::FakeDeviceState& device;
    PlaybackEngine engine;
    double sampleTime = 0;
};

/// Times whole cycles of `frames` after a warm-up of the same cycles (caches,
/// the play fade-in, the first reads of every lane), and fails when the
/// measured cycles played nothing, so that a silent engine cannot look fast.
void measure(benchmark::State& state, Rig& rig, std::int64_t frames, int warmUpCycles = 200) {
    std::vector<float> output(static_cast<std::size_t>(frames * outputChannels));
    std::vector<AudioBuffer> buffers{{static_cast<std::uint32_t>(outputChannels),
                                      static_cast<std::uint32_t>(output.size() * sizeof(float)), output.data()}};
    for (int i = 0; i < warmUpCycles; ++i) rig.cycle(output, buffers, frames);
    double seconds = 0;
    float loudest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        rig.cycle(output, buffers, frames);
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        for (const float sample : output) loudest = std::max(loudest, std::abs(sample));
    }
    if (!(loudest > 0.01f)) state.SkipWithError("the measured cycles played nothing");
    const double bufferSeconds = static_cast<double>(frames) / 48000;
    state.counters["budget%"] = 100 * seconds / static_cast<double>(state.iterations()) / bufferSeconds;
}

void BM_RenderCycle(benchmark::State& state) {
    const std::int64_t frames = state.range(0);
    const auto groups = Rig::groups(state.range(2));
    Rig rig(groups, {songOf(state.range(1), groups, state.range(3) != 0)}, PlaylistAdvanceMode::manual, 0);
    // Play the song's middle over and over.
    rig.engine.setAuditionLoop(std::pair(1.0, 9.0));
    measure(state, rig, frames);
}
BENCHMARK(BM_RenderCycle)
    ->ArgNames({"frames", "tracks", "groups", "automation"})
    ->ArgsProduct({{512, 64}, {2, 16, 64}, {1, 16}, {0, 1}})
    ->UseManualTime()
    ->Iterations(2000);

void BM_RenderCycleInCrossfade(benchmark::State& state) {
    const std::int64_t frames = state.range(0);
    const auto groups = Rig::groups(1);
    // A 20 s crossfade setting overlaps the ten-second songs by half of each:
    // from 5 s into the first song on, every buffer mixes both.
    Rig rig(groups, {songOf(1, groups, false), songOf(1, groups, false)}, PlaylistAdvanceMode::automatic, 20000);
    rig.awaitPreload();
    std::vector<float> output(static_cast<std::size_t>(frames * outputChannels));
    std::vector<AudioBuffer> buffers{{static_cast<std::uint32_t>(outputChannels),
                                      static_cast<std::uint32_t>(output.size() * sizeof(float)), output.data()}};
    while (!rig.engine.crossfadeOutgoingStatus()) rig.cycle(output, buffers, frames);
    // A short warm-up: the overlap lasts five seconds.
    measure(state, rig, frames, 20);
    if (!rig.engine.crossfadeOutgoingStatus()) state.SkipWithError("the crossfade ended during the measurement");
}
// 20 and 400 buffers of 512 frames stay inside the five seconds of overlap.
BENCHMARK(BM_RenderCycleInCrossfade)->ArgNames({"frames"})->Arg(512)->Arg(64)->UseManualTime()->Iterations(400);

/// The edits of the main thread that reach the render state.
enum class Edit {
    advanceMode,
    loops,
    replacePlaylist,
    replacePlaylistKeepingTransport,
    syncDocument,
    songDefinition,
    songTrim
};

void BM_RenderLockHoldDuringEdits(benchmark::State& state) {
    const auto edit = static_cast<Edit>(state.range(0));
    const auto groups = Rig::groups(16);
    std::vector<Song> songs;
    for (int i = 0; i < 1000; ++i) songs.push_back(songOf(4, groups, true));
    Rig rig(groups, songs, PlaylistAdvanceMode::manual, 0);
    const ShowDocument document = *rig.engine.document();
    Playlist playlist = document.playlists.front();

    // A render thread plays meanwhile, so that the hand-overs meet it as in a show.
    std::atomic<bool> running{true};
    std::thread renderThread([&] {
        std::vector<float> output(static_cast<std::size_t>(64 * outputChannels));
        std::vector<AudioBuffer> buffers{{static_cast<std::uint32_t>(outputChannels),
                                          static_cast<std::uint32_t>(output.size() * sizeof(float)), output.data()}};
        while (running.load(std::memory_order_relaxed)) {
            rig.cycle(output, buffers, 64);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });

    rig.engine.takeLongestRenderLockHold();
    std::int64_t round = 0;
    for (auto _ : state) {
        ++round;
        Song song = songs[0];
        const auto start = std::chrono::steady_clock::now();
        switch (edit) {
        case Edit::advanceMode:
            rig.engine.submit(TransportCommand::SetPlaylistAdvanceMode{round % 2 ? PlaylistAdvanceMode::automatic
                                                                                 : PlaylistAdvanceMode::manual});
            break;
        case Edit::loops: rig.engine.submit(TransportCommand::SetPlaylistLoops{round % 2 == 1}); break;
        case Edit::replacePlaylist:
            playlist.name = "Set " + std::to_string(round);
            rig.engine.replaceActivePlaylist(playlist);
            break;
        case Edit::replacePlaylistKeepingTransport:
            playlist.name = "Set " + std::to_string(round);
            rig.engine.replaceActivePlaylistKeepingTransport(document, playlist);
            break;
        case Edit::syncDocument: {
            ShowDocument edited = document;
            edited.songs[500].title = "Renamed " + std::to_string(round);
            rig.engine.syncDocumentPreservingTransport(edited, rig.folder.path(), std::nullopt);
            break;
        }
        case Edit::songDefinition:
            song.tracks[0].mix.volume = round % 2 ? 0.5 : 0.7;
            rig.engine.syncSongDefinitionFromUI(song);
            break;
        case Edit::songTrim:
            song.trimEndSeconds = round % 2 ? 8.0 : 9.0;
            rig.engine.applySongTrimFromUI(song);
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // The application's tick frees what the engine let go of.
        rig.engine.serviceTransport(1);
        rig.queue.runPending();
    }
    running = false;
    renderThread.join();
    state.counters["longestHold_us"] =
        std::chrono::duration<double, std::micro>(rig.engine.takeLongestRenderLockHold()).count();
}
// The longest time the main thread held the render lock (which a render cycle
// may wait for) while it edits a 1,000-song show; the time is the edit's own.
BENCHMARK(BM_RenderLockHoldDuringEdits)->ArgNames({"edit"})->DenseRange(0, 6)->UseManualTime()->Iterations(200);

} // namespace
