// Construction, the snapshot, the settings the application keeps on the engine,
// starting and stopping audio, the device operations and the meters.
#include "audio/engine/PlaybackEngine.hpp"

#include "audio/engine/RenderLockScope.hpp"
#include "audio/engine/mix/ChannelPeaks.hpp"
#include "audio/engine/mix/TrackMixer.hpp"
#include "audio/midi/MIDIEndpointEnumerator.hpp"
#include "audio/midi/MIDIOutput.hpp"
#include "core/model/ShowDocument.hpp"
#include "core/product/CadenzioConstants.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace cadenzio {
namespace {

/// Room for the group buses and the outgoing song of a crossfade, so that the
/// render thread never needs to grow them.
constexpr std::size_t kGroupBusScratchSamples = 1'048'576;
constexpr std::size_t kCrossfadeScratchSamples = 524'288;

// Only ever grows: a buffer that is already large enough keeps its contents and is not allocated
// again, so a second start costs nothing here.
void growZeroed(std::vector<float>& buffer, std::size_t samples) {
    if (buffer.size() < samples) buffer.assign(samples, 0.0f);
}

/// The first `count` levels, widened; empty when `count` is below 1.
template <std::size_t N>
std::vector<double> widenedLevels(const std::array<float, N>& levels, std::int64_t count, std::mutex& lock) {
    // Has to come before the cast below, which would turn a negative count into a huge one.
    if (count < 1) return {};
    // Allocated before the lock is taken, because the metering code that writes the levels needs
    // the same lock and should wait only for the copy.
    std::vector<double> widened(std::min<std::uint64_t>(static_cast<std::uint64_t>(count), N));
    std::lock_guard guard(lock);
    std::copy_n(levels.begin(), widened.size(), widened.begin());
    return widened;
}

} // namespace

// Any failure to open the output becomes a null pointer, the same result that noMIDIOutput gives
// on purpose, so a caller has one case to handle.
std::unique_ptr<MIDIOutput> PlaybackEngine::systemMIDIOutput() {
    try {
        return std::make_unique<MIDIOutput>();
    } catch (...) {
        return nullptr;
    }
}

std::unique_ptr<MIDIOutput> PlaybackEngine::noMIDIOutput() { return nullptr; }

std::uint32_t PlaybackEngine::systemDestinationLookup(const std::string& uniqueID) {
    for (const auto& destination : MIDIEndpointEnumerator::destinations())
        if (destination.uniqueID == uniqueID) return destination.endpoint;
    // Zero stands for "no such destination"; the identifier must match exactly.
    return 0;
}

// The bundle pointer starts out pointing to an empty optional instead of being null, so it can be
// dereferenced before a bundle has been set. The render callback is registered last and captures
// this, which ties it to the engine's address and lifetime.
PlaybackEngine::PlaybackEngine(MainQueue& mainQueue, AudioDeviceSystem& devices, MIDIOutputFactory makeMIDIOutput,
                               SongPlayers::DestinationLookup destinationLookup, SongMediaDecoder decodeMedia)
    : audioEngine_(CadenzioConstants::defaultSampleRate, CadenzioConstants::defaultAudioBufferFrames, devices),
      mainQueue_(mainQueue), destinationLookup_(std::move(destinationLookup)), decodeMedia_(std::move(decodeMedia)),
      clock_(CadenzioConstants::defaultSampleRate), makeMIDIOutput_(makeMIDIOutput),
      bundleURL_(std::make_shared<const std::optional<std::filesystem::path>>()) {
    keepAlive_.retain(bundleURL_);
    drainedCommands_.reserve(64);
    audioEngine_.setRenderCallback(
        [this](float* output, std::size_t frames, std::size_t channels) { render(output, frames, channels); });
}

PlaybackEngine::~PlaybackEngine() {
    // The decode queue, which goes first, waits only for the piece of sound each decode is at.
    stopEveryDecode();
    // The callback uses this engine's members, so audio has to stop here, while they all still
    // exist.
    audioEngine_.stop();
}

// The snapshot -------------------------------------------------------------------

TransportSnapshot PlaybackEngine::snapshot() const {
    // The whole snapshot is copied under the lock, so a caller gets fields that belong together
    // and not half of an edit.
    std::lock_guard guard(snapshotLock_);
    return snapshotStorage_;
}

void PlaybackEngine::setSnapshot(const TransportSnapshot& snapshot) {
    editSnapshot([&](TransportSnapshot& stored) { stored = snapshot; });
}

