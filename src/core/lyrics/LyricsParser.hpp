// Turns the lyrics text of a song into lines: one lyric line per text line, an
// optional time anchor at the start of a line ("@1:05"), section headings in
// four forms ("{Chorus}", "(Verse 2)", "## Bridge", "[Intro]"), chords in square
// brackets inside a line, repeated headings numbered, and, when the song takes
// its lyric times from its markers, each heading timed by the marker of the same
// name. Text that breaks a rule is ordinary text; nothing fails. Pure functions,
// safe from any thread, linear in the length of the text.
#pragma once

#include "core/lyrics/LyricsLine.hpp"
#include "core/model/LyricsTimeSource.hpp"
#include "core/model/SongMarker.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio::LyricsParser {

/// What the parser found, for an editor's status line.
struct Summary {
    std::int64_t headings = 0;
    /// The anchor times of the lines that have one, in line order.
    std::vector<double> timeMarks;
    /// Segments that carry a chord, over all lines.
    std::int64_t chordCount = 0;
    /// Numbers (from 1) of the lines that begin with "@" without a valid time;
    /// always empty when the times come from markers.
    std::vector<std::int64_t> invalidTimeLines;

    friend bool operator==(const Summary&, const Summary&) = default;
};

/// A time anchor at the start of a line and the rest of the line after it.
struct Anchor {
    double seconds = 0;
    std::string rest;

    friend bool operator==(const Anchor&, const Anchor&) = default;
};

/// The lines of the text. Trailing blank lines without a time are dropped.
std::vector<LyricsLine> parse(std::string_view text, const std::vector<SongMarker>& markers,
                              LyricsTimeSource timeSource);

Summary summary(std::string_view text, const std::vector<SongMarker>& markers, LyricsTimeSource timeSource);

/// The anchor of a trimmed line that begins with "@": seconds, minutes:seconds or
/// hours:minutes:seconds, fields separated by ":" or "."; none when the line
/// carries no valid time, including a time too large to be a finite number.
std::optional<Anchor> parseAnchor(std::string_view line);

/// The title of a trimmed heading line ("{…}", "(…)", "#…"); none for any other line.
std::optional<std::string> headingTitle(std::string_view line);

/// One untrimmed line cut at its bracketed chords. A bracket whose content is no
/// chord is ordinary text; "[C]/[E]" is the one chord "C/E".
std::vector<LyricsSegment> splitIntoSegments(std::string_view line);

} // namespace cadenzio::LyricsParser
