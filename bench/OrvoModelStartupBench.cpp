// Start-up of the application model on a library of 500 songs: settings, the
// library folder, release notes, PIN and pairing security, reading the working
// folder's document and waveform cache, the engine's audio on a (fake) card, the
// phone remote's server, and the heartbeat's timer. The first song is decoded on
// the engine's background queue: a run in which the constructor made it current
// itself stops with an error. The model's destruction is not timed.
#include "app/model/OrvoModel.hpp"
#include "app/model/OrvoWaveformCache.hpp"
#include "audio/device/FakeAudioDevice.hpp"
#include "audio/support/WavFile.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/showfiles/ShowBundleIO.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace cadenzio;

/// Timers that never fire: the benchmark times the start-up, not the heartbeat.
class IdleScheduler final : public OrvoScheduler {
public:
    void repeatEvery(double, std::function<void()>) override {}
    void after(double, std::function<void()>) override {}
};

/// A library folder of its own whose untitled playlist holds `songs` songs, each
/// of one track on a short shared file, removed afterwards.
class Library {
public:
    explicit Library(int songs)
        : path_(std::filesystem::temp_directory_path() / ("cadenzio-model-bench-" + std::to_string(::getpid()))) {
        const auto folder = ShowBundleIO::defaultBundleURL(OrvoLibrary::bundleName, path_);
        testing::writeFloatWav(ShowBundleIO::mediaDirectory(folder) / "tone.wav", 48000, 2,
                               testing::constantSamples(3, 48000, 2, 0.25f));
        ShowDocument document = OrvoLibrary::newDocument("Playlist");
        for (int i = 0; i < songs; ++i)
            OrvoLibrary::addSong(document, "Song " + std::to_string(i), "tone.wav", 2, 180, std::vector<SongTag>{});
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

void BM_OrvoModelStartup(benchmark::State& state) {
    Library library(static_cast<int>(state.range(0)));
    testing::FakeDeviceSystem devices;
    devices.add("fake:card", 2);
    for (auto _ : state) {
        OrvoModelPorts ports;
        ports.settings = SettingsStore::inMemory();
        ports.environment = OrvoEnvironment{};
        ports.environment.libraryFolder = library.path();
        ports.devices = &devices;
        ports.makeMIDIOutput = PlaybackEngine::noMIDIOutput;
        ports.scheduler = std::make_shared<IdleScheduler>();
        ports.remotePort = 0;
        ports.advertisesRemote = false;
        auto model = std::make_unique<OrvoModel>(std::move(ports));
        state.PauseTiming();
        if (model->document().songs.size() != static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("the library was not read");
        if (model->engine().snapshot().currentSongID) state.SkipWithError("the first song was decoded on this thread");
        model.reset();
        state.ResumeTiming();
    }
    state.counters["songs"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_OrvoModelStartup)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
