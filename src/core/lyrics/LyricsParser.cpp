/*
 * Parses lyrics line by line, then adjusts the list as a whole. Each line first loses a leading
 * "@" time, then is classed as blank, heading, chords or text and cut into segments. Afterwards
 * trailing blank lines are dropped, repeated headings are numbered and, if markers are the time
 * source, their times are assigned; the later steps rely on this order. Parsing and the summary
 * share this path, while the remaining public functions expose single steps for one line.
 * Intermediate results are views of the line's characters, and text is copied into strings before
 * it leaves.
 */
#include "core/lyrics/LyricsParser.hpp"

#include "core/lyrics/ChordSymbol.hpp"
#include "core/lyrics/LyricsCharacters.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <map>

namespace cadenzio::LyricsParser {
namespace {

using namespace LyricsCharacters;

/// A parenthesised heading has at most this many words; more is a sung aside.
constexpr std::size_t kMaxParenthesisHeadingWords = 5;
/// Fields of an anchor: seconds, minutes and hours.
constexpr std::size_t kMaxAnchorFields = 3;

// The time of an anchor and the trimmed text after it, a view of the same line.
struct AnchorSpan {
    double seconds;
    Characters rest;
};

/// A field of an anchor as a number: ASCII digits only (anything else adds 0),
/// infinite when too large for a double.
double anchorField(Characters field) {
    const std::string_view digits = joinedCharacters(field);
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range) return std::numeric_limits<double>::infinity();
    if (error != std::errc() || end != digits.data() + digits.size()) return 0;
    return value;
}

bool isAnchorTimeCharacter(std::string_view character) {
    return character == ":" || character == "." || isNumberCharacter(character);
}

// Reads "@", optional spaces and a time at the very start of the line. "@1:23 Hello" gives 83
// seconds and the rest "Hello". None is returned when there is no time, when it begins or ends
// with ":", or when it has more than three fields.
std::optional<AnchorSpan> anchorOf(Characters line) {
    if (!beginsWith(line, "@")) return std::nullopt;
    std::size_t at = 1;
    while (at < line.size() && line[at] == " ") ++at;
    const std::size_t start = at;
    while (at < line.size() && isAnchorTimeCharacter(line[at])) ++at;
    const Characters token = line.subspan(start, at - start);
    if (token.empty() || token.front() == ":" || token.back() == ":") return std::nullopt;

    std::vector<Characters> fields;
    std::size_t fieldStart = 0;
    for (std::size_t i = 0; i <= token.size(); ++i) {
        // Both ":" and "." separate fields, so "1.30" reads as "1:30", and empty fields are
        // skipped. The step past the end closes the last field.
        if (i < token.size() && token[i] != ":" && token[i] != ".") continue;
        if (i > fieldStart) fields.push_back(token.subspan(fieldStart, i - fieldStart));
        if (fields.size() > kMaxAnchorFields) return std::nullopt;
        fieldStart = i + 1;
    }
    // A token of dots alone passes the checks above but holds no field.
    if (fields.empty()) return std::nullopt;

    double seconds = 0;
    // Each further field moves the earlier ones up by a factor of 60: "1:02:03" is (1 × 60 + 2) ×
    // 60 + 3 = 3723. Fields are not limited to 59, so "1:75" is 135.
    for (const Characters field : fields) seconds = seconds * 60 + anchorField(field);
    // A time beyond every finite number is no time: the line stays ordinary text.
    if (!std::isfinite(seconds)) return std::nullopt;
    return AnchorSpan{seconds, trimmed(line.subspan(at))};
}

bool isEnclosedIn(Characters characters, std::string_view open, std::string_view close, std::size_t minimumLength) {
    return characters.size() >= minimumLength && characters.front() == open && characters.back() == close;
}

// Needs at least two characters, or the length would wrap around.
Characters inner(Characters characters) { return characters.subspan(1, characters.size() - 2); }

// Expects a trimmed line. Braces make a heading whatever they hold, even nothing; the other two
// forms need a title.
std::optional<std::string> headingTitleOf(Characters line) {
    if (isEnclosedIn(line, "{", "}", 2)) return textOf(trimmed(inner(line)));

    if (isEnclosedIn(line, "(", ")", 3) && countOf(line, "(") == 1) {
        const Characters title = trimmed(inner(line));
        // The letter rule keeps "(2)" as lyric text, while "(Chorus)" becomes a heading.
        if (!title.empty() && std::any_of(title.begin(), title.end(), isLetterCharacter) &&
            wordsBetweenSpaces(title).size() <= kMaxParenthesisHeadingWords)
            return textOf(title);
    }

    if (beginsWith(line, "#")) {
        std::size_t at = 0;
        while (at < line.size() && line[at] == "#") ++at;
        const Characters title = trimmed(line.subspan(at));
        if (!title.empty()) return textOf(title);
    }
    return std::nullopt;
}

/// A segment while the line is being cut: its text is a run of the line's characters.
struct PendingSegment {
    std::optional<std::string> chord;
    Characters text;
};

// Cuts a line at its chords. A chord found in brackets waits in `pending` until the text after it
// ends at the next chord or the end of the line, and then both become one segment. Brackets that
// hold no chord stay in the text: "Hi [C]you [x] [G]" gives "Hi " without a chord, "you [x] "
// under C, and an empty text under G.
std::vector<PendingSegment> segmentsOf(Characters line) {
    std::vector<PendingSegment> segments;
    std::optional<ChordSymbol> pending;
    const auto finishSegment = [&](Characters text) {
        // Leaves out the empty text before a chord that starts the line, but keeps a chord with no
        // text after it.
        if (!pending && text.empty()) return;
        PendingSegment& segment = segments.emplace_back();
        if (pending) segment.chord = pending->text();
        segment.text = text;
    };
    std::size_t textStart = 0;
    std::size_t close = 0; // the first "]" after the current "[", found once for all of them
    std::size_t at = 0;
    while (at < line.size()) {
        if (line[at] != "[") {
            ++at;
            continue;
        }
        // A `close` still ahead of `at` remains the first "]" after it, so the search resumes
        // instead of restarting and a line full of "[" stays linear. Once it reaches the end, each
        // later "[" is plain text.
        if (close <= at) close = at + 1;
        while (close < line.size() && line[close] != "]") ++close;
        if (close == line.size()) {
            ++at;
            continue;
        }
        std::optional<ChordSymbol> chord = ChordSymbol::parseCharacters(line.subspan(at + 1, close - at - 1));
        if (!chord) {
            ++at; // the "[" alone is text; the rest of the bracket is read on
            continue;
        }
        const Characters text = line.subspan(textStart, at - textStart);
        const std::string chordText = chord->text();
        bool joined = false;
        // A chord that already has a bass cannot take another, so a third bracket after a slash
        // starts its own segment.
        if (pending && !pending->bass) {
            const Characters between = trimmed(text);
            if (between.size() == 1 && between[0] == "/") {
                // "[C]/[E]": a slash chord written as two brackets.
                auto slashChord = ChordSymbol::parse(pending->text() + "/" + chordText);
                // "[C]/[E]" becomes the pending chord "C/E" and the slash leaves the text.
                // "[C]/[Em]" does not parse as one chord, so the slash stays as the text under C.
                if (slashChord && slashChord->bass == chordText) {
                    pending = std::move(slashChord);
                    joined = true;
                }
            }
        }
        if (!joined) {
            finishSegment(text);
            pending = std::move(chord);
        }
        at = textStart = close + 1;
    }
    finishSegment(line.subspan(textStart));
    return segments;
}

// Copies the texts into strings, so the result no longer depends on the characters of the line.
std::vector<LyricsSegment> finished(const std::vector<PendingSegment>& segments) {
    std::vector<LyricsSegment> out;
    out.reserve(segments.size());
    for (const PendingSegment& segment : segments) out.push_back({segment.chord, textOf(segment.text)});
    return out;
}

LyricsLine sectionLine(std::int64_t id, std::string title, std::optional<double> anchor) {
    // The title is copied here and moved into the segment below, so this order matters.
    LyricsLine line{id, title, LyricsLine::Kind::section, anchor, {}};
    line.segments.push_back({std::nullopt, std::move(title)});
    return line;
}

// Decides the kind of a line whose time is already removed. Blank lines and marked headings are
// settled first; a bracketed heading has to wait until the segments show that the bracket is no
// chord: "[Am]" is a chord line, "[Verse 1]" a heading.
LyricsLine makeLine(std::int64_t id, Characters body, std::optional<double> anchor) {
    const Characters trimmedBody = trimmed(body);
    if (trimmedBody.empty()) return {id, "", LyricsLine::Kind::blank, anchor, {}};
    if (auto title = headingTitleOf(trimmedBody)) return sectionLine(id, std::move(*title), anchor);

    // Cuts the untrimmed body so that leading and trailing spaces stay in the lyric text.
    const std::vector<PendingSegment> segments = segmentsOf(body);
    const bool anyChord = std::any_of(segments.begin(), segments.end(), [](const auto& s) { return s.chord; });
    if (isEnclosedIn(trimmedBody, "[", "]", 2) && countOf(trimmedBody, "[") == 1 && !anyChord)
        return sectionLine(id, textOf(trimmed(inner(trimmedBody))), anchor);

    const bool onlyBlankText =
        std::all_of(segments.begin(), segments.end(), [](const auto& s) { return trimmed(s.text).empty(); });
    // "[C] [G]" has chords over blanks and is a chord line; "[C]la" is text.
    LyricsLine line{id, "", anyChord && onlyBlankText ? LyricsLine::Kind::chords : LyricsLine::Kind::text, anchor,
                    finished(segments)};
    // Joining the segments leaves the chords out: "[C]Hel[G]lo" reads "Hello".
    for (const LyricsSegment& segment : line.segments) line.text += segment.text;
    return line;
}

bool endsWithNumber(std::string_view text) {
    if (text.empty()) return false;
    return isNumberCharacter(graphemeClusters(text).back());
}

// The text chooses the headings: counted in an ordered table, each costs log n
// comparisons whatever they are, where a hash table takes quadratic time over
// headings chosen to hash alike.
void numberRepeatedSections(std::vector<LyricsLine>& lines) {
    // How many headings share a key, and how many of them have been numbered so far.
    struct Count {
        std::int64_t total = 0;
        std::int64_t running = 0;
    };
    std::map<std::string, Count, std::less<>> counts;
    std::vector<std::optional<std::string>> keys(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A heading that ends with a number, such as "Verse 2", keeps it and does not count
        // towards the others.
        if (lines[i].kind != LyricsLine::Kind::section || endsWithNumber(lines[i].text)) continue;
        keys[i] = lowercased(lines[i].text);
        ++counts[*keys[i]].total;
    }
    // A second pass is needed because the first "Chorus" gets its "1" only if another follows.
    // "Chorus", "Verse", "chorus" become "Chorus 1", "Verse", "chorus 2": case is ignored for
    // counting but kept in the title.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!keys[i]) continue;
        Count& count = counts[*keys[i]];
        if (count.total < 2) continue;
        lines[i].text += " " + std::to_string(++count.running);
        // Keeps the single segment equal to the changed text.
        lines[i].segments = {{std::nullopt, lines[i].text}};
    }
}

