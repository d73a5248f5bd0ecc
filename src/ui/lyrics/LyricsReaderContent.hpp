// Everything the stage lyrics reader is given: the lyrics text, where the song
// stands, and how the text is shown.
#pragma once

#include "core/model/LyricsTimeSource.hpp"
#include "core/model/SongMarker.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace cadenzio {

struct LyricsReaderContent {
    /// In the lyrics text format.
    std::string text;
    /// Playback time within the song.
    double elapsedSeconds = 0;
    /// The song's length.
    double durationSeconds = 0;
    /// The lyric font size in points; every other measure of the reader follows it.
    double fontSize = 56;
    /// Follow playback: highlight the current line, dim the lines passed, scroll.
    bool autoScroll = true;
    bool showChords = true;
    /// Semitones by which the shown chords are moved.
    std::int64_t transpose = 0;
    /// The song's markers, for lyric times taken from markers.
    std::vector<SongMarker> markers;
    LyricsTimeSource timeSource = LyricsTimeSource::text;

    friend bool operator==(const LyricsReaderContent&, const LyricsReaderContent&) = default;
};

} // namespace cadenzio
