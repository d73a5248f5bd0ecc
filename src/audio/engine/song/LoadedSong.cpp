/*
 * Builds a loaded song in one of two ways: from freshly decoded media, which it gathers into a new
 * shared block, or from an edited song definition plus the block of an existing loaded song. The
 * media offsets sit outside that block because they follow the song's settings, so both
 * constructors derive them anew.
 */
#include "audio/engine/song/LoadedSong.hpp"

#include "core/model/FirstWithID.hpp"

#include <utility>

namespace cadenzio {
namespace {

// The positive media offsets of the song's tracks; where two tracks share an id,
// the first one's offset counts, as everywhere a track is looked up by id.
std::map<Uuid, double> positiveOffsets(const Song& song) {
    std::map<Uuid, double> offsets;
    for (const TrackDefinition& track : song.tracks)
        if (track.mediaOffsetSeconds > 0 && firstWithID(song.tracks, track.id) == &track)
            offsets.emplace(track.id, track.mediaOffsetSeconds);
    return offsets;
}

std::int64_t sampleBytes(const PCMByTrackID& buffers) {
    std::int64_t bytes = 0;
    for (const auto& [trackID, buffer] : buffers)
        bytes +=
            static_cast<std::int64_t>(buffer.interleavedSamples().size()) * static_cast<std::int64_t>(sizeof(float));
    return bytes;
}

} // namespace

// `song_` is declared before the offsets and so is filled first; deriving them from the moved-from
// parameter `song` would lose tracks.
LoadedSong::LoadedSong(Song song, std::vector<LoadedTrackMedia> media, std::map<Uuid, LocalizedText> issues,
                       std::optional<CountInPlan> countIn)
    : song_(std::move(song)), offsetSecondsByTrackID_(positiveOffsets(song_)) {
    auto material = std::make_shared<Material>();
    // Must run before `media` is moved away below.
    for (const LoadedTrackMedia& entry : media)
        if (entry.pcm) material->pcmByTrackID.insert_or_assign(entry.trackID, *entry.pcm);
    material->media = std::move(media);
    material->issues = std::move(issues);
    material->countIn = std::move(countIn);
    material_ = std::move(material);
}

LoadedSong::LoadedSong(Song song, const LoadedSong& reusingMediaOf)
    : song_(std::move(song)), material_(reusingMediaOf.material_), offsetSecondsByTrackID_(positiveOffsets(song_)) {}

// Songs that share material each report the full amount, so a sum over them counts it twice.
std::int64_t LoadedSong::decodedSampleBytes() const {
    std::int64_t bytes = sampleBytes(material_->pcmByTrackID);
    if (material_->countIn) bytes += sampleBytes(material_->countIn->pcmByTrackID);
    return bytes;
}

} // namespace cadenzio
