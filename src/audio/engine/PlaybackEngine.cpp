#include "audio/engine/PlaybackEngine.hpp"

#include "audio/device/HostClock.hpp"
#include "core/model/ShowDocument.hpp"
#include "core/product/CadenzioConstants.hpp"

#include <algorithm>
#include <utility>

namespace cadenzio {
namespace {

/// Room for the group buses and the outgoing song of a crossfade, so that the
/// render thread never needs to grow them.
constexpr std::size_t kGroupBusScratchSamples = 1'048'576;
constexpr std::size_t kCrossfadeScratchSamples = 524'288;

void growZeroed(std::vector<float>& buffer, std::size_t samples) {
    if (buffer.size() < samples) buffer.assign(samples, 0.0f);
}

/// The first `count` levels, widened; empty when `count` is below 1.
template <std::size_t N>
std::vector<double> widenedLevels(const std::array<float, N>& levels, std::int64_t count, std::mutex& lock) {
    if (count < 1) return {};
    std::vector<double> widened(std::min<std::uint64_t>(static_cast<std::uint64_t>(count), N));
    std::lock_guard guard(lock);
    std::copy_n(levels.begin(), widened.size(), widened.begin());
    return widened;
}

} // namespace

PlaybackEngine::PlaybackEngine(AudioDeviceSystem& devices)
    : audioEngine_(CadenzioConstants::defaultSampleRate, CadenzioConstants::defaultAudioBufferFrames, devices) {
    audioEngine_.setRenderCallback(
        [this](float* output, std::size_t frames, std::size_t channels) { render(output, frames, channels); });
}

PlaybackEngine::~PlaybackEngine() { audioEngine_.stop(); }

TransportSnapshot PlaybackEngine::snapshot() const {
    std::lock_guard guard(snapshotLock_);
    return snapshotStorage_;
}

void PlaybackEngine::setSnapshot(const TransportSnapshot& snapshot) {
    editSnapshot([&](TransportSnapshot& stored) { stored = snapshot; });
}

void PlaybackEngine::applyRemoteSnapshot(const TransportSnapshot& snapshot) { setSnapshot(snapshot); }

template <class Edit>
void PlaybackEngine::editSnapshot(Edit&& edit) {
    std::lock_guard guard(snapshotLock_);
    edit(snapshotStorage_);
}

std::shared_ptr<const ShowDocument> PlaybackEngine::document() const {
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
    clickEnabled_.store(enabled, std::memory_order_relaxed);
    editSnapshot([&](TransportSnapshot& stored) { stored.isClickEnabled = enabled; });
}

void PlaybackEngine::startAudio() {
    growZeroed(groupBusScratch_, kGroupBusScratchSamples);
    growZeroed(crossfadeScratch_, kCrossfadeScratchSamples);
    audioEngine_.start();
    isAudioRunning_.store(true);
}

void PlaybackEngine::stopAudio() {
    // Once the driver has stopped, the render thread no longer touches the
    // schedulers, so this thread may silence them.
    audioEngine_.stop();
    silenceMIDISchedulers(false);
    isAudioRunning_.store(false);
}

void PlaybackEngine::silenceMIDISchedulers(bool panic) {
    for (auto& [trackID, scheduler] : midiSchedulersByTrackID_) scheduler->silence(panic);
}

std::vector<AudioDeviceInfo> PlaybackEngine::listOutputDevices() const { return audioEngine_.listDevices(); }

void PlaybackEngine::selectOutputDevice(const std::optional<std::string>& uid) {
    if (isAudioRunning()) stopAudio();
    audioEngine_.selectDevice(uid);
}

void PlaybackEngine::configureAudioBuffer(std::uint32_t frames) {
    // The driver changes its buffer size only while stopped.
    const bool running = audioEngine_.isRunning();
    if (running) audioEngine_.stop();
    audioEngine_.configureBufferFrameSize(frames);
    if (!running) return;
    try {
        audioEngine_.start();
    } catch (...) {
        stopAudio();
        throw;
    }
}

std::vector<double> PlaybackEngine::recentOutputPeaks(std::int64_t maxChannels) const {
    return widenedLevels(peakLevels_, maxChannels, peakLock_);
}

std::vector<double> PlaybackEngine::recentGroupPeaks(std::int64_t maxGroups) const {
    const auto groups = std::min<std::int64_t>(maxGroups, static_cast<std::int64_t>(meteredGroupCount));
    return widenedLevels(groupPeakLevels_, 2 * groups, peakLock_);
}

RenderTiming PlaybackEngine::takeSlowestRender() { return std::exchange(slowestRender_, RenderTiming{}); }

void PlaybackEngine::render(float* /*output*/, std::size_t frameCount, std::size_t /*channelCount*/) {
    const std::uint64_t start = HostClock::now();
    phaseMarks_ = {};
    const std::uint64_t end = HostClock::now();
    const RenderTiming timing = RenderTiming::measured(start, end, phaseMarks_, static_cast<std::int64_t>(frameCount));
    if (timing.totalMs > slowestRender_.totalMs) slowestRender_ = timing;
}

} // namespace cadenzio
