// A song ready to play: the prepared song definition with its decoded media, the
// per-track load problems and the count-in. Immutable; an edit of the song's
// settings makes a new value that shares the decoded material of the old one, so
// a loaded song can sit in several places (current, preloaded, prepared,
// outgoing) and be handed between threads without copying samples.
#pragma once

#include "audio/engine/song/CountInPlan.hpp"
#include "audio/engine/song/LoadedTrackMedia.hpp"
#include "audio/engine/song/PCMByTrackID.hpp"
#include "core/localization/LocalizedText.hpp"
#include "core/model/Song.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

class LoadedSong {
public:
    /// Derives the audio by track id (a later entry with the same id wins) and the
    /// media offsets above 0 of the song's tracks.
    LoadedSong(Song song, std::vector<LoadedTrackMedia> media, std::map<Uuid, LocalizedText> issues,
               std::optional<CountInPlan> countIn);
    /// An edited song that keeps the decoded material of `reusingMediaOf`; only
    /// the media offsets are derived again from the new song's tracks.
    LoadedSong(Song song, const LoadedSong& reusingMediaOf);

    const Song& song() const { return song_; }
    /// One entry per track of the song, in track order.
    const std::vector<LoadedTrackMedia>& media() const { return material_->media; }
    const PCMByTrackID& pcmByTrackID() const { return material_->pcmByTrackID; }
    /// Track id → the user-facing text of the problem met loading its media.
    const std::map<Uuid, LocalizedText>& issues() const { return material_->issues; }
    const std::optional<CountInPlan>& countIn() const { return material_->countIn; }
    /// Track id → media offset, for the tracks whose offset is above 0.
    const std::map<Uuid, double>& offsetSecondsByTrackID() const { return offsetSecondsByTrackID_; }

    /// Memory of the decoded samples, 4 bytes per sample, over the audio by track
    /// id and the count-in.
    std::int64_t decodedSampleBytes() const;
    /// Both songs share the same decoded material.
    bool sharesMediaWith(const LoadedSong& other) const { return material_ == other.material_; }

private:
    struct Material {
        std::vector<LoadedTrackMedia> media;
        PCMByTrackID pcmByTrackID;
        std::map<Uuid, LocalizedText> issues;
        std::optional<CountInPlan> countIn;
    };

    Song song_;
    std::shared_ptr<const Material> material_;
    std::map<Uuid, double> offsetSecondsByTrackID_;
};

} // namespace cadenzio