// Gives lines the times of markers whose keys match a heading. The time goes to the line where the
// singing or playing after the heading starts, not to the heading itself, unless no such line
// follows.
void applyMarkers(std::vector<LyricsLine>& lines, const std::vector<SongMarker>& markers) {
    if (markers.empty() || lines.empty()) return;
    std::vector<const SongMarker*> timed;
    for (const SongMarker& marker : markers)
        if (!marker.isClickChange() && std::isfinite(marker.timeSeconds)) timed.push_back(&marker);
    // Times that are not finite are filtered out above, since a NaN would break the ordering this
    // sort needs. Markers at equal times keep their given order.
    std::stable_sort(timed.begin(), timed.end(),
                     [](const SongMarker* a, const SongMarker* b) { return a->timeSeconds < b->timeSeconds; });
    // Ordered, as the headings' counts are: the show file chooses the names.
    std::map<std::string, double, std::less<>> timeByKey;
    for (const SongMarker* marker : timed) {
        std::string key = SongMarker::matchKey(marker->name);
        // emplace leaves an existing key alone, so the earliest marker of a name wins.
        if (!key.empty()) timeByKey.emplace(std::move(key), marker->timeSeconds);
    }
    if (timeByKey.empty()) return;

    // The line a heading's time goes to: the first lyric or chord line from it on,
    // else the last line. Worked out backwards once, so runs of headings stay linear.
    std::vector<std::size_t> target(lines.size());
    for (std::size_t k = lines.size(); k-- > 0;) {
        const bool passOver = lines[k].kind == LyricsLine::Kind::section || lines[k].kind == LyricsLine::Kind::blank;
        // For a heading, a blank line and a lyric line in a row, all three targets are the lyric
        // line. The last line is its own target, whatever its kind.
        target[k] = k + 1 < lines.size() && passOver ? target[k + 1] : k;
    }
    for (std::size_t j = 0; j < lines.size(); ++j) {
        if (lines[j].kind != LyricsLine::Kind::section) continue;
        const auto time = timeByKey.find(SongMarker::matchKey(lines[j].text));
        if (time == timeByKey.end()) continue;
        LyricsLine& line = lines[target[j]];
        // Several headings in a row share one target; the first that matches a marker sets its
        // time.
        if (!line.anchorSeconds) line.anchorSeconds = time->second;
    }
}

