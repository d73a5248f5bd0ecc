// An output device the tests drive by hand: it accepts only what it is told
// to, and runs one I/O cycle whenever the test asks.
#pragma once

#include "audio/device/AudioDevice.hpp"
#include "audio/device/AudioDeviceSystem.hpp"

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace cadenzio::testing {

struct FakeDeviceState {
    double rate = 48000;
    bool acceptsAnyRate = true;
    std::uint32_t bufferFrames = 512;
    std::uint32_t latencyFrames = 0;
    std::optional<AudioStreamDescription> format;
    std::function<bool(const AudioStreamDescription&)> acceptsFormat = [](const AudioStreamDescription&) {
        return true;
    };
    int createStatus = 0;
    int startStatus = 0;
    /// The test runs the cycles by hand unless the device stands for one that keeps its own time.
    bool runsOnItsOwnClock = false;

    AudioDevice::IOProc proc = nullptr;
    /// What the device calls when it goes away (a JACK server that quits).
    AudioDevice::LostHandler lost = nullptr;
    void* clientData = nullptr;
    bool running = false;
    int starts = 0;
    int destroyed = 0;
};

class FakeAudioDevice final : public AudioDevice {
public:
    explicit FakeAudioDevice(FakeDeviceState& state) : state_(state) {}

    std::optional<double> nominalSampleRate() const override { return state_.rate; }
    bool setNominalSampleRate(double rate) override {
        if (!state_.acceptsAnyRate) return false;
        state_.rate = rate;
        return true;
    }
    std::optional<std::uint32_t> bufferFrameSize() const override { return state_.bufferFrames; }
    bool setBufferFrameSize(std::uint32_t frames) override {
        state_.bufferFrames = frames;
        return true;
    }
    bool sharesBufferSizeWithOtherClients() const override { return false; }
    std::optional<AudioStreamDescription> outputStreamFormat() const override { return state_.format; }
    bool setOutputStreamFormat(const AudioStreamDescription& format) override {
        if (!state_.acceptsFormat(format)) return false;
        state_.format = format;
        return true;
    }
    std::optional<std::uint32_t> outputLatencyFrames() const override { return state_.latencyFrames; }

    int createIOProc(IOProc proc, LostHandler lost, void* clientData) override {
        if (state_.createStatus != 0) return state_.createStatus;
        state_.proc = proc;
        state_.lost = lost;
        state_.clientData = clientData;
        return 0;
    }
    void destroyIOProc() override {
        state_.proc = nullptr;
        ++state_.destroyed;
    }
    int start() override {
        if (state_.startStatus != 0) return state_.startStatus;
        state_.running = true;
        ++state_.starts;
        return 0;
    }
    void stop() override { state_.running = false; }
    bool runsOnItsOwnClock() const override { return state_.runsOnItsOwnClock; }

private:
    FakeDeviceState& state_;
};

/// Lists one fake device per entry and opens it on its state.
class FakeDeviceSystem final : public AudioDeviceSystem {
public:
    struct Entry {
        AudioDeviceInfo info;
        FakeDeviceState state;
    };

    std::vector<AudioDeviceInfo> outputDevices() override {
        std::vector<AudioDeviceInfo> list;
        for (const Entry& entry : entries) list.push_back(entry.info);
        return list;
    }
    std::unique_ptr<AudioDevice> open(const AudioDeviceInfo& device) override {
        for (Entry& entry : entries)
            if (entry.info.uid == device.uid) return std::make_unique<FakeAudioDevice>(entry.state);
        return nullptr;
    }

    FakeDeviceState& add(std::string uid, std::int64_t channels) {
        AudioDeviceInfo info{uid, uid, channels, static_cast<std::uint32_t>(entries.size() + 1), {}};
        entries.push_back({std::move(info), {}});
        return entries.back().state;
    }

    std::deque<Entry> entries;
};

/// Runs one I/O cycle of the fake device into `buffers`, as its thread would.
inline void runCycle(const FakeDeviceState& state, std::vector<AudioBuffer>& buffers, double sampleTime,
                     std::uint64_t hostTime = 0) {
    AudioTimeStamp stamp{sampleTime, hostTime, true};
    state.proc(state.clientData, stamp, AudioBufferList{buffers.data(), buffers.size()});
}

} // namespace cadenzio::testing
