/*
 * Copies what the bar needs out of the model and the updater, then derives its texts, menu entries
 * and colours from that copy. `of` is the one place that reads the two sources; the other methods
 * work on the stored fields, their arguments or fixed lists. A state therefore does not follow
 * later changes in the model and can be compared with a newer one. A text that should not appear
 * is nullopt, while the two statuses use an empty string for nothing to report.
 */
#include "app/window/OrvoTopBarState.hpp"

#include "app/model/OrvoModel.hpp"
#include "app/updates/OrvoUpdater.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/localization/Localization.hpp"
#include "core/loudness/LoudnessNormalization.hpp"
#include "core/text/Format.hpp"
#include "ui/lanes/CrossfadeLengthText.hpp"

namespace cadenzio {

OrvoTopBarState OrvoTopBarState::of(const OrvoModel& model, const OrvoUpdater& updater) {
    OrvoTopBarState state;
    state.playlistName = model.playlistDisplayName();
    state.isUntitled = model.isUntitled();
    if (const std::optional<std::filesystem::path>& file = model.playlistFileURL()) state.filePath = file->string();
    if (const auto& progress = model.importProgress()) state.importProgress = Progress{progress->done, progress->total};
    // Without a playlist the block is skipped and the fields keep their defaults, so
    // isTargetEnabled stays false too.
    if (const Playlist* playlist = OrvoLibrary::playlist(model.document())) {
        state.hasPlaylist = true;
        state.loops = playlist->loops;
        // The playlist stores milliseconds, the bar and its menu work in seconds: 4000 becomes 4.
        state.crossfadeSeconds = playlist->crossfadeMilliseconds / 1000;
        state.evensLoudness = playlist->evensLoudness;
    }
    state.isFullMode = model.isFullMode();
    state.loudnessTarget = model.loudnessTarget();
    state.loudnessPending = model.loudnessPending();
    state.remoteClientCount = model.remoteClientCount();
    // A chosen card plays only when its uid is the one the audio runs on. With no card chosen both
    // fields keep their defaults, and the dot takes the danger colour.
    if (const std::optional<AudioDeviceInfo> device = model.selectedDevice()) {
        state.soundCardName = device->name;
        state.soundCardPlays = model.activeDeviceUID() == device->uid;
    }
    state.status = model.status();
    state.soundCardStatus = model.soundCardStatus();
    state.updateBadge.pendingVersion = updater.pendingVersion();
    state.updateBadge.isBusy = updater.isBusy();
    return state;
}

RgbaColor OrvoTopBarState::nameColor(const DesignTokens& tokens) const {
    return isUntitled ? tokens.textSecondary() : tokens.textPrimary();
}

std::string OrvoTopBarState::nameToolTip() const {
    return isUntitled ? L("Not saved to a file yet – Save keeps it under a name") : filePath;
}

std::optional<std::string> OrvoTopBarState::progressText() const {
    if (!importProgress) return std::nullopt;
    return L("Adding %ld/%ld", importProgress->done, importProgress->total);
}

std::string OrvoTopBarState::crossfadeText(double seconds) {
    return seconds == 0 ? L("No crossfade") : L("Crossfade %@", crossfadeLengthText(seconds));
}

std::vector<OrvoTopBarState::MenuEntry> OrvoTopBarState::crossfadeEntries() const {
    std::vector<MenuEntry> entries;
    // The check mark needs exact equality, so a stored length that is not offered leaves every
    // entry unchecked.
    for (const double choice : OrvoLibrary::crossfadeChoices)
        entries.push_back({crossfadeText(choice), choice, choice == crossfadeSeconds});
    return entries;
}

std::string OrvoTopBarState::crossfadeToolTip() {
    return L("In Full mode the songs blend into each other: with 4 s, the last 2 s of one song and the first 2 s of "
             "the next play together, one fading out and the other fading in. Single mode and the Next button are "
             "not affected.");
}

std::string OrvoTopBarState::loudnessLabel() { return L("Even out loudness"); }

std::string OrvoTopBarState::loudnessToolTip() {
    return L("Measures every song (LUFS) and sets its level so that all songs sound equally loud. Peaks stay below "
             "−1 dBFS.");
}

// Rounded to whole LUFS for display; targetEntries compares the unrounded values.
std::string OrvoTopBarState::targetText(double lufs) { return format("%.0f LUFS", {lufs}); }

std::vector<OrvoTopBarState::MenuEntry> OrvoTopBarState::targetEntries() const {
    std::vector<MenuEntry> entries;
    for (const double target : LoudnessNormalization::targets)
        entries.push_back({targetText(target), target, target == loudnessTarget});
    return entries;
}

std::string OrvoTopBarState::targetToolTip() {
    return L("Target loudness: −14 is as loud as streaming services, −16 suits most venues, −20 and −23 are for "
             "theatre and conferences.");
}

std::optional<std::string> OrvoTopBarState::measuringText() const {
    if (loudnessPending < 1) return std::nullopt;
    return L("Measuring %ld…", loudnessPending);
}

std::optional<std::string> OrvoTopBarState::phoneText() const {
    if (remoteClientCount < 1) return std::nullopt;
    return format("%ld", {remoteClientCount});
}

// Unlike phoneText this has no lower limit, so it also gives a text for 0 phones.
std::string OrvoTopBarState::phoneToolTip() const { return L("Connected phones: %ld", remoteClientCount); }

RgbaColor OrvoTopBarState::soundCardDotColor(const DesignTokens& tokens) const {
    return isSoundCardWell() ? tokens.meterGreen() : tokens.danger();
}

std::string OrvoTopBarState::soundCardText() const {
    // The status wins over the name: a card that is chosen but has a problem reported shows the
    // problem here.
    if (!soundCardStatus.empty()) return soundCardStatus;
    return soundCardName.value_or(L("No sound card"));
}

std::string OrvoTopBarState::soundCardToolTip() const {
    const std::string where = L("Sound card and outputs: Settings → Audio");
    // With a status, the tooltip has it on top and the hint about the settings below it.
    return soundCardStatus.empty() ? where : soundCardStatus + "\n" + where;
}

} // namespace cadenzio
