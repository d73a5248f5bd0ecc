/*
 * Cuts a song down to its header, rebuilds a song from a header and a list of tracks, and maps the
 * header to JSON and back. The constructor turns each setting that equals its default into an
 * absent one, and makeSong puts the same default back, so these settings come through unchanged.
 * The two lists of defaults have to agree: if only one of them changed, a song at that default
 * would end up with another value.
 */
#include "core/replication/SongHeader.hpp"

#include "core/json/JsonCoding.hpp"

#include <utility>

namespace cadenzio {
namespace {

/// The value, or none when it equals the default.
template <class T>
std::optional<T> unlessDefault(const T& value, const T& defaultValue) {
    // With a default of 0, a transpose of 0 becomes absent and one of 3 is kept.
    if (value == defaultValue) return std::nullopt;
    return value;
}

} // namespace

// Both arguments of unlessDefault must deduce the same T, hence std::int64_t{0} and not a plain 0,
// which would be an int. The fields before note, trimEndSeconds among them, are copied as they
// stand.
SongHeader::SongHeader(const Song& song)
    : id(song.id), title(song.title), durationSeconds(song.durationSeconds), groups(song.groups),
      trimStartSeconds(song.trimStartSeconds), trimEndSeconds(song.trimEndSeconds),
      note(unlessDefault(song.note, std::string())), lyrics(unlessDefault(song.lyrics, std::string())),
      lyricsFontSize(unlessDefault(song.lyricsFontSize, Song::defaultLyricsFontSize)),
      lyricsShowChords(unlessDefault(song.lyricsShowChords, true)),
      lyricsTranspose(unlessDefault(song.lyricsTranspose, std::int64_t{0})),
      lyricsTimeSource(unlessDefault(song.lyricsTimeSource, LyricsTimeSource(LyricsTimeSource::text))),
      countInBars(unlessDefault(song.countInBars, std::int64_t{0})), isPause(unlessDefault(song.isPause, false)),
      markers(unlessDefault(song.markers, std::vector<SongMarker>{})) {}

Song SongHeader::makeSong(std::vector<TrackDefinition> tracks) const {
    Song song;
    song.id = id;
    song.title = title;
    song.durationSeconds = durationSeconds;
    song.groups = groups;
    // The list is taken by value and moved on, so a caller that hands over a temporary or moves
    // its own list in copies no track.
    song.tracks = std::move(tracks);
    song.trimStartSeconds = trimStartSeconds;
    song.trimEndSeconds = trimEndSeconds;
    song.note = note.value_or(std::string());
    song.lyrics = lyrics.value_or(std::string());
    song.lyricsFontSize = lyricsFontSize.value_or(Song::defaultLyricsFontSize);
    song.lyricsShowChords = lyricsShowChords.value_or(true);
    song.lyricsTranspose = lyricsTranspose.value_or(0);
    song.lyricsTimeSource = lyricsTimeSource.value_or(LyricsTimeSource::text);
    song.countInBars = countInBars.value_or(0);
    song.isPause = isPause.value_or(false);
    song.markers = markers.value_or(std::vector<SongMarker>{});
    // Fades, loudness values, loudness gain and tags keep the defaults of a new song.
    return song;
}

// The member names have to match those that decode asks for.
JsonValue JsonCodec<SongHeader>::encode(const SongHeader& header) {
    return JsonObjectWriter()
        .put("id", header.id)
        .put("title", header.title)
        .put("durationSeconds", header.durationSeconds)
        .put("groups", header.groups)
        .put("trimStartSeconds", header.trimStartSeconds)
        .put("trimEndSeconds", header.trimEndSeconds)
        .put("note", header.note)
        .put("lyrics", header.lyrics)
        .put("lyricsFontSize", header.lyricsFontSize)
        .put("lyricsShowChords", header.lyricsShowChords)
        .put("lyricsTranspose", header.lyricsTranspose)
        .put("lyricsTimeSource", header.lyricsTimeSource)
        .put("countInBars", header.countInBars)
        .put("isPause", header.isPause)
        .put("markers", header.markers)
        .take();
}

// SongHeader declares constructors, so it is no aggregate and is filled field by field, not by
// position in braces as SongChange is.
SongHeader JsonCodec<SongHeader>::decode(const JsonReader& reader) {
    SongHeader header;
    header.id = reader.required<Uuid>("id");
    header.title = reader.required<std::string>("title");
    header.durationSeconds = reader.required<double>("durationSeconds");
    header.groups = reader.required<std::vector<TrackGroup>>("groups");
    header.trimStartSeconds = reader.required<double>("trimStartSeconds");
    // Absence is a value of its own here: no default replaces it, and makeSong passes it to the
    // song as it is.
    header.trimEndSeconds = reader.optional<double>("trimEndSeconds");
    header.note = reader.optional<std::string>("note");
    header.lyrics = reader.optional<std::string>("lyrics");
    header.lyricsFontSize = reader.optional<std::int64_t>("lyricsFontSize");
    header.lyricsShowChords = reader.optional<bool>("lyricsShowChords");
    header.lyricsTranspose = reader.optional<std::int64_t>("lyricsTranspose");
    header.lyricsTimeSource = reader.optional<LyricsTimeSource>("lyricsTimeSource");
    header.countInBars = reader.optional<std::int64_t>("countInBars");
    header.isPause = reader.optional<bool>("isPause");
    header.markers = reader.optional<std::vector<SongMarker>>("markers");
    return header;
}

} // namespace cadenzio
