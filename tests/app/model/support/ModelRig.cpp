/*
 * Sets up a model on fake ports and drives it by hand. A test writes a library and adjusts the
 * public members first, then calls `start`, which hands the same fakes to the model, so that the
 * test can go on scripting and reading them. Virtual time moves only through the scheduler, while
 * decodes and device reads run in real time on other threads; the helpers differ in which of the
 * two they let pass. The default library folder is emptied before and after each rig, so tests
 * sharing it must not overlap.
 */
#include "app/model/support/ModelRig.hpp"
#include "app/model/support/ModelTestAccess.hpp"

#include "audio/support/WavFile.hpp"
#include "core/io/XdgFolders.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "support/WaitFor.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace cadenzio::testing {

ModelRig::ModelRig() {
    std::error_code ignored;
    std::filesystem::remove_all(defaultLibrary(), ignored);
}

ModelRig::~ModelRig() {
    // The model goes first, so that it no longer uses the folder when that is removed.
    model.reset();
    std::error_code ignored;
    std::filesystem::remove_all(defaultLibrary(), ignored);
}

std::filesystem::path ModelRig::defaultLibrary() { return XdgFolders::dataHome() / "Cadenzio Orvo"; }

// Reads `environment` at each call: a test that wants its own folder sets it before `writeLibrary`
// and `start`, or the two would use different ones.
std::filesystem::path ModelRig::untitledFolder() const {
    return ShowBundleIO::defaultBundleURL(OrvoLibrary::bundleName,
                                          environment.libraryFolder.value_or(defaultLibrary()));
}

Song ModelRig::addSong(ShowDocument& document, const std::filesystem::path& folder, const std::string& title,
                       double seconds, float level, int sampleRate) {
    // "Song 1" is stored as "Song-1.wav" while the song keeps its title. Two songs of one title in
    // a folder would share a file.
    std::string file = title + ".wav";
    for (char& c : file)
        if (c == ' ') c = '-';
    writeFloatWav(ShowBundleIO::mediaDirectory(folder) / file, sampleRate, 2,
                  constantSamples(seconds, sampleRate, 2, level));
    return OrvoLibrary::addSong(document, title, file, 2, seconds);
}

ShowDocument ModelRig::writeLibrary(const std::vector<double>& seconds, PlaylistAdvanceMode mode, double crossfadeMs) {
    ShowDocument document = OrvoLibrary::newDocument("Playlist");
    for (std::size_t i = 0; i < seconds.size(); ++i)
        addSong(document, untitledFolder(), "Song " + std::to_string(i + 1), seconds[i]);
    for (Playlist& playlist : document.playlists) {
        playlist.advanceMode = mode;
        playlist.crossfadeMilliseconds = crossfadeMs;
    }
    // `addSong` changes the document in memory only; this save, after the last change, puts the
    // songs and the mode on disk.
    ShowBundleIO::save(document, untitledFolder());
    return document;
}

OrvoModelPorts ModelRig::ports() {
    OrvoModelPorts made;
    made.settings = settings;
    made.environment = environment;
    made.devices = devices;
    made.makeMIDIOutput = PlaybackEngine::noMIDIOutput;
    // The clock holds a bare pointer to the scheduler, so the scheduler must outlive its use.
    // Sharing it keeps the model's date and timers in step.
    made.now = scheduler->clock();
    made.scheduler = scheduler;
    made.questions = questions;
    made.filePanels = panels;
    made.busyWork = busyWork;
    made.keyMonitor = keys;
    made.displayAwake = awake;
    made.remotePort = 0;
    made.advertisesRemote = false;
    made.reportEndpoint = reportEndpoint;
    made.updater = updater;
    return made;
}

OrvoModel& ModelRig::start() { return start(ports()); }

OrvoModel& ModelRig::start(OrvoModelPorts given) {
    // The old model ends before the new one is built, so the two never work on the same folder at
    // once. References from an earlier `start` dangle from here on.
    model.reset();
    model = std::make_unique<OrvoModel>(std::move(given));
    return *model;
}

void ModelRig::tick(int count) {
    for (int i = 0; i < count; ++i) scheduler->advance(OrvoModel::tickSeconds);
}

void ModelRig::tickHoldingHandOvers(int count) {
    for (int i = 0; i < count; ++i)
        scheduler->advanceInstead(OrvoModel::tickSeconds,
                                  [this] { OrvoModelTestAccess::heartbeatHoldingHandOvers(*model); });
}

// The condition is checked before each tick and once after the last, so a limit of 0 only checks.
// The default 400 ticks make 20 s of virtual time.
bool ModelRig::tickUntil(const std::function<bool()>& done, int limit, std::chrono::milliseconds realPause) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        tick();
        std::this_thread::sleep_for(realPause);
    }
    return done();
}

bool ModelRig::tickTakingInDeviceLists(int count, const std::function<bool()>& until) {
    const auto listTakenIn = [&] { return !OrvoModelTestAccess::isReadingDevices(*model); };
    // A read still out from earlier heartbeats would have the first poll here skipped.
    if (!serviceUntil(listTakenIn)) return false;
    for (int i = 0; i < count; ++i) {
        if (until && until()) return true;
        tick();
        if (!serviceUntil(listTakenIn)) return false;
    }
    // Without a condition, getting through all heartbeats is success.
    return !until || until();
}

bool ModelRig::serviceUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    return waitFor(
        [&] {
            // Advancing by 0 runs the tasks queued with `soon`, which are due at the current time,
            // without moving the clock. Both come before the check, so that it sees their effects.
            OrvoModelTestAccess::serviceWithoutTime(*model);
            scheduler->advance(0);
            return done();
        },
        limit);
}

void ModelRig::awaitDecodes() {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // Heartbeats would play on by 50 ms each without a sound card: a slow decode
    // would let the song run to its end while the test waits.
    while ((model->engine().hasPendingSubmissions() || model->isReadingWaveforms()) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        OrvoModelTestAccess::serviceWithoutTime(*model);
    }
    // Called directly rather than through the scheduler: the model gets one heartbeat and virtual
    // time stays put. This also happens after a timeout, which is not reported to the caller.
    model->tick();
}

void ModelRig::runDevice(const FakeDeviceState& device, std::int64_t channels, int cycles) {
    constexpr std::size_t frames = 512;
    output_.assign(frames * static_cast<std::size_t>(channels), 0.0f);
    // Made anew after `assign`, which may move the samples and leave the old pointer dangling. The
    // size is in bytes: two channels of 512 floats are 4096.
    buffers_.assign(1, AudioBuffer{static_cast<std::uint32_t>(channels),
                                   static_cast<std::uint32_t>(output_.size() * sizeof(float)), output_.data()});
    for (int i = 0; i < cycles; ++i) {
        runCycle(device, buffers_, sampleTime_);
        // Runs on across calls, so the device sees one unbroken stream: three cycles from the
        // start end at 1536.
        sampleTime_ += frames;
    }
}

} // namespace cadenzio::testing
