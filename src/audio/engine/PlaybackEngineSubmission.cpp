// The way of every transport command into the engine: submission in order on
// the main thread, the background decode of the song a command will make
// current, the hand-over of the prepared song, and the edits of the document
// that are applied on the main thread when their turn comes.
#include "audio/diagnostics/AudioPlaybackDiagnostics.hpp"
#include "audio/engine/PlaybackEngine.hpp"
#include "audio/engine/RenderLockScope.hpp"
#include "core/automation/AutomationParameterScale.hpp"
#include "core/model/FirstWithID.hpp"
#include "core/model/ShowDocument.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace cadenzio {
namespace {

/// A prepared song serves a later command for the same song this long.
constexpr auto kPreparedSongLifetime = std::chrono::seconds(5);

/// A command that ends what sounds now: it acts at once, whatever waits for a decode.
bool overtakesWaitingCommands(const TransportCommand& command) {
    if (const auto* fade = command.as<TransportCommand::FadeOut>())
        return fade->then == FadeOutEnd::songStart || fade->then == FadeOutEnd::stayHere;
    return command.as<TransportCommand::Pause>() || command.as<TransportCommand::Stop>() ||
           command.as<TransportCommand::Panic>();
}

/// A choice of song: the command makes another song current.
bool makesAnotherSongCurrent(const TransportCommand& command) {
    if (const auto* fade = command.as<TransportCommand::FadeOut>())
        return fade->then == FadeOutEnd::nextSong || fade->then == FadeOutEnd::playlistStart;
    return command.as<TransportCommand::LoadPlaylistIndex>() || command.as<TransportCommand::CueIndex>() ||
           command.as<TransportCommand::CueNext>();
}

/// A channel number as the group patch stores it: out-of-range values saturate.
int channelNumber(std::int64_t channel) {
    return static_cast<int>(std::clamp<std::int64_t>(channel, -1, std::numeric_limits<int>::max()));
}

/// Automation times are never negative; a time that is not a number counts as 0.
double automationTime(double seconds) { return std::isnan(seconds) ? 0 : std::max(seconds, 0.0); }

AutomationLane* firstLane(TrackDefinition& track, AutomatableParameter parameter) {
    for (auto& lane : track.automation)
        if (lane.parameter == parameter) return &lane;
    return nullptr;
}

void setAutomationPoint(Song& song, const Uuid& trackID, AutomatableParameter parameter, double time, double value) {
    TrackDefinition* track = firstWithID(song.tracks, trackID);
    if (!track) return;
    AutomationLane* lane = firstLane(*track, parameter);
    if (!lane) {
        track->automation.emplace_back(Uuid::random(), parameter, AutomationInterpolation::linear,
                                       std::vector<AutomationPoint>{{Uuid::random(), time, value}});
        return;
    }
    lane->changePoints([&](std::vector<AutomationPoint>& points) {
        const auto near = std::find_if(points.begin(), points.end(), [&](const AutomationPoint& point) {
            return std::abs(point.timeSeconds - time) < 0.05;
        });
        if (near != points.end()) {
            near->timeSeconds = time;
            near->value = value;
        } else {
            points.push_back({Uuid::random(), time, value});
        }
    });
}

void moveAutomationPoint(Song& song, const Uuid& trackID, AutomatableParameter parameter, const Uuid& pointID,
                         double time, double value) {
    TrackDefinition* track = firstWithID(song.tracks, trackID);
    AutomationLane* lane = track ? firstLane(*track, parameter) : nullptr;
    if (!lane) return;
    lane->changePoints([&](std::vector<AutomationPoint>& points) {
        if (AutomationPoint* point = firstWithID(points, pointID)) {
            point->timeSeconds = time;
            point->value = value;
        }
    });
}

void removeAutomationPoint(Song& song, const Uuid& trackID, AutomatableParameter parameter, const Uuid& pointID) {
    TrackDefinition* track = firstWithID(song.tracks, trackID);
    AutomationLane* lane = track ? firstLane(*track, parameter) : nullptr;
    if (!lane) return;
    lane->changePoints([&](std::vector<AutomationPoint>& points) {
        std::erase_if(points, [&](const AutomationPoint& point) { return point.id == pointID; });
    });
}

/// Sets the values that are present, the volume and pan kept within their ranges
/// as a document's are: a paired device's command sends them too.
void setMix(auto& mix, std::optional<double> volume, std::optional<double> pan, std::optional<bool> isMuted) {
    if (volume) mix.volume = volumeInRange(*volume);
    if (pan) mix.pan = panInRange(*pan);
    if (isMuted) mix.isMuted = *isMuted;
}

} // namespace

