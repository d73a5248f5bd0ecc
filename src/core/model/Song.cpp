#include "core/model/Song.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/loudness/LoudnessNormalization.hpp"
#include "core/model/ClampRules.hpp"
#include "core/model/FirstWithID.hpp"
#include "core/model/SongTagBounds.hpp"
#include "core/product/CadenzioConstants.hpp"
#include "core/tags/AudioTagReader.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {
namespace {

/// A stored loudness gain as it may act: never a boost above the largest one
/// ever given; a value that is not finite is none.
double loudnessGainInRange(double decibels) {
    return std::isfinite(decibels) ? lesserOf(decibels, LoudnessNormalization::maximumBoostDecibels) : 0;
}

bool hasTrackOfKind(const std::vector<TrackDefinition>& tracks, TrackKind kind) {
    return std::any_of(tracks.begin(), tracks.end(), [kind](const TrackDefinition& t) { return t.kind == kind; });
}

} // namespace

double Song::loudnessLinearGain() const {
    return loudnessGainDecibels == 0 ? 1.0 : std::pow(10.0, loudnessGainDecibels / 20);
}

Song Song::playbackRelevant() const {
    Song copy = *this;
    copy.title.clear();
    copy.note.clear();
    copy.lyrics.clear();
    copy.lyricsFontSize = defaultLyricsFontSize;
    copy.lyricsShowChords = true;
    copy.lyricsTranspose = 0;
    copy.lyricsTimeSource = LyricsTimeSource::text;
    std::erase_if(copy.markers, [](const SongMarker& marker) { return !marker.isClickChange(); });
    copy.measuredLoudnessLUFS.reset();
    copy.measuredPeakDBFS.reset();
    copy.tags.reset();
    return copy;
}

bool Song::hasImportedMedia() const {
    return std::any_of(tracks.begin(), tracks.end(), [](const TrackDefinition& t) { return t.hasMedia(); });
}

bool Song::isClickOnly() const {
    if (!hasTrackOfKind(tracks, TrackKind::click)) return false;
    return std::none_of(tracks.begin(), tracks.end(),
                        [](const TrackDefinition& t) { return t.kind != TrackKind::click && t.hasMedia(); });
}

const TrackGroup* Song::group(const Uuid& groupID) const { return firstWithID(groups, groupID); }

OutputRouting Song::routing(const TrackDefinition& track, const std::vector<TrackGroup>& showGroups) const {
    if (track.groupID) {
        if (const auto* showGroup = firstWithID(showGroups, *track.groupID)) return showGroup->routing;
        if (const auto* ownGroup = group(*track.groupID)) return ownGroup->routing;
    }
    return track.routing;
}

bool Song::canAddTrack(TrackKind kind) const {
    if (isPause) return false;
    if ((kind == TrackKind::video || kind == TrackKind::click) && hasTrackOfKind(tracks, kind)) return false;
    return tracks.size() < static_cast<std::size_t>(CadenzioConstants::maxTracksPerSong);
}

const TrackDefinition* Song::videoTrack() const {
    for (const TrackDefinition& track : tracks)
        if (track.kind == TrackKind::video) return &track;
    return nullptr;
}

double Song::maxVideoMediaDurationSeconds() const {
    double longest = 0;
    for (const TrackDefinition& track : tracks) {
        if (track.kind != TrackKind::video || !track.mediaDurationSeconds) continue;
        const double end = *track.mediaDurationSeconds + track.mediaOffsetSeconds;
        if (end > longest) longest = end;
    }
    return longest;
}

Song Song::independentCopy() const {
    Song copy = *this;
    copy.id = Uuid::random();
    for (TrackDefinition& track : copy.tracks) track = track.duplicateForPaste("");
    for (SongMarker& marker : copy.markers) marker.id = Uuid::random();
    return copy;
}

std::string Song::tagLine() const {
    static const std::vector<SongTag> none;
    return AudioTagReader::tagLine(tags ? *tags : none, title);
}

double Song::transportDurationSeconds() const {
    return playRegion().playRegionDurationSeconds(isPause, hasImportedMedia());
}

Song Song::normalizedTrim(std::optional<double> timelineDuration) const {
    const SongPlayRegion region = playRegion().normalizedTrim(timelineDuration);
    Song copy = *this;
    copy.durationSeconds = region.durationSeconds;
    copy.trimStartSeconds = region.trimStartSeconds;
    copy.trimEndSeconds = region.trimEndSeconds;
    return copy;
}