// Does the work behind parsing and the summary. `invalidTimeLines` may be null; otherwise it
// receives the numbers, from 1, of lines that begin with "@" but have no readable time, when the
// text is the time source.
std::vector<LyricsLine> parseLines(std::string_view text, const std::vector<SongMarker>& markers,
                                   LyricsTimeSource timeSource, std::vector<std::int64_t>* invalidTimeLines) {
    const std::string normalized = withLineFeeds(text);
    const std::vector<std::string_view> cut = lines(normalized);
    std::vector<LyricsLine> parsed;
    parsed.reserve(cut.size());
    for (std::size_t i = 0; i < cut.size(); ++i) {
        const GraphemeClusters characters = graphemeClusters(cut[i]);
        // The body is the whole untrimmed line unless a valid anchor is cut off; a line with an
        // invalid one keeps its "@" as text.
        Characters body = characters;
        std::optional<double> anchor;
        const Characters trimmedLine = trimmed(characters);
        if (beginsWith(trimmedLine, "@")) {
            if (const auto found = anchorOf(trimmedLine)) {
                body = found->rest;
                // The anchor leaves the text under either time source, but its time counts only
                // when the text is the source. With markers, lines therefore reach applyMarkers
                // without a time.
                if (timeSource == LyricsTimeSource::text) anchor = found->seconds;
            } else if (invalidTimeLines && timeSource == LyricsTimeSource::text) {
                invalidTimeLines->push_back(static_cast<std::int64_t>(i) + 1);
            }
        }
        parsed.push_back(makeLine(static_cast<std::int64_t>(i), body, anchor));
    }
    // A trailing blank line with a time is kept, along with the blanks before it. The others must
    // go before markers are applied, or the time of a heading at the end could land on one of
    // them.
    while (!parsed.empty() && parsed.back().kind == LyricsLine::Kind::blank && !parsed.back().anchorSeconds)
        parsed.pop_back();
    numberRepeatedSections(parsed);
    // Runs after the numbering, so the key of a repeated heading is made from its numbered title,
    // such as "Chorus 2".
    if (timeSource == LyricsTimeSource::markers) applyMarkers(parsed, markers);
    return parsed;
}

} // namespace