// Submitting ----------------------------------------------------------------------

void PlaybackEngine::submit(TransportCommand command) {
    if (overtakesWaitingCommands(command)) {
        overtakeWaitingCommands();
        setChoicePending(false, std::move(command));
        return;
    }
    if (command.as<TransportCommand::SeekSamplePosition>()) {
        // It moves the song that sounds now, never one that a waiting command
        // makes current: it does not wait for their decodes. Before any song is
        // current it is for the song the waiting commands bring, and waits with them.
        if (std::optional<Uuid> current = currentSongID()) {
            commandQueue_.enqueue(std::move(command), std::move(current));
            return;
        }
    }
    if (!makesAnotherSongCurrent(command)) {
        waitingSubmissions_.push_back({std::move(command), std::nullopt});
        drainSubmissions();
        return;
    }
    // The latest choice wins at once: it takes the place of the choices before
    // it, ahead of what waited behind them.
    std::vector<DecodeClaim> abandoned = abandonEarlierChoices();
    waitingSubmissions_.insert(waitingSubmissions_.begin(), {std::move(command), std::nullopt});
    drainSubmissions();
    for (DecodeClaim& claim : abandoned) letGoOfDecode(claim);
}

void PlaybackEngine::submitSeek(std::int64_t samplePosition, const Uuid& madeOnSong) {
    TransportCommand command = TransportCommand::SeekSamplePosition{samplePosition};
    if (currentSongID() == madeOnSong) {
        commandQueue_.enqueue(std::move(command), madeOnSong);
        return;
    }
    // Made on a song that is not current yet (the chosen one, shown while it is
    // prepared): it waits behind the command that makes that song current, and
    // the render cycle lets it act only once that song is current. A newer seek
    // on the song takes the place of one still waiting, as a drag sends many.
    if (!waitingSubmissions_.empty()) {
        TransportCommandQueue::Entry& last = waitingSubmissions_.back();
        if (last.madeOnSong == madeOnSong && last.command.as<TransportCommand::SeekSamplePosition>()) {
            last.command = std::move(command);
            return;
        }
    }
    waitingSubmissions_.push_back({std::move(command), madeOnSong});
    drainSubmissions();
}

void PlaybackEngine::overtakeWaitingCommands() {
    ++submissionGeneration_;
    waitingSubmissions_.clear();
    isPreparingSubmission_ = false;
    preparingSongID_.reset();
    if (preparingClaim_ == 0) return;
    letGoOfDecode(overtakenClaim_);
    overtakenClaim_ = std::exchange(preparingClaim_, 0);
}

std::vector<PlaybackEngine::DecodeClaim> PlaybackEngine::abandonEarlierChoices() {
    // At most the preparation's claim, the overtaken one's and the deferred
    // load's: the vector never grows while the render lock is held.
    std::vector<DecodeClaim> abandoned;
    abandoned.reserve(3);
    std::erase_if(waitingSubmissions_,
                  [](const TransportCommandQueue::Entry& entry) { return makesAnotherSongCurrent(entry.command); });
    // A decode an earlier pause or stop left running gives way to the new choice.
    abandoned.push_back(std::exchange(overtakenClaim_, 0));
    if (isPreparingSubmission_) {
        ++submissionGeneration_;
        isPreparingSubmission_ = false;
        preparingSongID_.reset();
        abandoned.push_back(std::exchange(preparingClaim_, 0));
    }
    RenderLockScope scope(*this);
    if (awaitingLoad_) {
        awaitingLoad_.reset();
        heldForChoice_ = true;
        choicePending_ = true;
        abandoned.push_back(std::exchange(deferredLoadClaim_, 0));
    }
    return abandoned;
}

