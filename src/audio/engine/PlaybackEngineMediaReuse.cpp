// When the songs the engine holds keep their decoded media: after a change of
// the document, of the media folder or of the rate, a song's media serve as long
// as what its decode reads is unchanged, its files included (audio missing when
// it was decoded and back since is decoded again; a file gone since leaves the
// audio in memory playing); everything else an edit changes plays over them.
// A held song whose file was written over or replaced keeps serving from memory
// while that file is decoded again, and the new decode takes its place (where it
// gives less audio of a file than the held song has, the held audio stays in
// it). The preloaded next song stays while it is still the next one.
#include "audio/engine/PlaybackEngine.hpp"
#include "audio/engine/RenderLockScope.hpp"
#include "audio/engine/song/PlaybackSampleRate.hpp"
#include "audio/engine/song/SongDecodeInputs.hpp"
#include "core/showfiles/ShowBundleIO.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {

const SongDecodeContext* PlaybackEngine::WantedDecodes::find(const Uuid& songID) const {
    const auto found = std::find_if(contexts.begin(), contexts.end(),
                                    [&](const SongDecodeContext& context) { return context.song.id == songID; });
    return found == contexts.end() ? nullptr : &*found;
}

std::optional<std::filesystem::path>
PlaybackEngine::relocatedMediaBase(const std::optional<std::filesystem::path>& base) const {
    if (!base) return base;
    std::filesystem::path at = *base;
    // In the order the folder moved, so that a folder moved twice is followed to its last place.
    for (const auto& [from, to] : relocations_)
        if (at == from) at = to;
    return at;
}

PlaybackEngine::MediaFit PlaybackEngine::mediaFit(const PreparedSong& song, const SongDecodeContext& wanted) const {
    if (!song || !song.decodedFrom) return MediaFit::stale;
    const SongDecodeContext& from = *song.decodedFrom;
    // The length the song had when it was decoded, or the one its media told.
    const double length = wanted.song.durationSeconds;
    const bool sameLength = length == from.song.durationSeconds || length == song.loaded->song().durationSeconds;
    if (!sameLength || !readsAlikeApartFromFiles(from, wanted)) return MediaFit::stale;
    switch (SongDecodeInputs::mediaFilesNow(from, wanted)) {
    case SongDecodeInputs::MediaFilesNow::same: return MediaFit::serves;
    case SongDecodeInputs::MediaFilesNow::changed: return MediaFit::filesChanged;
    case SongDecodeInputs::MediaFilesNow::stale: return MediaFit::stale;
    }
    return MediaFit::stale;
}

bool PlaybackEngine::serves(const PreparedSong& song, const SongDecodeContext& wanted) const {
    return mediaFit(song, wanted) == MediaFit::serves;
}

bool PlaybackEngine::readsAlikeApartFromFiles(const SongDecodeContext& from, const SongDecodeContext& wanted) const {
    return from.targetRate == wanted.targetRate &&
           from.usesRehearsalPlaceholderAudio == wanted.usesRehearsalPlaceholderAudio &&
           relocatedMediaBase(from.mediaBase) == wanted.mediaBase &&
           SongDecodeInputs::songsDecodeAlike(from.song, wanted.song);
}

bool PlaybackEngine::readsSameMedia(const SongDecodeContext& from, const SongDecodeContext& wanted) const {
    return readsAlikeApartFromFiles(from, wanted) &&
           SongDecodeInputs::mediaFilesNow(from, wanted) == SongDecodeInputs::MediaFilesNow::same;
}

PlaybackEngine::WantedDecodes PlaybackEngine::wantedDecodes(const ShowDocument& document,
                                                            const std::optional<std::filesystem::path>& bundleURL,
                                                            double rate) const {
    // Reserved before the locks, which the render thread takes too, so that
    // nothing is allocated while they are held: the current and the next song and
    // the few prepared ones fit.
    std::vector<Uuid> held;
    held.reserve(8);
    {
        std::lock_guard guard(renderLock_);
        for (const PreparedSong* song : {&currentSong_, &preloadedNextSong_})
            if (*song) held.push_back(song->loaded->song().id);
    }
    {
        std::lock_guard guard(preloadLock_);
        for (const PreparedEntry& entry : jumpPrepared_)
            if (held.size() < held.capacity()) held.push_back(entry.song.loaded->song().id);
    }
    WantedDecodes wanted;
    for (const Uuid& id : held)
        if (!wanted.find(id))
            if (const Song* song = document.song(id))
                wanted.contexts.push_back(makeDecodeContext(*song, &document, bundleURL, rate));
    return wanted;
}

double PlaybackEngine::decodeRate() const { return pendingRate_.value_or(snapshotSampleRate()); }

double PlaybackEngine::playbackRateFor(const ShowDocument& document) const {
    const double rate = decodeRate();
    const double own = PlaybackSampleRate::whole(document.manifest.sampleRate);
    if (!isAudioRunning() && std::abs(own - rate) > 0.5) return own;
    return rate;
}

void PlaybackEngine::refreshNextSongPreload(const WantedDecodes* wanted) {
    if (preloadedNextSong_) {
        const auto next = nextTargetIndex();
        const LoadedSong& preloaded = *preloadedNextSong_.loaded;
        const SongDecodeContext* context = wanted ? wanted->find(preloaded.song().id) : nullptr;
        const MediaFit fit = !wanted   ? MediaFit::serves
                             : context ? mediaFit(preloadedNextSong_, *context)
                                       : MediaFit::stale;
        if (next && isPreloadValidForPlaylistIndex(preloaded, *next) && fit != MediaFit::stale) {
            if (fit == MediaFit::filesChanged) refreshHeldSongLater(preloadedNextSong_.loaded);
            return;
        }
        clearPreloadedNextSong();
    }
    // A preload under way is checked when it is done.
    schedulePreloadNextSong();
}

