// Navigation through the playlist as the model asks for it: the optimistic
// record of a requested song change and next-song choice until the engine
// confirms it, the end-of-song test, and the position remembered for the next start.
#include "app/model/OrvoModel.hpp"

#include "app/model/OrvoSettingsKeys.hpp"

#include <cmath>

namespace cadenzio {

namespace Keys = OrvoSettingsKeys;

const Song* OrvoModel::song(std::int64_t index) const {
    const Playlist* list = playlist();
    if (!list || index < 0 || index >= static_cast<std::int64_t>(list->items.size())) return nullptr;
    return songsByID_.find(document_.songs, list->items[static_cast<std::size_t>(index)].songID);
}

void OrvoModel::requestJump(std::int64_t index, bool cue) {
    if (preselectedIndex() == index)
        publish(pendingNextSong_, std::optional(PendingNextSong{std::nullopt, now()}), Property::pendingNextSong);
    publish(pendingCurrentIndex_, std::optional(PendingIndex{index, now()}), Property::pendingCurrentIndex);
    if (cue)
        engine_.submit(TransportCommand::CueIndex{index});
    else
        engine_.submit(TransportCommand::LoadPlaylistIndex{index});
}

void OrvoModel::requestNextSong(std::optional<std::int64_t> index) {
    publish(pendingNextSong_, std::optional(PendingNextSong{index, now()}), Property::pendingNextSong);
    engine_.submit(TransportCommand::SetNextSong{index});
}

void OrvoModel::settlePendingNavigation() {
    const Date time = now();
    auto expired = [&](const Date& at) { return time.secondsSince(at) > pendingExpirySeconds; };
    // A jump to a song that is still being prepared stays, however long the decode takes.
    const Song* target = pendingCurrentIndex_ ? song(pendingCurrentIndex_->index) : nullptr;
    const bool preparing = target && preparingSongID_ == target->id;
    if (pendingCurrentIndex_ &&
        (pendingCurrentIndex_->index == snapshot_.playlistIndex || (expired(pendingCurrentIndex_->at) && !preparing)))
        publish(pendingCurrentIndex_, std::optional<PendingIndex>(), Property::pendingCurrentIndex);
    // A choice stays while a jump is pending, whatever its age.
    if (pendingNextSong_ && !pendingCurrentIndex_ &&
        (pendingNextSong_->index == snapshot_.nextSongIndex || expired(pendingNextSong_->at)))
        publish(pendingNextSong_, std::optional<PendingNextSong>(), Property::pendingNextSong);
}

bool OrvoModel::isAtSongEnd() const {
    const Song* current = currentSong();
    return snapshot_.state == TransportState::stopped && current &&
           elapsedSeconds() >= current->transportDurationSeconds() - 0.05;
}

void OrvoModel::rememberPlaybackPosition() {
    if (hasLibraryOverride()) return;
    const Playlist* list = playlist();
    if (!list || snapshot_.playlistIndex < 0 ||
        snapshot_.playlistIndex >= static_cast<std::int64_t>(list->items.size()) || !(snapshot_.sampleRate > 0))
        return;
    const std::string itemText = list->items[static_cast<std::size_t>(snapshot_.playlistIndex)].id.string();
    // std::round rounds halves away from zero.
    const double seconds = std::round(static_cast<double>(snapshot_.samplePosition) / snapshot_.sampleRate * 10) / 10;
    const std::string folder = bundleURL_.string();
    if (!handedResume_) {
        const SettingsStore& settings = *ports_.settings;
        handedResume_ =
            HandedResume{settings.string(Keys::resumeItemID), settings.number(Keys::resumeSeconds).value_or(0),
                         settings.string(Keys::resumePlaylistPath)};
    }
    if (handedResume_->item != itemText) {
        handedResume_->item = itemText;
        resumeWriter_.setString(Keys::resumeItemID, itemText);
    }
    if (handedResume_->seconds != seconds) {
        handedResume_->seconds = seconds;
        resumeWriter_.setNumber(Keys::resumeSeconds, seconds);
    }
    if (handedResume_->folder != folder) {
        handedResume_->folder = folder;
        resumeWriter_.setString(Keys::resumePlaylistPath, folder);
    }
}

} // namespace cadenzio
