// A lyric line with chords cut for display with each chord set above the syllable
// where it changes: units of text (a run of characters up to the next space, with
// the spaces after it), each with the chord that stands above it, grouped into the
// words that must never be broken between rows.
#pragma once

#include "core/lyrics/LyricsLine.hpp"

#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

struct LyricsUnit {
    /// The chord above this piece of text, as written in the lyrics.
    std::optional<std::string> chord;
    /// The piece of lyric text; empty for a chord that stands on no text.
    std::string text;
    /// The piece ends with a space, so a word ends after it.
    bool endsWord = false;

    friend bool operator==(const LyricsUnit&, const LyricsUnit&) = default;
};

namespace LyricsChordedLine {

/// The line's words, each a row of units, in order.
std::vector<std::vector<LyricsUnit>> words(const LyricsLine& line);

} // namespace LyricsChordedLine
} // namespace cadenzio
