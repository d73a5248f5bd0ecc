// Everything the stage countdown screen shows, as one value: the set and song
// clocks with their warning thresholds, the current and next song titles, the time
// slot, what the screen shows, the current song's note and lyrics with their
// display settings, and the count-in that is running. The caller builds a new value
// whenever something on it changes; nothing limits the values (times may be
// negative or beyond their totals), and the screen copes with each.
#pragma once

#include "core/model/LyricsTimeSource.hpp"
#include "core/model/SongMarker.hpp"
#include "core/stage/StageContent.hpp"
#include "core/timing/SlotStatus.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

struct SetCountdownDisplayState {
    static constexpr double defaultSongWarningSeconds = 30;
    static constexpr double defaultPlaylistWarningSeconds = 600;
    static constexpr double defaultLyricsFontSize = 56;

    std::string playlistName = "\u2014";
    std::string currentSongTitle = "\u2014";
    /// Absent when the current song is the last of the set.
    std::optional<std::string> nextSongTitle;
    double playlistTotalSeconds = 0;
    double playlistRemainingSeconds = 0;
    /// Also the duration over which the lyrics scroll.
    double songTotalSeconds = 0;
    double songRemainingSeconds = 0;
    double songWarningSeconds = defaultSongWarningSeconds;
    double playlistWarningSeconds = defaultPlaylistWarningSeconds;
    /// Absent when the playlist has no time slot, which hides every slot display.
    std::optional<SlotStatus> slot;
    StageContent content = StageContent::times;
    std::string songNote;
    /// In the lyrics text format.
    std::string lyrics;
    double songElapsedSeconds = 0;
    double lyricsFontSize = defaultLyricsFontSize;
    bool showChords = true;
    std::int64_t transpose = 0; ///< semitones
    std::vector<SongMarker> lyricsMarkers;
    LyricsTimeSource lyricsTimeSource = LyricsTimeSource::text;
    /// Seconds of count-in left before the song starts; 0 when none runs.
    double countInRemainingSeconds = 0;

    /// The neutral state shown before anything is loaded (every field as above).
    static const SetCountdownDisplayState& empty();

    friend bool operator==(const SetCountdownDisplayState&, const SetCountdownDisplayState&) = default;
};

} // namespace cadenzio
