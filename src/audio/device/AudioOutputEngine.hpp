// The output driver of the playback engine: selects an output device by UID,
// negotiates its sample rate, stream format and buffer size, and runs the I/O
// callback, which asks the render callback for an interleaved float mix and
// writes it into the device's buffers as 32-bit float or 16-bit integer. It
// also measures the render load and counts dropouts.
//
// Threads: everything but the callback is called from one control thread;
// selection, start, buffer size and render callback only while stopped. The
// callback runs on the device's real-time thread, never allocates once
// started and takes no lock; no callback runs once `stop()` has returned.
// Load peak, dropout figures and buffer host time are atomics that any thread
// may read.
#pragma once

#include "audio/device/AudioDevice.hpp"
#include "audio/device/AudioDeviceInfo.hpp"
#include "audio/device/AudioDeviceSystem.hpp"
#include "audio/device/AudioStreamDescription.hpp"
#include "audio/device/HostClock.hpp"
#include "audio/diagnostics/DiagnosticsLine.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

class AudioOutputEngine final {
public:
    /// Writes `frames` interleaved frames of `channels` channels; called on the real-time thread.
    using RenderCallback = std::function<void(float* samples, std::size_t frames, std::size_t channels)>;
    using HostTimeSource = std::uint64_t (*)();

    AudioOutputEngine(double sampleRate, std::uint32_t bufferFrameSize,
                      AudioDeviceSystem& devices = AudioDeviceSystem::shared(),
                      HostTimeSource hostTime = HostClock::now);
    ~AudioOutputEngine();
    AudioOutputEngine(const AudioOutputEngine&) = delete;
    AudioOutputEngine& operator=(const AudioOutputEngine&) = delete;

    /// Selects the device with this UID (none: no device); always leaves the driver stopped.
    /// A device that owns its buffer size is asked for the requested one; a server
    /// whose buffer size its other clients share (JACK) keeps its own, which is
    /// adopted. Throws AudioEngineError (deviceNotFound).
    void selectDevice(const std::optional<std::string>& uid);
    /// The same for a device of a list just read: the devices are not listed again.
    void selectListedDevice(const AudioDeviceInfo& device);
    /// Throws AudioEngineError (noDeviceSelected, ioProcCreationFailed, deviceStartFailed).
    void start();
    void stop();
    bool isRunning() const { return ioProcInstalled_; }

    void setRenderCallback(RenderCallback callback) { renderCallback_ = std::move(callback); }
    /// Asks the device for this buffer size and adopts what it reports back; on a
    /// shared server the change is logged, as it reaches every client.
    void configureBufferFrameSize(std::uint32_t frames);
    /// The device's buffer size, or the requested one without a device.
    std::uint32_t effectiveBufferFrameSize() const;
    /// Device latency plus one buffer, in seconds.
    double estimatedOutputLatencySeconds() const;
    /// The device's nominal rate when it can be read and is above 0.
    std::optional<double> readDeviceSampleRate() const;
    /// Adopts the device's rate when it moved by more than 0.5 Hz; returns the rate it replaced.
    std::optional<double> adoptDeviceSampleRateIfChanged();
    /// The highest render load (render time over buffer time) since the last call.
    double takeRenderLoadPeak() { return renderLoadPeak_.exchange(0, std::memory_order_relaxed); }

    std::vector<AudioDeviceInfo> listDevices() const { return devices_.outputDevices(); }
    /// "unknown" without a stream format.
    std::string outputStreamFormatSummary() const;
    /// The device's output stream format; set while stopped, so the render thread may read it.
    const std::optional<AudioStreamDescription>& outputStreamFormat() const { return outputStreamFormat_; }

