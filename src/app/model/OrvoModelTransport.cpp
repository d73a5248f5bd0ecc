// The operator's transport operations and the playback position the views show.
// The operations never move the transport themselves: they submit commands to
// the engine (or record a jump or choice that submits one), and the heartbeat
// publishes what the engine did. The stop-after mark alone is written into the
// engine directly.
#include "app/model/OrvoModel.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/transport/TransportNavigation.hpp"

#include <algorithm>

namespace cadenzio {

namespace {

/// Seconds fade-out of the fade-out button and of a phone's fade-out.
constexpr double kFadeOutSeconds = 4.0;

// Indices are signed, so a step before the first item gives -1, which is refused here before it is
// cast to std::size_t. An empty playlist holds no index at all.
bool inside(std::int64_t index, const Playlist& playlist) {
    return index >= 0 && index < static_cast<std::int64_t>(playlist.items.size());
}

} // namespace

// The position ---------------------------------------------------------------------------------

std::int64_t OrvoModel::currentIndex() const {
    // A jump that is recorded but still pending counts before the published index, so the views
    // and the next operation already start from its target. The result is not checked against the
    // playlist; callers that use it to reach an item check it first.
    return pendingCurrentIndex_ ? pendingCurrentIndex_->index : snapshot_.playlistIndex;
}

// A pending choice hides the engine's own next song while it lasts. A result is an index within
// the list and differs from the current one; otherwise there is no preselection.
std::optional<std::int64_t> OrvoModel::preselectedIndex() const {
    const std::optional<std::int64_t> chosen = pendingNextSong_ ? pendingNextSong_->index : snapshot_.nextSongIndex;
    const Playlist* list = playlist();
    if (!chosen || !list || !inside(*chosen, *list) || *chosen == currentIndex()) return std::nullopt;
    return chosen;
}

// The operator's choice goes before the list's own order, in which the playlist looks for the next
// playable item after the current one. Without a value there is nowhere to go on to.
std::optional<std::int64_t> OrvoModel::nextTargetIndex() const {
    const Playlist* list = playlist();
    if (!list) return std::nullopt;
    if (const std::optional<std::int64_t> chosen = preselectedIndex()) return chosen;
    return list->followingPlayableIndex(currentIndex());
}

// The engine names the outgoing song only by its id, and one song may stand in several items. Of
// these the nearest one before the current item is taken, wrapping around the start of the list.
std::optional<std::int64_t> OrvoModel::crossfadeOutgoingIndex() const {
    const Playlist* list = playlist();
    if (!crossfadeOutgoing_ || !list || list->items.empty()) return std::nullopt;
    const auto count = static_cast<std::int64_t>(list->items.size());
    std::optional<std::int64_t> nearest;
    std::int64_t nearestDistance = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        // The current item is left out even if it holds the same song: its distance of 0 would
        // beat the others.
        if (list->items[static_cast<std::size_t>(i)].songID != crossfadeOutgoing_->songID ||
            i == snapshot_.playlistIndex)
            continue;
        // Counting backwards from the current item around the list.
        const std::int64_t distance = ((snapshot_.playlistIndex - i) % count + count) % count;
        // With 5 items and item 1 current, a song at items 0 and 4 gives the distances 1 and 2, so
        // item 0 is taken. For item 4 the remainder is -3, which is why the count is added before
        // the second one.
        if (!nearest || distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return nearest;
}

bool OrvoModel::isFullMode() const {
    const Playlist* list = playlist();
    return list && list->advanceMode == PlaylistAdvanceMode::automatic;
}

// While a jump is pending and no other song sounds, the playhead already stands at the target's
// trim start instead of at the old song's position. The seconds count from the start of the media,
// unlike those of elapsedSeconds.
double OrvoModel::playheadSeconds() const {
    // The song that sounds while the chosen one is prepared keeps its playhead.
    if (pendingCurrentIndex_ && !soundingIndexWhilePreparing())
        if (const Song* target = song(pendingCurrentIndex_->index)) return target->playRegionStartSeconds();
    if (!(snapshot_.sampleRate > 0)) return 0;
    return static_cast<double>(snapshot_.samplePosition) / snapshot_.sampleRate;
}

// Follows the published snapshot and not a pending jump, so it can differ from the song at
// currentIndex().
const Song* OrvoModel::currentSong() const {
    return snapshot_.currentSongID ? songsByID_.find(document_.songs, *snapshot_.currentSongID) : nullptr;
}

const Song* OrvoModel::preparingSong() const {
    return preparingSongID_ ? songsByID_.find(document_.songs, *preparingSongID_) : nullptr;
}

std::optional<std::int64_t> OrvoModel::preparingIndex() const {
    const Playlist* list = playlist();
    if (!preparingSongID_ || !list) return std::nullopt;
    // A song may stand in the list twice: the current item is preferred, and only then the first
    // item that holds the song.
    if (const Song* target = song(currentIndex()); target && target->id == *preparingSongID_) return currentIndex();
    for (std::size_t i = 0; i < list->items.size(); ++i)
        if (list->items[i].songID == *preparingSongID_) return static_cast<std::int64_t>(i);
    return std::nullopt;
}

// Has a value only while music plays and the song being prepared is another than the sounding one.
// The index comes from the snapshot, because currentIndex() may already name the pending target.
std::optional<std::int64_t> OrvoModel::soundingIndexWhilePreparing() const {
    const Playlist* list = playlist();
    if (!preparingSongID_ || !list || !isPlaying() || !snapshot_.currentSongID ||
        *snapshot_.currentSongID == *preparingSongID_ || !inside(snapshot_.playlistIndex, *list))
        return std::nullopt;
    return snapshot_.playlistIndex;
}

// The time since the trim start: sample 480000 at 48000 Hz is 10 s into the media, and with a trim
// start of 4 s that makes 6 s. A position outside the trimmed region is held between 0 and its
// duration.
double OrvoModel::elapsedSeconds() const {
    const Song* current = currentSong();
    if (!current || !(snapshot_.sampleRate > 0)) return 0;
    const double played =
        static_cast<double>(snapshot_.samplePosition) / snapshot_.sampleRate - current->playRegionStartSeconds();
    return clampedTo(played, 0, atLeast(current->transportDurationSeconds(), 0));
}

// The mark is kept as an item id, so it stays with its item when the order changes, and the index
// is looked up each time.
std::optional<std::int64_t> OrvoModel::stopAfterIndex() const {
    const Playlist* list = playlist();
    if (!stopAfterItemID_ || !list) return std::nullopt;
    for (std::size_t i = 0; i < list->items.size(); ++i)
        if (list->items[i].id == *stopAfterItemID_) return static_cast<std::int64_t>(i);
    return std::nullopt;
}

// The static empty waveform lets a reference be returned for a song without media or without a
// stored waveform.
const OrvoWaveform& OrvoModel::waveform(const Song& song) const {
    static const OrvoWaveform empty;
    if (song.tracks.empty() || !song.tracks.front().mediaRelativePath) return empty;
    const auto found = waveforms_.find(*song.tracks.front().mediaRelativePath);
    return found == waveforms_.end() ? empty : found->second;
}

// The operations ----------------------------------------------------------------------------------

void OrvoModel::togglePlayPause() {
    const Playlist* list = playlist();
    if (!list || list->items.empty()) return;
    // A play or a pause asked for here that the engine has not shown yet counts:
    // two presses before it reports back are a pause and a play.
    const bool playing = askedToPlay_.value_or(isPlaying());
    // At the end of a song, play goes on to the next target. Without one the current song starts
    // over from its trim start.
    if (!playing && isAtSongEnd()) {
        if (const std::optional<std::int64_t> target = nextTargetIndex()) {
            play(*target);
            return;
        }
        const Song* current = currentSong();
        if (!current || !(snapshot_.sampleRate > 0)) return;
        // The seek is submitted before the play, so that playback is asked for from the trim start
        // and not from the end of the song.
        engine_.submit(TransportCommand::SeekSamplePosition{
            saturatedInt64(current->playRegionStartSeconds() * snapshot_.sampleRate)});
        submitPlay();
        askedToPlay_ = true;
        return;
    }
    if (playing)
        engine_.submit(TransportCommand::Pause{});
    else
        submitPlay();
    // Holds until a heartbeat finds that the engine has taken its commands; from then on the
    // published state decides again.
    askedToPlay_ = !playing;
}

// The music start is noted already with the request, not only when a heartbeat publishes the
// playing state.
void OrvoModel::submitPlay() {
    switches_.noteMusicStart();
    engine_.submit(TransportCommand::Play{});
}

// Only playing music is faded; when paused or stopped nothing is submitted.
void OrvoModel::fadeOut() {
    if (isPlaying()) engine_.submit(TransportCommand::FadeOut{kFadeOutSeconds, FadeOutEnd::songStart});
}

// Published at once so that the views need not wait for the next heartbeat, which mirrors the
// engine's value again.
void OrvoModel::setStopAfter(const std::optional<Uuid>& itemID) {
    engine_.setStopsAfterItemID(itemID);
    publish(stopAfterItemID_, itemID, Property::stopAfterItemID);
}

void OrvoModel::toggleStopAfterCurrent() {
    const Playlist* list = playlist();
    if (!list || list->items.empty()) return;
    // A mark on any item is taken away, not only one on the current item; a new one needs a second
    // call.
    if (engine_.stopsAfterItemID()) {
        setStopAfter(std::nullopt);
        return;
    }
    // A preselected song gets the mark before the current one.
    const std::int64_t target = preselectedIndex().value_or(snapshot_.playlistIndex);
    if (inside(target, *list)) setStopAfter(list->items[static_cast<std::size_t>(target)].id);
}

void OrvoModel::previous() {
    const double elapsed = elapsedSeconds();
    const Playlist* list = playlist();
    if (!list) return;
    const std::optional<std::int64_t> before = list->previousPlayableIndex(currentIndex());
    if (TransportNavigation::previousAction(elapsed, before.has_value()) ==
        TransportNavigation::PreviousAction::previousSong) {
        // Reading the index relies on previousAction choosing the previous song only when it was
        // told that there is one.
        requestJump(*before, isPlaying());
        return;
    }
    const Song* current = currentSong();
    if (!current || !(snapshot_.sampleRate > 0)) return;
    engine_.submit(
        TransportCommand::SeekSamplePosition{saturatedInt64(current->playRegionStartSeconds() * snapshot_.sampleRate)});
}

// The jump carries on the present state: playing music goes on with the target, while a paused or
// stopped transport is not started.
void OrvoModel::next() {
    const Playlist* list = playlist();
    if (!list) return;
    std::optional<std::int64_t> target = preselectedIndex();
    if (!target) target = list->followingPlayableIndex(currentIndex());
    if (target) requestJump(*target, isPlaying());
}

void OrvoModel::jumpToPreselection() {
    if (const std::optional<std::int64_t> chosen = preselectedIndex()) requestJump(*chosen, isPlaying());
}

void OrvoModel::movePreselection(std::int64_t delta) {
    const Playlist* list = playlist();
    if (!list || list->items.empty()) return;
    // The step starts from the present choice, or from the current item without one. With item 2
    // current, item 3 skipped and a delta of 1, item 4 is chosen. Running off either end leaves
    // the choice as it was.
    std::int64_t candidate = preselectedIndex().value_or(currentIndex()) + delta;
    while (inside(candidate, *list) && list->items[static_cast<std::size_t>(candidate)].isSkipped) candidate += delta;
    if (!inside(candidate, *list)) return;
    // The current item cannot be its own next song, so coming back to it clears the choice.
    if (candidate == currentIndex())
        requestNextSong(std::nullopt);
    else
        requestNextSong(candidate);
}

void OrvoModel::play(std::int64_t index) {
    const Playlist* list = playlist();
    if (!list || !inside(index, *list)) return;
    if (isPlaying()) {
        requestJump(index, true);
        return;
    }
    // The jump is requested before the play, so that the play is meant for the target and not for
    // the song being left.
    requestJump(index, false);
    submitPlay();
}

// In full mode the chosen item plays at once. Otherwise playing music is not interrupted: the item
// is only preselected, and choosing the current one clears the preselection. When nothing plays,
// the transport moves there without starting.
void OrvoModel::selectFromHeader(std::int64_t index) {
    const Playlist* list = playlist();
    if (!list || !inside(index, *list)) return;
    if (isFullMode()) {
        play(index);
    } else if (isPlaying()) {
        requestNextSong(index == currentIndex() ? std::nullopt : std::optional(index));
    } else {
        requestJump(index, false);
    }
}

} // namespace cadenzio
