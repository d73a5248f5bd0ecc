// When the songs the engine holds keep their decoded media: after a change of
// the document, of the media folder or of the rate, a song's media serve as long
// as what its decode reads is unchanged, its files included (audio missing when
// it was decoded and back since, or a file replaced, is decoded again; a file
// gone since leaves the audio in memory playing); everything else an edit
// changes plays over them. The preloaded next song stays while it is still the
// next one.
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

bool PlaybackEngine::serves(const PreparedSong& song, const SongDecodeContext& wanted) const {
    if (!song || !song.decodedFrom) return false;
    const SongDecodeContext& from = *song.decodedFrom;
    // The length the song had when it was decoded, or the one its media told.
    const double length = wanted.song.durationSeconds;
    const bool sameLength = length == from.song.durationSeconds || length == song.loaded->song().durationSeconds;
    return sameLength && readsSameMedia(from, wanted);
}

bool PlaybackEngine::readsSameMedia(const SongDecodeContext& from, const SongDecodeContext& wanted) const {
    return from.targetRate == wanted.targetRate &&
           from.usesRehearsalPlaceholderAudio == wanted.usesRehearsalPlaceholderAudio &&
           relocatedMediaBase(from.mediaBase) == wanted.mediaBase &&
           SongDecodeInputs::songsDecodeAlike(from.song, wanted.song) &&
           SongDecodeInputs::mediaFilesServe(from, wanted);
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
        const bool servesStill = !wanted || (context && serves(preloadedNextSong_, *context));
        if (next && isPreloadValidForPlaylistIndex(preloaded, *next) && servesStill) return;
        clearPreloadedNextSong();
    }
    // A preload under way is checked when it is done.
    schedulePreloadNextSong();
}

void PlaybackEngine::releasePreparedSongsNotServing(const WantedDecodes& wanted) {
    releasePreparedSongs([&](const PreparedEntry& entry) {
        const SongDecodeContext* context = wanted.find(entry.song.loaded->song().id);
        return !context || !serves(entry.song, *context);
    });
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
