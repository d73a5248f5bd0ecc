// What the stage lyrics reader shows at one moment of playback: the parsed lines,
// the line the playback stands on, the lyric line to highlight, the lines already
// passed, whether the chords use Czech note names, and the label of each chord
// after transposition. Worked out afresh from the reader's inputs on every refresh.
#pragma once

#include "core/lyrics/LyricsLine.hpp"
#include "core/model/LyricsTimeSource.hpp"
#include "core/model/SongMarker.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio {

struct LyricsReaderState {
    std::vector<LyricsLine> lines;
    /// The `id` of the line the playback stands on: the scroll position rounded down.
    std::int64_t scrollIndex = 0;
    /// The first lyric line with text at or after the scroll index; headings,
    /// chord-only and blank lines are never current.
    std::optional<std::int64_t> currentLineID;
    /// Following playback: highlight the current line and dim the lines passed.
    bool autoScroll = false;
    /// The chords are written with the Czech note names (some root or bass is "H").
    bool czechNames = false;

    static LyricsReaderState make(std::string_view text, double elapsedSeconds, double durationSeconds, bool autoScroll,
                                  const std::vector<SongMarker>& markers, LyricsTimeSource timeSource);

    bool isCurrent(const LyricsLine& line) const { return autoScroll && currentLineID == line.id; }
    bool isPast(const LyricsLine& line) const { return autoScroll && line.id < scrollIndex; }

    /// The chord as shown: moved by `transpose` semitones (in the chords' own note
    /// names) unless that is a multiple of 12 or the text is no chord, when it is
    /// shown as written.
    std::string chordLabel(std::string_view chord, std::int64_t transpose) const;

    friend bool operator==(const LyricsReaderState&, const LyricsReaderState&) = default;
};

} // namespace cadenzio
