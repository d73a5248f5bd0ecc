/*
 * Parses the lyrics, asks the scroll function where playback stands, and derives the rest of the
 * reader's state from those two results. Line ids double as positions: the scroll position rounded
 * down is compared with them to pick the line to highlight. The notation found over all the chords
 * is kept in the state, because each later chord label is transposed with it.
 */
#include "core/lyrics/LyricsReaderState.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/lyrics/ChordSymbol.hpp"
#include "core/lyrics/LyricsCharacters.hpp"
#include "core/lyrics/LyricsParser.hpp"
#include "core/lyrics/LyricsScroll.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {
namespace {

bool hasVisibleText(const LyricsLine& line) {
    const GraphemeClusters characters = graphemeClusters(line.text);
    return !LyricsCharacters::trimmed(characters).empty();
}

} // namespace

LyricsReaderState LyricsReaderState::make(std::string_view text, double elapsedSeconds, double durationSeconds,
                                          bool autoScroll, const std::vector<SongMarker>& markers,
                                          LyricsTimeSource timeSource) {
    LyricsReaderState state;
    state.autoScroll = autoScroll;
    state.lines = LyricsParser::parse(text, markers, timeSource);
    const double position = LyricsScroll::position(state.lines, elapsedSeconds, durationSeconds);
    state.scrollIndex = checkedInt64(std::floor(position)).value_or(0);

    // Starting at the scroll index itself makes the next lyric line current while playback stands
    // on a heading or blank line; after the last lyric line the id stays empty.
    const auto current = std::find_if(state.lines.begin(), state.lines.end(), [&](const LyricsLine& line) {
        return line.id >= state.scrollIndex && line.kind == LyricsLine::Kind::text && hasVisibleText(line);
    });
    if (current != state.lines.end()) state.currentLineID = current->id;

    std::vector<ChordSymbol> chords;
    for (const LyricsLine& line : state.lines)
        for (const LyricsSegment& segment : line.segments)
            if (segment.chord)
                if (auto chord = ChordSymbol::parse(*segment.chord)) chords.push_back(std::move(*chord));
    state.czechNames = ChordSymbol::isCzechNotation(chords);
    return state;
}

std::string LyricsReaderState::chordLabel(std::string_view chord, std::int64_t transpose) const {
    // The remainder keeps its sign in C++, so -12 gives 0 and leaves the chord as written, while
    // -1 gives -1 and transposes it.
    if (transpose % 12 != 0)
        if (const auto parsed = ChordSymbol::parse(chord)) return parsed->transposed(transpose, czechNames).text();
    return std::string(chord);
}

} // namespace cadenzio
