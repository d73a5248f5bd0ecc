// An application model under test with fake ports: a library of songs written
// into the untitled working folder of the XDG data folder (or a folder of the
// test's own), settings in memory, virtual time, scripted questions and panels,
// a save's file work run on the test's thread unless a test asks otherwise, and
// either fake output devices or a real JACK server, reports sent to the loopback
// and an optional update driver. Helpers run the heartbeat and wait for the
// engine's background decodes.
#pragma once

#include "app/model/OrvoModel.hpp"
#include "app/model/support/ModelPorts.hpp"
#include "audio/device/FakeAudioDevice.hpp"
#include "core/model/ShowDocument.hpp"
#include "network/support/LoopbackHttpServer.hpp"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace cadenzio::testing {

/// The fake devices, less the ones a test has unplugged. The model reads the
/// list on a thread of its own.
class PluggableDevices final : public AudioDeviceSystem {
public:
    std::vector<AudioDeviceInfo> outputDevices() override {
        std::vector<AudioDeviceInfo> listed;
        std::lock_guard lock(mutex_);
        for (AudioDeviceInfo& device : fake.outputDevices())
            if (!unplugged_.contains(device.uid)) listed.push_back(std::move(device));
        ++reads_;
        return listed;
    }
    std::unique_ptr<AudioDevice> open(const AudioDeviceInfo& device) override {
        std::lock_guard lock(mutex_);
        return unplugged_.contains(device.uid) ? nullptr : fake.open(device);
    }
    /// How many times the list has been read.
    int reads() const { return reads_.load(); }
    void unplug(const std::string& uid) {
        std::lock_guard lock(mutex_);
        unplugged_.insert(uid);
    }

    /// Set up before the model starts.
    FakeDeviceSystem fake;

private:
    std::mutex mutex_;
    std::set<std::string> unplugged_;
    std::atomic<int> reads_ = 0;
};

class ModelRig {
public:
    /// How long a wait for the model's own work (a decode, a file read, a job of
    /// its pools) may take under the address sanitizer with every core busy: only
    /// a hang takes longer.
    static constexpr std::chrono::seconds patience{120};

    /// Removes what earlier models left in the default library folder.
    ModelRig();
    ~ModelRig();
    ModelRig(const ModelRig&) = delete;
    ModelRig& operator=(const ModelRig&) = delete;

    /// "Cadenzio Orvo" in the XDG data folder.
    static std::filesystem::path defaultLibrary();
    /// The untitled working folder of the library the model will use.
    std::filesystem::path untitledFolder() const;

    /// A constant-level stereo WAV of `seconds` in the folder's media, and a song of
    /// it added to the document's playlist.
    static Song addSong(ShowDocument& document, const std::filesystem::path& folder, const std::string& title,
                        double seconds, float level = 0.25f, int sampleRate = 48000);
    /// A library document of songs of these lengths, titled "Song 1", "Song 2" …,
    /// saved into the untitled working folder.
    ShowDocument writeLibrary(const std::vector<double>& seconds,
                              PlaylistAdvanceMode mode = PlaylistAdvanceMode::manual, double crossfadeMs = 0);

    /// Ports with the fakes; the devices are the fake system unless a test sets `devices`.
    OrvoModelPorts ports();
    /// Starts a model with `ports()` (or the given ones).
    OrvoModel& start();
    OrvoModel& start(OrvoModelPorts given);
    void stop() { model.reset(); }

    /// One heartbeat through the scheduler (0.05 s of virtual time).
    void tick(int count = 1);
    /// Heartbeats in virtual time that take in nothing other threads handed over:
    /// a decode under way stays under way for the model, however fast it ends.
    void tickHoldingHandOvers(int count = 1);
    /// Heartbeats until the condition holds, sleeping `realPause` between them so
    /// that background decodes and real devices can keep up; false after `limit` ticks.
    bool tickUntil(const std::function<bool()>& done, int limit = 400,
                   std::chrono::milliseconds realPause = std::chrono::milliseconds(2));
    /// Heartbeats like `tick`, each followed by a wait in real time (no heartbeat,
    /// no virtual time) until the device list its poll began reading is taken in,
    /// so that a poll's result shows however slow the reading thread is. Stops
    /// early once `until` holds. False when a read does not end within `patience`,
    /// or when `until` still does not hold after `count` heartbeats.
    bool tickTakingInDeviceLists(int count, const std::function<bool()>& until = {});
    /// Turns of the event loop without heartbeats or virtual time (what other
    /// threads handed to the main thread, what waits for the next turn) until the
    /// condition holds; false when it does not within `limit`.
    bool serviceUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = patience);
    /// Heartbeats without moving virtual time until no command waits for a decode
    /// and the waveform cache is read in, or `patience` has passed.
    void awaitDecodes();
    /// Runs I/O cycles of 512 frames on a started fake device, as its thread would.
    void runDevice(const FakeDeviceState& device, std::int64_t channels, int cycles = 1);
    /// The interleaved samples of the last cycle `runDevice` ran.
    const std::vector<float>& lastOutput() const { return output_; }

    std::shared_ptr<SettingsStore> settings = SettingsStore::inMemory();
    OrvoEnvironment environment;
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    std::shared_ptr<ScriptedQuestions> questions = std::make_shared<ScriptedQuestions>();
    std::shared_ptr<ScriptedFilePanels> panels = std::make_shared<ScriptedFilePanels>();
    std::shared_ptr<ScriptedBusyWork> busyWork = std::make_shared<ScriptedBusyWork>();
    std::shared_ptr<RecordingKeyMonitor> keys = std::make_shared<RecordingKeyMonitor>();
    std::shared_ptr<CountingDisplayAwake> awake = std::make_shared<CountingDisplayAwake>();
    PluggableDevices pluggable;
    FakeDeviceSystem& fakeDevices = pluggable.fake;
    AudioDeviceSystem* devices = &pluggable;
    /// Where reports go: a loopback port where nothing listens, unless a test serves one.
    std::string reportEndpoint =
        "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort()) + "/api/v1/reports";
    std::shared_ptr<OrvoUpdater> updater;
    std::unique_ptr<OrvoModel> model;

private:
    std::vector<float> output_;
    std::vector<AudioBuffer> buffers_;
    double sampleTime_ = 0;
};

} // namespace cadenzio::testing