void PlaybackEngine::drainSubmissions() {
    if (isPreparingSubmission_) return;
    while (!waitingSubmissions_.empty()) {
        auto [command, madeOnSong] = std::move(waitingSubmissions_.front());
        waitingSubmissions_.erase(waitingSubmissions_.begin());
        if (isAppliedOnMainThread(command)) {
            applyOnMainThread(command);
            continue;
        }
        std::optional<Uuid> songID;
        {
            RenderLockScope scope(*this);
            songID = songToPrepare(command);
        }
        const std::optional<SongDecodeContext> context = songID ? publishedDecodeContext(*songID) : std::nullopt;
        if (!context) {
            // A choice the render cycle waits for arrives with the end of that wait.
            if (choicePending_ && makesAnotherSongCurrent(command))
                setChoicePending(false, std::move(command));
            else
                commandQueue_.enqueue(std::move(command), std::move(madeOnSong));
            continue;
        }
        isPreparingSubmission_ = true;
        preparingSongID_ = songID;
        const std::int64_t generation = submissionGeneration_;
        preparingClaim_ = decodeSong(std::move(*context),
                                     [this, generation, command = std::move(command)](const PreparedSong& prepared) {
                                         storePreparedSong(prepared);
                                         resumeSubmissions(generation, command);
                                     });
        // The next song's preparation gives way to the chosen one (unless they are one).
        setChoicePending(true);
        cancelPreload();
        return;
    }
}

void PlaybackEngine::resumeSubmissions(std::int64_t generation, TransportCommand command) {
    if (generation != submissionGeneration_) return; // overtaken: the command is dropped
    isPreparingSubmission_ = false;
    preparingSongID_.reset();
    preparingClaim_ = 0;
    setChoicePending(false, std::move(command));
    drainSubmissions();
}

void PlaybackEngine::setChoicePending(bool pending, std::optional<TransportCommand> command) {
    RenderLockScope scope(*this);
    // In one hand-over, so that the cycle that finds no choice pending any more
    // has the command that ended it first.
    if (command) commandQueue_.enqueue(std::move(*command));
    choicePending_ = pending;
}

std::optional<Uuid> PlaybackEngine::songBeingPrepared() const {
    if (isPreparingSubmission_) return preparingSongID_;
    std::lock_guard guard(renderLock_);
    if (awaitingLoad_) return awaitingLoad_->songID;
    return std::nullopt;
}

std::optional<Uuid> PlaybackEngine::songToPrepare(const TransportCommand& command) {
    std::optional<std::int64_t> target;
    if (const auto* load = command.as<TransportCommand::LoadPlaylistIndex>())
        target = load->index;
    else if (const auto* cue = command.as<TransportCommand::CueIndex>())
        target = cue->index;
    else if (command.as<TransportCommand::CueNext>())
        target = nextTargetIndex();
    else if (const auto* fade = command.as<TransportCommand::FadeOut>()) {
        if (fade->then == FadeOutEnd::nextSong) target = nextTargetIndex();
        if (fade->then == FadeOutEnd::playlistStart) target = firstPlayableIndex();
    }
    if (!target || !activePlaylist_ || *target < 0 ||
        *target >= static_cast<std::int64_t>(activePlaylist_->items.size()) || !document_)
        return std::nullopt;
    const Song* song = document_->song(activePlaylist_->items[*target].songID);
    if (!song) return std::nullopt;
    if (currentSong_ && currentSong_.loaded->song().id == song->id) return std::nullopt;
    if (claimPreparedSong(song->id)) return std::nullopt;
    if (preloadedNextSong_ && preloadedNextSong_.loaded->song().id == song->id) return std::nullopt;
    return song->id;
}

std::optional<std::int64_t> PlaybackEngine::firstPlayableIndex() const {
    if (!activePlaylist_) return std::nullopt;
    const auto& items = activePlaylist_->items;
    const auto found =
        std::find_if(items.begin(), items.end(), [](const PlaylistItem& item) { return !item.isSkipped; });
    if (found == items.end()) return std::nullopt;
    return found - items.begin();
}

