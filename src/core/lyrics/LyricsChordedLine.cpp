/*
 * Cuts each segment into units after its runs of spaces, then gathers units into words across
 * segment borders, so a chord change inside a word does not split it.
 */
#include "core/lyrics/LyricsChordedLine.hpp"

#include "core/text/UnicodeText.hpp"

#include <utility>

namespace cadenzio::LyricsChordedLine {
namespace {

/// The units of one segment: the first carries the segment's chord.
void appendUnits(const LyricsSegment& segment, std::vector<LyricsUnit>& units) {
    // A chord without text still needs a unit to be shown.
    if (segment.text.empty()) {
        units.push_back({segment.chord, "", false});
        return;
    }
    const GraphemeClusters characters = graphemeClusters(segment.text);
    std::optional<std::string> chord = segment.chord;
    for (std::size_t start = 0; start < characters.size();) {
        std::size_t at = start;
        while (at < characters.size() && characters[at] != " ") ++at;
        while (at < characters.size() && characters[at] == " ") ++at;
        const CharacterSpan piece = characters.all().subspan(start, at - start);
        units.push_back({std::move(chord), std::string(piece.text()), piece.back() == " "});
        // A moved-from optional still counts as set, so it is cleared to keep later units without
        // a chord.
        chord.reset();
        start = at;
    }
}

} // namespace

std::vector<std::vector<LyricsUnit>> words(const LyricsLine& line) {
    std::vector<LyricsUnit> units;
    for (const LyricsSegment& segment : line.segments) appendUnits(segment, units);

    std::vector<std::vector<LyricsUnit>> grouped;
    std::vector<LyricsUnit> word;
    // "[C]Hal[G]le lujah" gives the units "Hal", "le " and "lujah"; the first two form one word.
    for (LyricsUnit& unit : units) {
        const bool ends = unit.endsWord;
        word.push_back(std::move(unit));
        if (ends) grouped.push_back(std::exchange(word, {}));
    }
    // The last word may have no space after it.
    if (!word.empty()) grouped.push_back(std::move(word));
    return grouped;
}

} // namespace cadenzio::LyricsChordedLine