    std::int64_t channelCount() const { return outputChannelCount_; }
    const std::optional<std::string>& selectedDeviceUID() const { return selectedDeviceUID_; }
    double sampleRate() const { return sampleRate_.load(std::memory_order_relaxed); }
    std::uint32_t bufferFrameSize() const { return bufferFrameSize_; }
    std::uint64_t currentBufferHostTime() const { return currentBufferHostTime_.load(std::memory_order_relaxed); }
    std::int64_t dropoutCount() const { return dropoutCount_.load(std::memory_order_relaxed); }
    std::uint64_t lastDropoutHostTime() const { return lastDropoutHostTime_.load(std::memory_order_relaxed); }
    /// The running device went away (a JACK server stopped, a card was unplugged).
    bool deviceLost() const { return deviceLost_.load(std::memory_order_relaxed); }
    /// For the heartbeat: `deviceLost()`, also once a running device that runs on
    /// its own clock has not called back for `lostAfterSeconds` while it was
    /// watched (its server hangs, or its client vanished from it). A watch more
    /// than half a second late counts half a second: the time the watch itself
    /// was held up is not the device's silence, but the silence before it stays.
    /// That loss is logged as one the device reports.
    bool watchForLostDevice();
    /// The running device has not called back for `stalledAfterSeconds`, as the
    /// last watch saw, and is not lost: its server stands still, or the machine is
    /// too busy to run its thread. Nothing played meanwhile; it may go on where it
    /// stood. The start and the end of a stall are logged.
    bool deviceStalled() const { return stalled_ && !deviceLost(); }

    /// A device silent this long has stalled.
    static constexpr double stalledAfterSeconds = 1;
    /// A device silent this long is lost. Stalls of a busy machine or a server
    /// held up for a moment last seconds; by this time the room has noticed the
    /// silence, and music that came back by itself would come at a moment nobody
    /// chose.
    static constexpr double lostAfterSeconds = 20;

private:
    static void ioProc(void* clientData, const AudioTimeStamp& outputTime, const AudioBufferList& output);
    static void deviceWentAway(void* clientData);
    void noteLostDevice();
    void noteStall(bool stalled);

    void configureStreamFormat();
    bool trySetStreamFormat(std::uint32_t flags, std::uint32_t bytesPerFrame, std::uint32_t channels);
    void storeStreamFormat(const AudioStreamDescription& format, const char* phase);

    void renderToDeviceOutput(const AudioBufferList& output);
    void writeScratch(std::size_t frames, std::size_t channels, const AudioBufferList& output) const;
    void noteRenderCycle(std::uint64_t startTicks, std::uint64_t endTicks, const AudioTimeStamp& outputTime,
                         const AudioBufferList& output);

    AudioDeviceSystem& devices_;
    const HostTimeSource hostTime_;
    std::unique_ptr<AudioDevice> device_;

    std::optional<std::string> selectedDeviceUID_;
    std::atomic<double> sampleRate_;
    std::uint32_t bufferFrameSize_;
    std::uint32_t deviceID_ = 0;
    bool ioProcInstalled_ = false;
    std::int64_t outputChannelCount_ = 2;
    std::optional<AudioStreamDescription> outputStreamFormat_;
    RenderCallback renderCallback_;

    // Render-thread state, set up by start() before the device runs.
    std::optional<AudioStreamDescription> renderFormat_;
    std::vector<float> mixScratch_;
    double lastOutputSampleTime_ = -1;
    double lastOutputFrames_ = 0;
    std::uint64_t measureLoadFromHostTime_ = 0;
    DiagnosticsLine lostLine_;
    DiagnosticsLine stalledLine_;
    DiagnosticsLine callsAgainLine_;

    std::atomic<std::uint64_t> currentBufferHostTime_{0};
    std::atomic<double> renderLoadPeak_{0};
    std::atomic<std::int64_t> dropoutCount_{0};
    std::atomic<std::uint64_t> lastDropoutHostTime_{0};
    std::atomic<bool> deviceLost_{false};

    // The watch for a device that stopped calling: callbacks counted on the
    // render thread, looked at by the heartbeat, which measures the silence
    // since the last call it saw.
    std::atomic<std::uint64_t> callbackCount_{0};
    std::uint64_t watchedCallbackCount_ = 0;
    std::uint64_t silentTicks_ = 0;
    std::uint64_t lastWatchHostTime_ = 0;
    bool stalled_ = false;
};

} // namespace cadenzio