void PlaybackEngine::applyRemoteSnapshot(const TransportSnapshot& snapshot) { setSnapshot(snapshot); }

TransportState PlaybackEngine::transportState() const {
    std::lock_guard guard(snapshotLock_);
    return snapshotStorage_.state;
}

void PlaybackEngine::setTransportState(TransportState state) {
    editSnapshot([&](TransportSnapshot& stored) { stored.state = state; });
}

double PlaybackEngine::snapshotSampleRate() const {
    std::lock_guard guard(snapshotLock_);
    return snapshotStorage_.sampleRate;
}

void PlaybackEngine::publishActivePlaylistID() {
    // Without an active playlist the identifier is empty, which clears the one published before.
    const std::optional<Uuid> id = activePlaylist_ ? std::optional(activePlaylist_->id) : std::nullopt;
    editSnapshot([&](TransportSnapshot& stored) {
        if (stored.activePlaylistID != id) stored.activePlaylistID = id;
    });
}

// Settings ------------------------------------------------------------------------

std::shared_ptr<const ShowDocument> PlaybackEngine::document() const {
    // The caller gets its own reference, so the document stays alive for it even if the engine
    // moves on to another one.
    std::lock_guard guard(mixStateLock_);
    return document_;
}

std::optional<Uuid> PlaybackEngine::stopsAfterItemID() const {
    std::lock_guard guard(stopAfterLock_);
    return stopsAfterItemID_;
}

void PlaybackEngine::setStopsAfterItemID(const std::optional<Uuid>& itemID) {
    std::lock_guard guard(stopAfterLock_);
    stopsAfterItemID_ = itemID;
}

void PlaybackEngine::setClickEnabled(bool enabled) {
    // The flag and the snapshot are set one after the other, so a reader of both may briefly see
    // them differ. Relaxed order is enough for a flag that announces no other data.
    clickEnabled_.store(enabled, std::memory_order_relaxed);
    editSnapshot([&](TransportSnapshot& stored) {
        if (stored.isClickEnabled != enabled) stored.isClickEnabled = enabled;
    });
}

// Collects references to the loaded songs under the locks and adds up the bytes after releasing
// them, so the render lock is not held during the comparison. The track count covers the current
// song only, the bytes cover the preloaded, outgoing and jump songs as well.
PlaybackEngine::LoadedSongMemory PlaybackEngine::loadedSongMemory() const {
    std::vector<std::shared_ptr<const LoadedSong>> held;
    held.reserve(8);
    LoadedSongMemory memory;
    {
        std::lock_guard guard(renderLock_);
        for (const PreparedSong* song : {&currentSong_, &preloadedNextSong_, &crossfadeOutgoing_})
            if (*song) held.push_back(song->loaded);
        if (currentSong_)
            memory.audioTrackCount = static_cast<std::int64_t>(currentSong_.loaded->pcmByTrackID().size());
        // Taken while the render lock is held. Code that needs both must keep this order, or two
        // threads could block each other.
        std::lock_guard preparedGuard(preloadLock_);
        for (const PreparedEntry& entry : jumpPrepared_) held.push_back(entry.song.loaded);
    }
    // Songs that share their decoded material (an edited song and its original) count once.
    for (std::size_t i = 0; i < held.size(); ++i) {
        // Each song is compared only with those before it: for A, an edited A and B, the first A
        // is counted, the edited one is skipped and B is counted.
        const bool counted = std::any_of(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(i),
                                         [&](const auto& earlier) { return earlier->sharesMediaWith(*held[i]); });
        if (!counted) memory.bytes += held[i]->decodedSampleBytes();
    }
    return memory;
}

// Audio start and stop --------------------------------------------------------------

void PlaybackEngine::startAudio() {
    {
        // Growing a buffer moves its storage, so it happens under the render lock and before the
        // driver starts.
        std::lock_guard guard(renderLock_);
        growZeroed(groupBusScratch_, kGroupBusScratchSamples);
        growZeroed(crossfadeScratch_, kCrossfadeScratchSamples);
    }
    audioEngine_.start();
    // Set only after the start has returned; if it throws, the flag keeps its old value.
    isAudioRunning_.store(true);
}

void PlaybackEngine::stopAudio() {
    // Once the driver has stopped no cycle runs, but the lock keeps the schedulers
    // to one thread all the same.
    audioEngine_.stop();
    {
        RenderLockScope scope(*this);
        silenceMIDISchedulers(false);
        clearCutTail();
    }
    isAudioRunning_.store(false);
}

