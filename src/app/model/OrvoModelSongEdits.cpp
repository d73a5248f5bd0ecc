// Edits of one song from its lane: volume, trims, fades, the title, and
// scrubbing the playhead. Each changes the document once, marks it unsaved and
// tells the engine so that playback goes on: the volume straight to the mixer,
// trims and fades of the playing song without reloading it, other songs by
// replacing the engine's copy.
#include "app/model/OrvoModel.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/text/TrimmedText.hpp"
#include "core/text/UnicodeText.hpp"

#include <cmath>

namespace cadenzio {

Song* OrvoModel::mutableSong(const Uuid& songID) {
    for (Song& candidate : document_.songs)
        if (candidate.id == songID) return &candidate;
    return nullptr;
}

void OrvoModel::pushSongDefinition(const Song& song) {
    // The engine's own snapshot: the published one may be a heartbeat old.
    if (engine_.snapshot().currentSongID == song.id) {
        engine_.applySongTrimFromUI(song);
        return;
    }
    // A preloaded next song stays unless what its decode reads changed.
    engine_.syncSongDefinitionFromUI(song);
}

void OrvoModel::setVolume(const Uuid& songID, double linearGain) {
    Song* song = mutableSong(songID);
    // A gain that is not a number cannot be stored in the playlist; one beyond the
    // fader's range would read back as another.
    if (!song || song->tracks.empty() || !std::isfinite(linearGain)) return;
    TrackDefinition& track = song->tracks.front();
    track.mix.volume = volumeInRange(linearGain);
    const Uuid trackID = track.id;
    documentDidChange();
    engine_.applyTrackMixFromUI(trackID, track.mix.volume, std::nullopt, std::nullopt);
    setDirty();
}

void OrvoModel::setTrim(const Uuid& songID, double start, std::optional<double> end) {
    Song* song = mutableSong(songID);
    if (!song) return;
    OrvoLibrary::setTrim(start, end, *song);
    const Song edited = *song;
    documentDidChange();
    pushSongDefinition(edited);
    setDirty();
}

void OrvoModel::setFade(const Uuid& songID, std::optional<double> fadeIn, std::optional<double> fadeOut) {
    Song* song = mutableSong(songID);
    if (!song) return;
    OrvoLibrary::setFade(fadeIn, fadeOut, *song);
    const Song edited = *song;
    documentDidChange();
    pushSongDefinition(edited);
    setDirty();
}

void OrvoModel::setFadeOnAllSongs(std::optional<double> fadeIn, std::optional<double> fadeOut) {
    for (Song& song : document_.songs) {
        OrvoLibrary::setFade(fadeIn, fadeOut, song);
        pushSongDefinition(song);
    }
    documentDidChange();
    setDirty();
}

void OrvoModel::scrub(const TimelineScrubEvent& event) {
    double seconds = 0;
    if (const auto* moved = event.as<TimelineScrubEvent::Moved>())
        seconds = moved->seconds;
    else if (const auto* ended = event.as<TimelineScrubEvent::Ended>())
        seconds = ended->seconds;
    else
        return;
    const double rate = snapshot_.sampleRate;
    // The lanes show the song that sounds while a chosen one is prepared, else the
    // current one (the chosen song as soon as it is chosen): the seek is made on it.
    const Song* shown = song(soundingIndexWhilePreparing().value_or(currentIndex()));
    if (!shown || !(rate > 0)) return;
    // The seconds lie on the engine's timeline: from the start of the media, not of the trim.
    engine_.submitSeek(saturatedInt64(seconds * rate), shown->id);
}

void OrvoModel::rename(const Uuid& songID, const std::string& title) {
    const std::string cleaned = nfc(trimmedWhitespace(title));
    if (cleaned.empty()) return;
    Song* song = mutableSong(songID);
    if (!song || song->title == cleaned) return;
    song->title = cleaned;
    documentDidChange();
    engine_.renameSong(songID, cleaned);
    setDirty();
}

} // namespace cadenzio
