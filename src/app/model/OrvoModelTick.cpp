// The heartbeat: twenty times a second the model runs what the engine and the
// phone remote handed to the main thread, lets the engine advance when no sound
// card runs, publishes the engine's state, and does the periodic chores. It
// never waits: decodes and files stay on their own threads.
#include "app/model/OrvoModel.hpp"

#include "core/foundation/Clamping.hpp"

#include <algorithm>

namespace cadenzio {

namespace {

/// Ticks between two device polls (2 s), two resume saves (1 s) and two looks
/// at what the engine found loading the current song (0.5 s).
constexpr std::int64_t kDevicePollTicks = 40;
constexpr std::int64_t kResumeSaveTicks = 20;
constexpr std::int64_t kSongIssueTicks = 10;

} // namespace

void OrvoModel::tick() {
    // What it reaches that has to ask waits for the event loop.
    isInHeartbeat_ = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{isInHeartbeat_};
    mainQueue_.runPending();

    engine_.serviceTransport(saturatedInt64(engine_.snapshot().sampleRate * tickSeconds));
    watchSoundCard();

    adoptEngineSnapshot();
    mirrorEngineState();

    ++devicePollCounter_;
    if (devicePollCounter_ % kDevicePollTicks == 0) pollDevices();
    if (devicePollCounter_ % kResumeSaveTicks == 0) rememberPlaybackPosition();
    if (devicePollCounter_ % kSongIssueTicks == 0) publishSongIssues();
    if (remoteClientCount_ > 0 && syncServer_) syncServer_->broadcastSnapshot();
}

void OrvoModel::adoptEngineSnapshot() {
    const TransportState previousState = snapshot_.state;
    // Looked at before the snapshot is read: what the engine had taken by then is in it.
    const bool commandsTaken = !engine_.hasUntakenCommands();
    publishSnapshot(engine_.snapshot());
    if (commandsTaken) askedToPlay_.reset();
    publish(preparingSongID_, engine_.songBeingPrepared(), Property::preparingSongID);
    settlePendingNavigation();
    if (previousState == TransportState::playing && snapshot_.state == TransportState::stopped && isAtSongEnd())
        if (const std::optional<std::int64_t> target = nextTargetIndex()) requestJump(*target, false);
}

void OrvoModel::publishSnapshot(const TransportSnapshot& snapshot) {
    const TransportState previousState = snapshot_.state;
    publish(snapshot_, snapshot, Property::snapshot);
    if (snapshot_.state == previousState) return;
    if (isPlaying()) switches_.noteMusicStart();
    mirrorTransportToUpdater();
    if (lossPausedMusic_ && snapshot_.state != TransportState::paused) {
        lossPausedMusic_ = false;
        publishSoundCardStatus();
    }
}

void OrvoModel::mirrorEngineState() {
    std::optional<CrossfadeOutgoing> outgoing;
    if (const auto status = engine_.crossfadeOutgoingStatus()) {
        const double rate = snapshot_.sampleRate > 1 ? snapshot_.sampleRate : 1;
        outgoing = CrossfadeOutgoing{status->songID, static_cast<double>(status->samplePosition) / rate};
    }
    publish(crossfadeOutgoing_, outgoing, Property::crossfadeOutgoing);
    publish(stopAfterItemID_, engine_.stopsAfterItemID(), Property::stopAfterItemID);

    const std::optional<AudioDeviceInfo> device = selectedDevice();
    const std::int64_t channels = device ? device->outputChannelCount : 2;
    std::vector<double> levels = engine_.recentOutputPeaks(std::max<std::int64_t>(channels, 2));
    const OrvoLibrary::OutputPair pair = OrvoLibrary::outputs(document_);
    auto level = [&](int channel) {
        return channel >= 0 && channel < static_cast<int>(levels.size()) ? levels[static_cast<std::size_t>(channel)]
                                                                         : 0.0;
    };
    publish(outputPeaks_, std::vector<double>{level(pair.left), level(pair.right)}, Property::outputPeaks);
    publish(patchLevels_, std::move(levels), Property::patchLevels);
}

} // namespace cadenzio