std::optional<std::int64_t> PlaybackEngine::nextTargetIndex() const {
    if (!activePlaylist_) return std::nullopt;
    const Playlist& playlist = *activePlaylist_;
    std::optional<std::int64_t> chosen;
    std::int64_t current = 0;
    {
        std::lock_guard guard(snapshotLock_);
        chosen = snapshotStorage_.nextSongIndex;
        current = snapshotStorage_.playlistIndex;
    }
    const bool honoursChoice = playlist.advanceMode == PlaylistAdvanceMode::manual || followsNextSongInFullMode();
    if (honoursChoice && chosen) {
        const std::int64_t n = *chosen;
        if (n >= 0 && n != current && n < static_cast<std::int64_t>(playlist.items.size()) &&
            !playlist.items[n].isSkipped)
            return n;
    }
    return playlist.followingPlayableIndex(current);
}

// Songs prepared for commands ------------------------------------------------------
//
// A prepared song is kept for the commands that count on it: the one it was
// decoded for and each later one that found it prepared. Each of them takes
// it once; the last take lets it go. What no command takes goes when its time
// is up or when the document changes.

namespace {

bool servesSong(const auto& entry, const Uuid& songID, std::chrono::steady_clock::time_point now) {
    return entry.song.loaded->song().id == songID && now - entry.preparedAt < kPreparedSongLifetime;
}

} // namespace

PlaybackEngine::PreparedSong PlaybackEngine::peekPreparedSong(const Uuid& songID) const {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard guard(preloadLock_);
    for (const auto& entry : jumpPrepared_)
        if (servesSong(entry, songID, now)) return entry.song;
    return {};
}

bool PlaybackEngine::claimPreparedSong(const Uuid& songID) {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard guard(preloadLock_);
    for (auto& entry : jumpPrepared_) {
        if (servesSong(entry, songID, now)) {
            ++entry.claims;
            return true;
        }
    }
    return false;
}

PlaybackEngine::PreparedSong PlaybackEngine::takePreparedSong(const Uuid& songID) {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard guard(preloadLock_);
    const auto found = std::find_if(jumpPrepared_.begin(), jumpPrepared_.end(),
                                    [&](const PreparedEntry& entry) { return servesSong(entry, songID, now); });
    if (found == jumpPrepared_.end()) return {};
    PreparedSong song = found->song;
    // On the render thread too: the keep-alive pool still holds the song, so
    // letting go of it here frees nothing.
    if (--found->claims < 1) jumpPrepared_.erase(found);
    return song;
}

void PlaybackEngine::storePreparedSong(const PreparedSong& song) {
    // A burst of commands can prepare several songs before the render cycle
    // takes the first: each stays available for its own command.
    constexpr std::size_t kKept = 4;
    const auto now = std::chrono::steady_clock::now();
    const Uuid id = song.loaded->song().id;
    // A decode that the document has outrun serves nothing any more.
    const std::optional<SongDecodeContext> wanted = publishedDecodeContext(id);
    if (!wanted || !serves(song, *wanted)) return;
    std::int64_t claims = 1;
    releasePreparedSongs([&](const PreparedEntry& entry) {
        if (entry.song.loaded->song().id != id) return now - entry.preparedAt >= kPreparedSongLifetime;
        if (servesSong(entry, id, now)) claims += entry.claims;
        return true;
    });
    std::vector<PreparedEntry> released;
    std::lock_guard guard(preloadLock_);
    if (jumpPrepared_.size() >= kKept) {
        released.push_back(std::move(jumpPrepared_.front()));
        jumpPrepared_.erase(jumpPrepared_.begin());
    }
    jumpPrepared_.push_back({song, now, claims});
}

void PlaybackEngine::releasePreparedSongs(const std::function<bool(const PreparedEntry&)>& release) {
    std::vector<PreparedEntry> released; // let go of after the lock
    std::lock_guard guard(preloadLock_);
    for (auto& entry : jumpPrepared_)
        if (release(entry)) released.push_back(std::move(entry));
    std::erase_if(jumpPrepared_, [](const PreparedEntry& entry) { return !entry.song; });
}

void PlaybackEngine::releaseExpiredPreparedSongs() {
    const auto now = std::chrono::steady_clock::now();
    releasePreparedSongs([&](const PreparedEntry& entry) { return now - entry.preparedAt >= kPreparedSongLifetime; });
}

// Edits applied on the main thread -------------------------------------------------

