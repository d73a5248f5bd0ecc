// Rewrites a chord sheet written as chord lines above lyric lines into the lyrics
// text format: each chord line goes into the lyric line below it as bracketed
// chords at the same character columns, and lines that look like section headings
// become headings in braces. Every other line passes through unchanged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio::ChordSheetConverter {

/// A chord word of a chord line and the character column (from 0) where it starts.
struct ChordToken {
    std::string chord;
    std::int64_t column = 0;

    friend bool operator==(const ChordToken&, const ChordToken&) = default;
};

/// The whole sheet converted. Any text converts; "\r\n" pairs become "\n".
std::string convert(std::string_view text);

/// The chords of a chord line, in line order; none when the line has a word that is
/// neither a chord nor a separator ("|", "||", ":|", "x2", …), or has no chord.
std::optional<std::vector<ChordToken>> chordTokens(std::string_view line);

} // namespace cadenzio::ChordSheetConverter
