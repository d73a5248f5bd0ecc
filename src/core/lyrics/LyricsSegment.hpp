// A piece of a lyric line: the chord that starts it (if any) and the lyric text
// from that chord up to the next one or the end of the line.
#pragma once

#include <optional>
#include <string>

namespace cadenzio {

struct LyricsSegment {
    /// The chord as written inside its brackets, blanks trimmed; absent for text
    /// before the first chord of a line and for the single segment of a heading.
    std::optional<std::string> chord;
    /// The text exactly as written, blanks included; may be empty.
    std::string text;

    friend bool operator==(const LyricsSegment&, const LyricsSegment&) = default;
};

} // namespace cadenzio
