// The playlist library of this edition: one document with exactly one output group
// and one playlist, both under fixed identifiers, and the edits the edition offers
// on it (songs in and out, the output pair, trims and fades) with the crossfade
// overlaps and the remaining set time the window shows. Pure operations, no state.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/model/ShowDocument.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace cadenzio::OrvoLibrary {

/// 5C0D0000-0000-4000-8000-00000000A001: the library's single output group, the same everywhere.
inline constexpr Uuid outputGroupID{
    Uuid::Bytes{0x5C, 0x0D, 0x00, 0x00, 0x00, 0x00, 0x40, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA0, 0x01}};
/// 5C0D0000-0000-4000-8000-00000000B001: the library's single playlist, the same everywhere.
inline constexpr Uuid playlistID{
    Uuid::Bytes{0x5C, 0x0D, 0x00, 0x00, 0x00, 0x00, 0x40, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0xB0, 0x01}};
/// Name of the library's show folder.
inline constexpr std::string_view bundleName = "Library";
/// The crossfade lengths offered to the operator, in seconds.
inline constexpr std::array<double, 12> crossfadeChoices = {0, 0.5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

/// The two output channels (zero-based) the library plays to.
struct OutputPair {
    int left = 0;
    int right = 1;
    friend bool operator==(const OutputPair&, const OutputPair&) = default;
};

/// A closed range of seconds, lower ... upper.
struct SecondsRange {
    double lower = 0;
    double upper = 0;
    friend bool operator==(const SecondsRange&, const SecondsRange&) = default;
};

// The fixed group and playlist are the first group and playlist of the document
// with the fixed identifiers; other groups and playlists are left alone.

/// A fresh library: the fixed group on channels 0 and 1 and an empty fixed playlist.
ShowDocument newDocument(const std::string& playlistName);
/// A copy with the fixed group and playlist (inserted first where missing; an
/// existing playlist keeps its name) and every track on the fixed group.
ShowDocument normalized(ShowDocument document, const std::string& playlistName);
/// The fixed playlist; null when the document has none.
const Playlist* playlist(const ShowDocument& document);

/// Adds a song of one track (stereo for more than one channel) on the fixed group,
/// and an entry for it in the fixed playlist at `at` (kept within the list) or at
/// the end. The title and the tags are stored composed; a negative duration is 0.
Song addSong(ShowDocument& document, std::string_view title, std::string mediaRelativePath, std::int64_t channelCount,
             double durationSeconds, const std::optional<std::vector<SongTag>>& tags = std::nullopt,
             std::optional<std::int64_t> at = std::nullopt);
/// The tags with key and value in Unicode Normalization Form C, in the same order.
std::vector<SongTag> composedTags(const std::vector<SongTag>& tags);

/// Removes an entry of the fixed playlist, and its song once no entry of any
/// playlist refers to it. Returns the media path of that song when no remaining
/// song uses it any more; an index out of range changes nothing.
std::optional<std::string> removeItem(std::int64_t index, ShowDocument& document);
/// Removes every entry of the fixed playlist with one of the ids (and the songs no
/// longer referred to); returns how many entries went.
std::int64_t removeItems(const std::unordered_set<Uuid>& itemIDs, ShowDocument& document);

/// Patches the fixed group in stereo to the two channels; its channel start stays.
void setOutputs(int left, int right, ShowDocument& document);
/// The fixed group's two channels; (0, 1) where it has none.
OutputPair outputs(const ShowDocument& document);
/// The complete channel pairs of a device, (0, 1) always among them.
std::vector<OutputPair> outputPairs(int channelCount);

/// Sets the trims, leaving at least 1 s (or the whole song when shorter) after the
/// start; an end within 1 ms of the song's end plays to the end. The fades are
/// fitted to the new region.
void setTrim(double start, std::optional<double> end, Song& song);
/// Sets one or both fade lengths, rounded to 0.1 s and capped so that the two
/// together fit the trimmed region (the fade-in first); an absent one stays.
void setFade(std::optional<double> fadeIn, std::optional<double> fadeOut, Song& song);

/// The overlap of one transition: half the crossfade, at most half of either song;
/// 0 when any length is not a number.
double crossfadeZoneSeconds(double crossfade, double outgoingLength, double incomingLength);
/// Where the phone remote may seek: from the region's start to 1 s before its end.
SecondsRange remoteSeekRange(const Song& song);
/// The set time left from the current entry: what is left of it, then the entries
/// from the chosen next one (or the one after the current) to the end or to the
/// stop-after entry, skipped ones left out, less the crossfade overlaps.
double remainingSeconds(const ShowDocument& document, std::int64_t currentIndex, double elapsedInCurrent,
                        double crossfadeSeconds, std::optional<std::int64_t> nextIndex = std::nullopt,
                        std::optional<std::int64_t> stopAfterIndex = std::nullopt);

} // namespace cadenzio::OrvoLibrary