void PlaybackEngine::releasePreparedSongsNotServing(const WantedDecodes& wanted) {
    std::vector<std::shared_ptr<const LoadedSong>> changed;
    releasePreparedSongs([&](const PreparedEntry& entry) {
        const SongDecodeContext* context = wanted.find(entry.song.loaded->song().id);
        const MediaFit fit = context ? mediaFit(entry.song, *context) : MediaFit::stale;
        if (fit == MediaFit::filesChanged) changed.push_back(entry.song.loaded);
        return fit == MediaFit::stale;
    });
    for (std::shared_ptr<const LoadedSong>& song : changed) refreshHeldSongLater(std::move(song));
}

void PlaybackEngine::refreshHeldSongLater(std::shared_ptr<const LoadedSong> held) {
    // Posted: the decode looks at what the engine holds under the render lock,
    // which the caller may hold.
    std::weak_ptr<const bool> alive = alive_;
    mainQueue_.post([this, alive, held = std::move(held)] {
        if (!alive.expired()) refreshHeldSong(held);
    });
}

void PlaybackEngine::refreshHeldSong(const std::shared_ptr<const LoadedSong>& held) {
    std::optional<SongDecodeContext> context = publishedDecodeContext(held->song().id);
    if (!context) return;
    // Where the song is still held, and still only its files changed (else the
    // change that made it stale deals with it).
    PreparedSong copy;
    bool isCurrent = false;
    {
        std::lock_guard guard(renderLock_);
        if (preloadedNextSong_ && preloadedNextSong_.loaded->sharesMediaWith(*held)) {
            copy = preloadedNextSong_;
        } else if (currentSong_ && currentSong_.loaded->sharesMediaWith(*held)) {
            copy = currentSong_;
            isCurrent = true;
        }
    }
    if (!copy) {
        std::lock_guard guard(preloadLock_);
        for (const PreparedEntry& entry : jumpPrepared_)
            if (entry.song.loaded->sharesMediaWith(*held)) copy = entry.song;
    }
    if (!copy || mediaFit(copy, *context) != MediaFit::filesChanged) return;
    // It became current before its decode began: it plays on while decoded again.
    if (isCurrent) {
        reloadCurrentSong(std::move(*context));
        return;
    }
    decodeSong(std::move(*context),
               [this, held](const PreparedSong& refreshed) { finishHeldSongRefresh(held, refreshed); });
}

void PlaybackEngine::finishHeldSongRefresh(const std::shared_ptr<const LoadedSong>& held,
                                           const PreparedSong& refreshed) {
    // A document, folder or rate changed meanwhile: that change deals with the song.
    const std::optional<SongDecodeContext> wanted = publishedDecodeContext(refreshed.loaded->song().id);
    if (!wanted || !serves(refreshed, *wanted)) return;
    std::vector<PreparedSong> replaced; // let go of after the lock
    {
        std::lock_guard guard(preloadLock_);
        for (PreparedEntry& entry : jumpPrepared_)
            if (entry.song.loaded->sharesMediaWith(*held)) replaced.push_back(std::exchange(entry.song, refreshed));
    }
    RenderLockScope scope(*this);
    if (preloadedNextSong_ && preloadedNextSong_.loaded->sharesMediaWith(*held)) {
        preloadedNextSong_ = refreshed;
    } else if (!awaitingLoad_ && currentSong_ && currentSong_.loaded->sharesMediaWith(*held)) {
        // It became current meanwhile: it takes over where the music is.
        handOverReloadedSong(refreshed);
    }
}

PlaybackEngine::PreparedSong PlaybackEngine::heldCopyToKeepFrom(const SongDecodeContext& context) const {
    const auto fits = [&](const PreparedSong& song) {
        return song && song.decodedFrom && song.loaded->song().id == context.song.id &&
               std::abs(song.decodedFrom->targetRate - context.targetRate) <= 0.5 &&
               relocatedMediaBase(song.decodedFrom->mediaBase) == context.mediaBase;
    };
    {
        std::lock_guard guard(renderLock_);
        for (const PreparedSong* song : {&currentSong_, &preloadedNextSong_, &crossfadeOutgoing_})
            if (fits(*song)) return *song;
    }
    std::lock_guard guard(preloadLock_);
    for (const PreparedEntry& entry : jumpPrepared_)
        if (fits(entry.song)) return entry.song;
    return {};
}

void PlaybackEngine::lookAgainAtMedia() {
    const std::shared_ptr<const ShowDocument> published = document_;
    if (!published) return;
    const WantedDecodes wanted = wantedDecodes(*published, *bundleURL_, decodeRate());
    releasePreparedSongsNotServing(wanted);
    PreparedSong current;
    const SongDecodeContext* currentWanted = nullptr;
    {
        RenderLockScope scope(*this);
        refreshNextSongPreload(&wanted);
        current = currentSong_;
        currentWanted = current ? wanted.find(current.loaded->song().id) : nullptr;
    }
    // It plays on over its old media until the new ones are handed over.
    if (currentWanted && !serves(current, *currentWanted)) reloadCurrentSong(*currentWanted);
}

void PlaybackEngine::relocateBundle(const std::filesystem::path& bundleURL) {
    const std::optional<std::filesystem::path> old = *bundleURL_;
    if (old == bundleURL) return;
    if (old) relocations_.emplace_back(ShowBundleIO::mediaDirectory(*old), ShowBundleIO::mediaDirectory(bundleURL));
    auto bundle = std::make_shared<const std::optional<std::filesystem::path>>(bundleURL);
    RenderLockScope scope(*this);
    bundleURL_ = keepAlive_.retain(std::move(bundle));
}

} // namespace cadenzio
