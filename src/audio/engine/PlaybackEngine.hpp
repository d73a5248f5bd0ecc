// The one object that plays the active playlist of a show document on an output
// device. The application creates it once, keeps it for its whole life and
// drives it from the main thread; the output device's callback drives it from
// the render thread.
//
// Threads: the published snapshot is read and written under its own recursive
// lock from any thread, and readers always get a copy. The document is an
// immutable value handed over under the mix-state lock, the meters live under
// the peak lock, and the settings that the main thread writes and the render
// cycle reads are atomics or sit under a lock of their own. State marked as the
// render cycle's belongs to the thread that runs the cycle: the render thread
// while a device runs, the main thread otherwise. Every lock is held for a copy
// or a few stores, never across a wait, and never two at once.
#pragma once

#include "audio/device/AudioDeviceInfo.hpp"
#include "audio/device/AudioDeviceSystem.hpp"
#include "audio/device/AudioOutputEngine.hpp"
#include "audio/engine/RenderTiming.hpp"
#include "audio/engine/TransportCommandQueue.hpp"
#include "audio/midi/MIDIScheduler.hpp"
#include "core/foundation/Uuid.hpp"
#include "core/transport/TransportSnapshot.hpp"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

struct ShowDocument;

class PlaybackEngine final {
public:
    /// Output channels that have a meter.
    static constexpr std::size_t meteredChannelCount = 64;
    /// Groups that have a meter, each with a left and a right level.
    static constexpr std::size_t meteredGroupCount = 64;

    /// An engine whose output driver runs at 48000 Hz with 512-frame buffers on
    /// the given devices. Starts no device, loads nothing and logs nothing.
    explicit PlaybackEngine(AudioDeviceSystem& devices = AudioDeviceSystem::shared());
    /// Stops the output device before anything else goes, so that no callback
    /// reaches an engine that is being taken apart.
    ~PlaybackEngine();
    PlaybackEngine(const PlaybackEngine&) = delete;
    PlaybackEngine& operator=(const PlaybackEngine&) = delete;

    AudioOutputEngine& audioEngine() { return audioEngine_; }
    const AudioOutputEngine& audioEngine() const { return audioEngine_; }
    /// Where commands wait for the render cycle; the application enqueues the
    /// remembered play position here directly.
    TransportCommandQueue& commandQueue() { return commandQueue_; }

    /// A copy of the current transport state; any thread.
    TransportSnapshot snapshot() const;
    /// Replaces the transport state; any thread.
    void setSnapshot(const TransportSnapshot& snapshot);
    /// Takes over another device's transport state, for an engine that mirrors it.
    void applyRemoteSnapshot(const TransportSnapshot& snapshot);

    /// The engine's own copy of the show or playlist document; null while none is loaded.
    std::shared_ptr<const ShowDocument> document() const;

    /// Channels the transport is mixed into while no device runs (at least 2 are).
    std::int64_t offlineSimulatedChannelCount() const { return offlineSimulatedChannelCount_; }
    void setOfflineSimulatedChannelCount(std::int64_t count) { offlineSimulatedChannelCount_ = count; }

    /// Linear gain applied to the whole output.
    float outputTrimGain() const { return outputTrimGain_.load(std::memory_order_relaxed); }
    void setOutputTrimGain(float gain) { outputTrimGain_.store(gain, std::memory_order_relaxed); }

    /// Whether a chosen next song is honoured in automatic advance too.
    bool followsNextSongInFullMode() const { return followsNextSongInFullMode_.load(std::memory_order_relaxed); }
    void setFollowsNextSongInFullMode(bool follows) {
        followsNextSongInFullMode_.store(follows, std::memory_order_relaxed);
    }

    /// The playlist item after which playback stops.
    std::optional<Uuid> stopsAfterItemID() const;
    void setStopsAfterItemID(const std::optional<Uuid>& itemID);

    /// Whether the count-in and the click tracks sound; mirrored into the snapshot.
    bool clickEnabled() const { return clickEnabled_.load(std::memory_order_relaxed); }
    void setClickEnabled(bool enabled);

    /// True from a successful `startAudio()` to the next `stopAudio()`.
    bool isAudioRunning() const { return isAudioRunning_.load(); }

    /// Sizes the mixing scratch buffers, so that the render thread need not, then
    /// starts the output device. Throws AudioEngineError; the audio then stays off.
    void startAudio();
    /// Stops the output device, then silences the MIDI tracks without a panic.
    void stopAudio();

    std::vector<AudioDeviceInfo> listOutputDevices() const;
    /// Stops running audio, then selects the device with this UID (none: no
    /// device). Throws AudioEngineError when no device has the UID.
    void selectOutputDevice(const std::optional<std::string>& uid);
    /// Asks the device for this buffer size. Running audio is stopped around the
    /// change and started again; when it cannot start again the AudioEngineError
    /// is thrown and the audio is off.
    void configureAudioBuffer(std::uint32_t frames);
    /// The device's buffer size, or the configured one without a device.
    std::uint32_t effectiveBufferFrameSize() const { return audioEngine_.effectiveBufferFrameSize(); }
    double outputSampleRate() const { return audioEngine_.sampleRate(); }
    double estimatedOutputLatencyMs() const { return audioEngine_.estimatedOutputLatencySeconds() * 1000; }

    /// The peak levels of the first `maxChannels` output channels (at most 64);
    /// empty below 1. Reading does not reset them.
    std::vector<double> recentOutputPeaks(std::int64_t maxChannels) const;
    /// Left and right peak levels of the first `maxGroups` groups (at most 64).
    std::vector<double> recentGroupPeaks(std::int64_t maxGroups) const;

    /// The slowest render cycle measured since the last call, which starts the
    /// measurement again. Render-cycle state: call it on the thread that runs the
    /// render cycle, or while no device runs.
    RenderTiming takeSlowestRender();

private:
    /// The output driver's render callback, on the render thread.
    void render(float* output, std::size_t frameCount, std::size_t channelCount);
    void silenceMIDISchedulers(bool panic);
    template <class Edit>
    void editSnapshot(Edit&& edit);

    AudioOutputEngine audioEngine_;
    TransportCommandQueue commandQueue_;

    mutable std::recursive_mutex snapshotLock_;
    TransportSnapshot snapshotStorage_;

    mutable std::mutex mixStateLock_;
    std::shared_ptr<const ShowDocument> document_;

    /// Render-cycle state: one scheduler per MIDI track of the current song.
    std::map<Uuid, std::unique_ptr<MIDIScheduler>> midiSchedulersByTrackID_;

    /// Main thread only.
    std::int64_t offlineSimulatedChannelCount_ = 2;
    std::atomic<float> outputTrimGain_{1};
    std::atomic<bool> followsNextSongInFullMode_{false};
    mutable std::mutex stopAfterLock_;
    std::optional<Uuid> stopsAfterItemID_;
    std::atomic<bool> clickEnabled_{true};

    /// Render-cycle state, grown by `startAudio()` before the device starts.
    std::vector<float> groupBusScratch_;
    std::vector<float> crossfadeScratch_;

    mutable std::mutex peakLock_;
    std::array<float, meteredChannelCount> peakLevels_{};
    std::array<float, 2 * meteredGroupCount> groupPeakLevels_{};

    /// Written on the main thread only.
    std::atomic<bool> isAudioRunning_{false};

    /// Render-cycle state.
    RenderTiming slowestRender_;
    RenderPhaseMarks phaseMarks_;
};

} // namespace cadenzio
