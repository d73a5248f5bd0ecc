// The setting of the application model's benchmarks: a library folder of its own
// with one playlist of songs on a shared tone file, and the model's ports on fake
// devices with timers that never fire and no phone remote advertised.
#pragma once

#include "app/model/OrvoModel.hpp"
#include "audio/device/FakeAudioDevice.hpp"

#include <filesystem>
#include <functional>

namespace cadenzio::bench {

/// Timers that never fire and no turns of an event loop: the benchmarks drive the
/// heartbeat themselves, or time what comes before it.
class IdleScheduler final : public OrvoScheduler {
public:
    void repeatEvery(double, std::function<void()>) override {}
    void after(double, std::function<void()>) override {}
    void soon(std::function<void()>) override {}
};

/// A library folder whose untitled playlist holds `songs` songs of `songSeconds`,
/// each of one stereo track on a tone file `toneSeconds` long, with their tags,
/// loudness and waveform measured already, and whatever `adjust` changes of
/// that; removed afterwards.
class BenchLibrary {
public:
    BenchLibrary(int songs, double songSeconds, double toneSeconds,
                 const std::function<void(ShowDocument&)>& adjust = {});
    ~BenchLibrary();
    BenchLibrary(const BenchLibrary&) = delete;
    BenchLibrary& operator=(const BenchLibrary&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// Ports for a model over the library on the devices: settings in memory, no MIDI,
/// an idle scheduler, and the remote's server on any port without advertising it.
OrvoModelPorts benchModelPorts(const std::filesystem::path& libraryFolder, testing::FakeDeviceSystem& devices);

} // namespace cadenzio::bench
