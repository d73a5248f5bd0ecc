// A song without its tracks, fades, loudness values and tags, as a show patch
// carries it to paired devices. Settings at their default are left out, so a
// header is small for a song with little text.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/json/JsonFwd.hpp"
#include "core/model/LyricsTimeSource.hpp"
#include "core/model/Song.hpp"
#include "core/model/SongMarker.hpp"
#include "core/model/TrackDefinition.hpp"
#include "core/model/TrackGroup.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

struct SongHeader {
    Uuid id;
    std::string title;
    double durationSeconds = 0;
    std::vector<TrackGroup> groups; ///< the song's own groups, as they stand
    double trimStartSeconds = 0;
    std::optional<double> trimEndSeconds;
    std::optional<std::string> note;                  ///< absent: empty
    std::optional<std::string> lyrics;                ///< absent: empty
    std::optional<std::int64_t> lyricsFontSize;       ///< absent: Song::defaultLyricsFontSize
    std::optional<bool> lyricsShowChords;             ///< absent: true
    std::optional<std::int64_t> lyricsTranspose;      ///< absent: 0
    std::optional<LyricsTimeSource> lyricsTimeSource; ///< absent: text
    std::optional<std::int64_t> countInBars;          ///< absent: 0
    std::optional<bool> isPause;                      ///< absent: false
    std::optional<std::vector<SongMarker>> markers;   ///< absent: none

    SongHeader() = default;
    /// The song's header, each setting left out when it has its default.
    explicit SongHeader(const Song& song);

    /// The song of this header with these tracks in this order; absent settings take
    /// their defaults, and fades, loudness values, loudness gain and tags are none.
    Song makeSong(std::vector<TrackDefinition> tracks) const;

    /// All fields; an absent setting differs from one present at its default.
    bool operator==(const SongHeader&) const = default;
};

template <>
struct JsonCodec<SongHeader> {
    static JsonValue encode(const SongHeader& header);
    static SongHeader decode(const JsonReader& reader);
};

} // namespace cadenzio
