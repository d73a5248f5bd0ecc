// One parsed line of a song's lyrics: a lyric line with its chords, a section
// heading, a line of chords only, or a blank line, with the time it begins at
// when the lyrics or the song's markers give one.
#pragma once

#include "core/lyrics/LyricsSegment.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

struct LyricsLine {
    enum class Kind : std::uint8_t {
        text,    ///< lyric text, with or without chords
        section, ///< a heading; `text` is its title
        chords,  ///< bracketed chords and blanks only
        blank,   ///< nothing but blanks
    };

    /// The line's number (from 0) in the text as cut at line breaks, blank lines counted.
    std::int64_t id = 0;
    /// Lyric lines: the segment texts joined; headings: the title; blank lines: empty.
    std::string text;
    Kind kind = Kind::blank;
    /// Seconds from the start of the song at which the line begins; absent when unknown.
    std::optional<double> anchorSeconds;
    std::vector<LyricsSegment> segments;

    bool hasChords() const {
        return std::any_of(segments.begin(), segments.end(),
                           [](const LyricsSegment& s) { return s.chord.has_value(); });
    }

    friend bool operator==(const LyricsLine&, const LyricsLine&) = default;
};

} // namespace cadenzio