bool PlaybackEngine::isAppliedOnMainThread(const TransportCommand& command) {
    using C = TransportCommand;
    return std::visit(
        [](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            return std::is_same_v<T, C::UpdateTrackMix> || std::is_same_v<T, C::UpdateGroupMix> ||
                   std::is_same_v<T, C::AssignTrackGroup> || std::is_same_v<T, C::UpdateGroupRouting> ||
                   std::is_same_v<T, C::SetGroupOutputs> || std::is_same_v<T, C::SetAutomationPoint> ||
                   std::is_same_v<T, C::MoveAutomationPoint> || std::is_same_v<T, C::RemoveAutomationPoint> ||
                   std::is_same_v<T, C::SetPlaylistAdvanceMode> || std::is_same_v<T, C::SetPlaylistLoops> ||
                   std::is_same_v<T, C::SelectPlaylist> || std::is_same_v<T, C::SetItemsSkipped> ||
                   std::is_same_v<T, C::MovePlaylistItem>;
        },
        command.value());
}

void PlaybackEngine::applyOnMainThread(const TransportCommand& command) {
    using C = TransportCommand;
    AudioPlaybackDiagnostics::shared().logCommand(command, false);
    if (const auto* mix = command.as<C::UpdateTrackMix>()) {
        updateTrackMix(mix->trackID, mix->volume, mix->pan, mix->isMuted);
    } else if (const auto* group = command.as<C::UpdateGroupMix>()) {
        updateGroupMix(group->groupID, group->volume, group->pan, group->isMuted);
    } else if (const auto* assign = command.as<C::AssignTrackGroup>()) {
        if (!document_ || !firstWithID(document_->groups, assign->groupID)) return;
        mutateCurrentSong([&](Song& song) {
            for (auto& track : song.tracks)
                if (track.id == assign->trackID) track.groupID = assign->groupID;
        });
    } else if (const auto* routing = command.as<C::UpdateGroupRouting>()) {
        editDocument([&](ShowDocument& document) {
            for (auto& g : document.groups) {
                if (g.id != routing->groupID) continue;
                g.routing.outputChannelStart = std::max<std::int64_t>(routing->outputChannelStart, 0);
                g.outputLayout = routing->outputLayout;
                g.outputChannels.reset();
            }
        });
    } else if (const auto* outputs = command.as<C::SetGroupOutputs>()) {
        std::vector<int> channels;
        for (const std::int64_t channel : outputs->channels) channels.push_back(channelNumber(channel));
        editDocument([&](ShowDocument& document) {
            for (auto& g : document.groups) {
                if (g.id != outputs->groupID) continue;
                g.outputLayout = outputs->outputLayout;
                g.setOutputChannels(channels);
            }
        });
    } else if (const auto* set = command.as<C::SetAutomationPoint>()) {
        applyAutomationFromUI(set->trackID, set->parameter, set->timeSeconds, set->value);
    } else if (const auto* move = command.as<C::MoveAutomationPoint>()) {
        applyMoveAutomationFromUI(move->trackID, move->parameter, move->pointID, move->timeSeconds, move->value);
    } else if (const auto* remove = command.as<C::RemoveAutomationPoint>()) {
        applyRemoveAutomationFromUI(remove->trackID, remove->parameter, remove->pointID);
    } else if (const auto* mode = command.as<C::SetPlaylistAdvanceMode>()) {
        setPlaylistAdvanceMode(mode->mode);
    } else if (const auto* loops = command.as<C::SetPlaylistLoops>()) {
        setPlaylistLoops(loops->loops);
    }
    // selectPlaylist, setItemsSkipped and movePlaylistItem leave only their line:
    // the application changes its playlist itself and hands it over.
}

void PlaybackEngine::publishDocument(std::shared_ptr<const ShowDocument> document) {
    keepAlive_.retain(document);
    std::lock_guard guard(mixStateLock_);
    document_ = std::move(document);
    if (mainHoldsRenderLock_) cycleDocument_ = document_;
}

template <class Edit>
void PlaybackEngine::mutateCurrentSong(Edit&& edit) {
    std::optional<Uuid> currentID;
    {
        std::lock_guard guard(renderLock_);
        if (currentSong_) currentID = currentSong_.loaded->song().id;
    }
    if (!currentID || !document_ || !document_->song(*currentID)) return;
    editDocument([&](ShowDocument& document) {
        if (Song* song = firstWithID(document.songs, *currentID)) edit(*song);
    });
}

