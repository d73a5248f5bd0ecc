// One heartbeat of the application model over a library of 500 songs: running
// the main queue, servicing the engine, publishing its snapshot, settling
// navigation, mirroring crossfade, stop-after and levels, with the device poll
// every 40th and the resume save every 20th heartbeat falling into the average.
// Cases: 0 stopped and 1 playing while a (fake) card runs, where the engine's
// own thread mixes; 2 playing without a card, where the heartbeat also mixes
// 0.05 s of audio. "budget%" is the time per heartbeat as a share of its 50 ms.
#include "app/model/OrvoModel.hpp"
#include "app/model/OrvoWaveformCache.hpp"
#include "audio/device/FakeAudioDevice.hpp"
#include "audio/support/WavFile.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/showfiles/ShowBundleIO.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

using namespace cadenzio;

class IdleScheduler final : public OrvoScheduler {
public:
    void repeatEvery(double, std::function<void()>) override {}
    void after(double, std::function<void()>) override {}
};

class Library {
public:
    explicit Library(int songs)
        : path_(std::filesystem::temp_directory_path() / ("cadenzio-tick-bench-" + std::to_string(::getpid()))) {
        const auto folder = ShowBundleIO::defaultBundleURL(OrvoLibrary::bundleName, path_);
        testing::writeFloatWav(ShowBundleIO::mediaDirectory(folder) / "tone.wav", 48000, 2,
                               testing::constantSamples(600, 48000, 2, 0.25f));
        ShowDocument document = OrvoLibrary::newDocument("Playlist");
        for (int i = 0; i < songs; ++i)
            OrvoLibrary::addSong(document, "Song " + std::to_string(i), "tone.wav", 2, 600, std::vector<SongTag>{});
        // Measured already, as a library is after its first start: nothing is measured in the background.
        for (Song& song : document.songs) {
            song.measuredLoudnessLUFS = -15;
            song.measuredPeakDBFS = -12;
        }
        ShowBundleIO::save(document, folder);
        const OrvoWaveform waveform{std::vector<float>(2000, 0.25f), std::vector<float>(2000, 0.25f)};
        OrvoWaveformCache::write(folder, {{"tone.wav", waveform}});
    }
    ~Library() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

enum class Case { stoppedWithCard, playingWithCard, playingWithoutCard };

void BM_OrvoModelTick(benchmark::State& state) {
    const auto which = static_cast<Case>(state.range(1));
    Library library(static_cast<int>(state.range(0)));
    testing::FakeDeviceSystem devices;
    if (which != Case::playingWithoutCard) devices.add("fake:card", 2);
    OrvoModelPorts ports;
    ports.settings = SettingsStore::inMemory();
    ports.environment = OrvoEnvironment{};
    ports.environment.libraryFolder = library.path();
    ports.devices = &devices;
    ports.makeMIDIOutput = PlaybackEngine::noMIDIOutput;
    ports.scheduler = std::make_shared<IdleScheduler>();
    ports.remotePort = 0;
    ports.advertisesRemote = false;
    OrvoModel model(std::move(ports));

    // The first song made current, the transport started where the case wants it.
    std::vector<float> output(512 * 2);
    std::vector<AudioBuffer> buffers{{2, static_cast<std::uint32_t>(output.size() * sizeof(float)), output.data()}};
    auto cycle = [&] {
        if (which != Case::playingWithoutCard) testing::runCycle(devices.entries[0].state, buffers, 0);
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!model.snapshot().currentSongID && std::chrono::steady_clock::now() < deadline) {
        model.tick();
        cycle();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!model.snapshot().currentSongID) {
        state.SkipWithError("the first song did not load");
        return;
    }
    if (which != Case::stoppedWithCard) {
        model.togglePlayPause();
        cycle();
        model.tick();
    }

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        model.tick();
        benchmark::DoNotOptimize(model.snapshot());
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    if (which != Case::stoppedWithCard && model.snapshot().state != TransportState::playing)
        state.SkipWithError("the transport did not play");
    state.counters["budget%"] =
        100 * seconds.count() / static_cast<double>(state.iterations()) / OrvoModel::tickSeconds;
}
BENCHMARK(BM_OrvoModelTick)
    ->ArgNames({"songs", "case"})
    ->Args({500, static_cast<int>(Case::stoppedWithCard)})
    ->Args({500, static_cast<int>(Case::playingWithCard)})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
// 200 s of playing, well inside the first song.
BENCHMARK(BM_OrvoModelTick)
    ->ArgNames({"songs", "case"})
    ->Args({500, static_cast<int>(Case::playingWithoutCard)})
    ->Iterations(4000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace
