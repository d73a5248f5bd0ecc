// How long a playlist runs, how much of it has played and how much is left, from
// the playlist, the document's songs and the transport position; and the clock
// text of a duration ("4:05", "1:02:03").
#pragma once

#include "core/model/Playlist.hpp"
#include "core/model/Song.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace cadenzio::PlaylistTiming {

struct Result {
    double total = 0;   ///< seconds of the counted entries
    double elapsed = 0; ///< seconds of them already played

    /// total - elapsed, never below 0.
    double remaining() const;

    bool operator==(const Result&) const = default;
};

/// Running times of a playlist (none: all 0). Skipped entries and entries whose
/// song is missing count nothing, except that the current entry counts even when
/// skipped; entries before the current one count as played, and the current one
/// as far as the position lies within its play region.
Result compute(const Playlist* playlist, const std::vector<Song>& songs, std::int64_t currentIndex,
               std::int64_t samplePosition, double sampleRate);

/// Whole seconds (rounded, halves away from zero; negative as 0) as "m:ss" under
/// an hour and "h:mm:ss" from an hour on. A value that is not a number reads as 0.
std::string format(double seconds);

} // namespace cadenzio::PlaylistTiming
