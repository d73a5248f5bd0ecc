/*
 * Writes a complete playlist library to a temporary folder and fills in the ports a benchmarked
 * model runs on. The constructor lays down the media file, then the document, then the waveform
 * cache, all in one bundle folder, and the destructor deletes everything again.
 */
#include "support/OrvoModelBench.hpp"

#include "app/model/OrvoWaveformCache.hpp"
#include "audio/support/WavFile.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/showfiles/ShowBundleIO.hpp"

#include <string>
#include <unistd.h>

namespace cadenzio::bench {

// The process id in the folder name keeps benchmark processes that run side by side apart; within
// one process the name repeats, so only one library may live at a time.
BenchLibrary::BenchLibrary(int songs, double songSeconds, double toneSeconds,
                           const std::function<void(ShowDocument&)>& adjust)
    : path_(std::filesystem::temp_directory_path() / ("cadenzio-model-bench-" + std::to_string(::getpid()))) {
    const auto folder = ShowBundleIO::defaultBundleURL(OrvoLibrary::bundleName, path_);
    testing::writeFloatWav(ShowBundleIO::mediaDirectory(folder) / "tone.wav", 48000, 2,
                           testing::constantSamples(toneSeconds, 48000, 2, 0.25f));
    ShowDocument document = OrvoLibrary::newDocument("Playlist");
    for (int i = 0; i < songs; ++i)
        OrvoLibrary::addSong(document, "Song " + std::to_string(i), "tone.wav", 2, songSeconds, std::vector<SongTag>{});
    // Measured already, as a library is after its first start: nothing is measured in the background.
    for (Song& song : document.songs) {
        song.measuredLoudnessLUFS = -15;
        // Matches the tone file: a constant 0.25 of full scale is 20 · log10(0.25), about -12
        // dBFS.
        song.measuredPeakDBFS = -12;
    }
    // Runs after the defaults and before the save, so its changes win and reach the disk.
    if (adjust) adjust(document);
    ShowBundleIO::save(document, folder);
    const OrvoWaveform waveform{std::vector<float>(OrvoWaveform::points, 0.25f),
                                std::vector<float>(OrvoWaveform::points, 0.25f)};
    OrvoWaveformCache::write(folder, {{"tone.wav", waveform}});
}

BenchLibrary::~BenchLibrary() { std::filesystem::remove_all(path_); }

OrvoModelPorts benchModelPorts(const std::filesystem::path& libraryFolder, testing::FakeDeviceSystem& devices) {
    OrvoModelPorts ports;
    ports.settings = SettingsStore::inMemory();
    ports.environment = OrvoEnvironment{};
    ports.environment.libraryFolder = libraryFolder;
    // Kept as a plain pointer, so the devices must outlive the ports.
    ports.devices = &devices;
    ports.makeMIDIOutput = PlaybackEngine::noMIDIOutput;
    ports.scheduler = std::make_shared<IdleScheduler>();
    ports.remotePort = 0;
    ports.advertisesRemote = false;
    return ports;
}

} // namespace cadenzio::bench