void PlaybackEngine::updateTrackMix(const Uuid& trackID, std::optional<double> volume, std::optional<double> pan,
                                    std::optional<bool> isMuted) {
    editDocument([&](ShowDocument& document) {
        for (auto& song : document.songs) {
            if (TrackDefinition* track = firstWithID(song.tracks, trackID)) {
                setMix(track->mix, volume, pan, isMuted);
                return;
            }
        }
    });
}

void PlaybackEngine::updateGroupMix(const Uuid& groupID, std::optional<double> volume, std::optional<double> pan,
                                    std::optional<bool> isMuted) {
    editDocument([&](ShowDocument& document) {
        for (auto& group : document.groups)
            if (group.id == groupID) setMix(group.mix, volume, pan, isMuted);
    });
}

void PlaybackEngine::applyTrackMixFromUI(const Uuid& trackID, std::optional<double> volume, std::optional<double> pan,
                                         std::optional<bool> isMuted) {
    updateTrackMix(trackID, volume, pan, isMuted);
}

void PlaybackEngine::applyGroupMixFromUI(const Uuid& groupID, std::optional<double> volume, std::optional<double> pan,
                                         std::optional<bool> isMuted) {
    updateGroupMix(groupID, volume, pan, isMuted);
}

void PlaybackEngine::applyAutomationFromUI(const Uuid& trackID, AutomatableParameter parameter, double timeSeconds,
                                           double value) {
    const double time = automationTime(timeSeconds);
    const double stored = AutomationParameterScale::clampStoredValue(value, parameter);
    mutateCurrentSong([&](Song& song) { setAutomationPoint(song, trackID, parameter, time, stored); });
}

void PlaybackEngine::applyMoveAutomationFromUI(const Uuid& trackID, AutomatableParameter parameter, const Uuid& pointID,
                                               double timeSeconds, double value) {
    const double time = automationTime(timeSeconds);
    const double stored = AutomationParameterScale::clampStoredValue(value, parameter);
    mutateCurrentSong([&](Song& song) { moveAutomationPoint(song, trackID, parameter, pointID, time, stored); });
}

void PlaybackEngine::applyRemoveAutomationFromUI(const Uuid& trackID, AutomatableParameter parameter,
                                                 const Uuid& pointID) {
    mutateCurrentSong([&](Song& song) { removeAutomationPoint(song, trackID, parameter, pointID); });
}

void PlaybackEngine::renameShowGroup(const Uuid& groupID, const std::string& name) {
    editDocument([&](ShowDocument& document) {
        if (TrackGroup* group = firstWithID(document.groups, groupID)) group->name = name;
    });
}

// The active playlist's settings. The new playlist and document are built before
// the render lock is taken; under it they are only handed over.

void PlaybackEngine::setPlaylistAdvanceMode(PlaylistAdvanceMode mode) {
    if (!document_ || !activePlaylist_) return;
    auto playlist = std::make_shared<Playlist>(*activePlaylist_);
    playlist->advanceMode = mode;
    std::shared_ptr<const ShowDocument> document = documentWithPlaylist(*playlist);
    RenderLockScope scope(*this);
    if (mode == PlaylistAdvanceMode::automatic && !followsNextSongInFullMode())
        editSnapshot([](TransportSnapshot& stored) { stored.nextSongIndex.reset(); });
    publishDocument(std::move(document));
    setActivePlaylist(std::move(playlist));
}

void PlaybackEngine::setPlaylistLoops(bool loops) {
    if (!document_ || !activePlaylist_) return;
    auto playlist = std::make_shared<Playlist>(*activePlaylist_);
    playlist->loops = loops;
    std::shared_ptr<const ShowDocument> document = documentWithPlaylist(*playlist);
    RenderLockScope scope(*this);
    publishDocument(std::move(document));
    setActivePlaylist(std::move(playlist));
    refreshNextSongPreload(nullptr);
}

std::shared_ptr<const ShowDocument> PlaybackEngine::documentWithPlaylist(const Playlist& playlist) const {
    auto edited = std::make_shared<ShowDocument>(*document_);
    if (Playlist* stored = firstWithID(edited->playlists, playlist.id)) *stored = playlist;
    return edited;
}

} // namespace cadenzio