SongFade::Lengths Song::effectiveFades(std::optional<double> timelineDuration) const {
    return playRegion().effectiveFades(fadeInSeconds, fadeOutSeconds, timelineDuration);
}

JsonValue JsonCodec<Song>::encode(const Song& song) {
    JsonObjectWriter writer;
    writer.put("id", song.id)
        .put("title", song.title)
        .put("durationSeconds", song.durationSeconds)
        .put("groups", song.groups)
        .put("tracks", song.tracks)
        .put("trimStartSeconds", song.trimStartSeconds)
        .put("trimEndSeconds", song.trimEndSeconds);
    if (song.fadeInSeconds > 0) writer.put("fadeInSeconds", song.fadeInSeconds);
    if (song.fadeOutSeconds > 0) writer.put("fadeOutSeconds", song.fadeOutSeconds);
    writer.putUnlessDefault("note", song.note, std::string())
        .putUnlessDefault("lyrics", song.lyrics, std::string())
        .putUnlessDefault("lyricsFontSize", song.lyricsFontSize, Song::defaultLyricsFontSize)
        .putUnlessDefault("lyricsShowChords", song.lyricsShowChords, true)
        .putUnlessDefault("lyricsTranspose", song.lyricsTranspose, std::int64_t{0})
        .putUnlessDefault("lyricsTimeSource", song.lyricsTimeSource, LyricsTimeSource(LyricsTimeSource::text))
        .putUnlessDefault("isPause", song.isPause, false)
        .putUnlessDefault("countInBars", song.countInBars, std::int64_t{0})
        .putUnlessDefault("markers", song.markers, std::vector<SongMarker>{})
        .put("measuredLoudnessLUFS", song.measuredLoudnessLUFS);
    // The peak of silence is minus infinity: such a peak is left out, not an error.
    if (song.measuredPeakDBFS && std::isfinite(*song.measuredPeakDBFS))
        writer.put("measuredPeakDBFS", *song.measuredPeakDBFS);
    return writer.putUnlessDefault("loudnessGainDecibels", song.loudnessGainDecibels, 0.0)
        .put("tags", song.tags)
        .take();
}

Song JsonCodec<Song>::decode(const JsonReader& reader) {
    // Read in field order so that the first bad key is the one reported.
    Song song;
    song.id = reader.required<Uuid>("id");
    song.title = reader.required<std::string>("title");
    song.durationSeconds = reader.required<double>("durationSeconds");
    song.groups = reader.valueOr("groups", std::vector<TrackGroup>{});
    song.tracks = reader.required<std::vector<TrackDefinition>>("tracks");
    song.trimStartSeconds = reader.valueOr("trimStartSeconds", 0.0);
    song.trimEndSeconds = reader.optional<double>("trimEndSeconds");
    song.fadeInSeconds = nonNegative(reader.valueOr("fadeInSeconds", 0.0));
    song.fadeOutSeconds = nonNegative(reader.valueOr("fadeOutSeconds", 0.0));
    song.note = reader.valueOr("note", std::string());
    song.lyrics = reader.valueOr("lyrics", std::string());
    song.lyricsFontSize = reader.valueOr("lyricsFontSize", Song::defaultLyricsFontSize);
    song.lyricsShowChords = reader.valueOr("lyricsShowChords", true);
    song.lyricsTranspose = reader.valueOr("lyricsTranspose", std::int64_t{0});
    song.lyricsTimeSource = reader.valueOr("lyricsTimeSource", LyricsTimeSource(LyricsTimeSource::text));
    song.countInBars = reader.valueOr("countInBars", std::int64_t{0});
    song.isPause = reader.valueOr("isPause", false);
    song.markers = reader.valueOr("markers", std::vector<SongMarker>{});
    song.measuredLoudnessLUFS = reader.optional<double>("measuredLoudnessLUFS");
    song.measuredPeakDBFS = reader.optional<double>("measuredPeakDBFS");
    song.loudnessGainDecibels = loudnessGainInRange(reader.valueOr("loudnessGainDecibels", 0.0));
    if (const auto tags = reader.optionalMember("tags")) song.tags = SongTagBounds::decode(*tags);
    return song;
}

} // namespace cadenzio