std::vector<LyricsLine> parse(std::string_view text, const std::vector<SongMarker>& markers,
                              LyricsTimeSource timeSource) {
    return parseLines(text, markers, timeSource, nullptr);
}

// Counts over the same parsed lines that parse() returns, so the figures agree with it. Time marks
// are in line order, not sorted by time.
Summary summary(std::string_view text, const std::vector<SongMarker>& markers, LyricsTimeSource timeSource) {
    Summary result;
    const std::vector<LyricsLine> lines = parseLines(text, markers, timeSource, &result.invalidTimeLines);
    for (const LyricsLine& line : lines) {
        if (line.kind == LyricsLine::Kind::section) ++result.headings;
        if (line.anchorSeconds) result.timeMarks.push_back(*line.anchorSeconds);
        result.chordCount += std::count_if(line.segments.begin(), line.segments.end(),
                                           [](const LyricsSegment& s) { return s.chord.has_value(); });
    }
    return result;
}

// The line is not trimmed first, so a blank before the "@" gives none here, although parse()
// accepts it.
std::optional<Anchor> parseAnchor(std::string_view line) {
    const GraphemeClusters characters = graphemeClusters(line);
    const auto found = anchorOf(characters);
    if (!found) return std::nullopt;
    return Anchor{found->seconds, textOf(found->rest)};
}

// Covers braces, parentheses and "#"; a heading in square brackets is recognised in makeLine and
// gives none here.
std::optional<std::string> headingTitle(std::string_view line) { return headingTitleOf(graphemeClusters(line)); }

std::vector<LyricsSegment> splitIntoSegments(std::string_view line) {
    // The characters live until the end of this statement, long enough for the segments to be
    // copied into strings.
    return finished(segmentsOf(graphemeClusters(line)));
}

} // namespace cadenzio::LyricsParser