std::vector<AudioDeviceInfo> PlaybackEngine::listOutputDevices() const { return audioEngine_.listDevices(); }

void PlaybackEngine::selectOutputDevice(const std::optional<std::string>& uid) {
    // Audio is not started again here: after a change of device the caller has to call startAudio.
    if (isAudioRunning()) stopAudio();
    audioEngine_.selectDevice(uid);
}

void PlaybackEngine::selectOutputDevice(const AudioDeviceInfo& device) {
    if (isAudioRunning()) stopAudio();
    audioEngine_.selectListedDevice(device);
}

void PlaybackEngine::configureAudioBuffer(std::uint32_t frames) {
    // The driver changes its buffer size only while stopped.
    const bool running = audioEngine_.isRunning();
    // Stops just the driver, not through stopAudio, so the running flag stays set and the MIDI
    // schedulers are not silenced for this short break.
    if (running) audioEngine_.stop();
    audioEngine_.configureBufferFrameSize(frames);
    if (!running) return;
    try {
        audioEngine_.start();
    } catch (...) {
        // The restart failed, so the full stop now silences MIDI and clears the running flag
        // before the caller sees the exception.
        stopAudio();
        throw;
    }
}

// Meters ---------------------------------------------------------------------------

std::vector<double> PlaybackEngine::recentOutputPeaks(std::int64_t maxChannels) const {
    return widenedLevels(peakLevels_, maxChannels, peakLock_);
}

std::vector<double> PlaybackEngine::recentGroupPeaks(std::int64_t maxGroups) const {
    // Each group has two levels, so 3 groups give 6 values. Capping the groups first also keeps
    // the doubling from overflowing.
    const auto groups = std::min<std::int64_t>(maxGroups, static_cast<std::int64_t>(meteredGroupCount));
    return widenedLevels(groupPeakLevels_, 2 * groups, peakLock_);
}

// Reading also resets: the next call reports only what was recorded after this one.
RenderTiming PlaybackEngine::takeSlowestRender() { return std::exchange(slowestRender_, RenderTiming{}); }

std::pair<float, float> PlaybackEngine::updatePeakLevels(const float* output, std::int64_t frameCount,
                                                         std::int64_t channelCount) {
    const std::int64_t channels = std::min<std::int64_t>(channelCount, meteredChannelCount);
    std::array<float, meteredChannelCount> peaks{};
    // Measured into a local array without the lock, which is then held only while the levels are
    // merged.
    ChannelPeaks::measure(output, frameCount, channelCount, channels, peaks.data());
    {
        std::lock_guard guard(peakLock_);
        for (std::int64_t c = 0; c < channels; ++c) {
            const float old = peakLevels_[c];
            // A level rises at once and falls by at most 14 percent per call: from 0.5, a new peak
            // of 0.1 gives 0.43, while 0.45 is taken as it is.
            peakLevels_[c] = old <= peaks[c] ? peaks[c] : std::max(0.86f * old, peaks[c]);
        }
    }
    // Returns this buffer's own peaks, not the slowly falling meter levels. With one channel the
    // second value is 0.
    return {peaks[0], channelCount > 1 ? peaks[1] : 0.0f};
}

void PlaybackEngine::updateGroupPeaks(const float* groupBus, std::int64_t groupCount, std::int64_t frameCount) {
    if (groupCount < 1) return;
    const std::int64_t groups = std::min<std::int64_t>(groupCount, meteredGroupCount);
    std::array<float, 2 * meteredGroupCount> instant{};
    TrackMixer::measurePreFaderGroupPeaks(groupBus, groups, frameCount, instant.data());
    std::lock_guard guard(peakLock_);
    for (std::int64_t i = 0; i < 2 * groups; ++i) {
        // Keeps the unsmoothed value next to the meter level, which falls slowly as the output
        // levels do.
        groupPeakInstant_[i] = instant[i];
        groupPeakLevels_[i] = std::max(instant[i], 0.86f * groupPeakLevels_[i]);
    }
}

void PlaybackEngine::decayPeakLevels() {
    std::lock_guard guard(peakLock_);
    // Lowers the levels without a new measurement, by a tenth per call: 0.5 becomes 0.45, then
    // 0.405.
    for (float& level : peakLevels_) level *= 0.9f;
    for (float& level : groupPeakLevels_) level *= 0.9f;
}

void PlaybackEngine::clearPeakLevels() {
    std::lock_guard guard(peakLock_);
    peakLevels_.fill(0);
    groupPeakLevels_.fill(0);
}

} // namespace cadenzio
