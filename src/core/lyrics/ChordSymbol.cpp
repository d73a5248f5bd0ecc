#include "core/lyrics/ChordSymbol.hpp"

#include "core/text/UnicodeText.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace cadenzio {
namespace {

using Characters = CharacterSpan;

constexpr std::string_view kRootLetters = "ABCDEFGH";

/// The words a quality is made of besides number characters, tried in this order.
constexpr std::array<std::string_view, 18> kQualityTokens = {
    "maj", "min", "mi", "dim", "aug", "sus", "add", "m", "M", "+", "-", "\u00B0", "\u00F8", "#", "b", "(", ")", ",",
};

constexpr std::array<std::string_view, 12> kSharpNames = {"C",  "C#", "D",  "D#", "E",  "F",
                                                          "F#", "G",  "G#", "A",  "A#", "B"};
constexpr std::array<std::string_view, 12> kFlatNames = {"C",  "Db", "D",  "Eb", "E",  "F",
                                                         "Gb", "G",  "Ab", "A",  "Bb", "B"};

/// The quality tokens cut into characters, in table order.
const std::vector<GraphemeClusters>& qualityTokenCharacters() {
    static const auto tokens = [] {
        std::vector<GraphemeClusters> cut;
        for (const std::string_view token : kQualityTokens) cut.push_back(graphemeClusters(token));
        return cut;
    }();
    return tokens;
}

bool isRootLetter(std::string_view character) {
    return character.size() == 1 && kRootLetters.find(character[0]) != std::string_view::npos;
}

bool isAccidental(std::string_view character) { return character == "#" || character == "b"; }

/// The number of characters of the first quality token that stands at `at`, else 0.
std::size_t qualityTokenLength(Characters characters, std::size_t at) {
    for (const auto& token : qualityTokenCharacters()) {
        if (characters.size() - at < token.size()) continue;
        if (std::equal(token.begin(), token.end(), characters.begin() + static_cast<std::ptrdiff_t>(at)))
            return token.size();
    }
    return 0;
}

bool onlyBlanksFrom(Characters characters, std::size_t at) {
    return std::all_of(characters.begin() + static_cast<std::ptrdiff_t>(at), characters.end(), isBlankCharacter);
}

/// A root letter with at most one accidental, starting at `at`; moves `at` past it.
std::optional<std::string> takeNote(Characters characters, std::size_t& at) {
    if (at == characters.size() || !isRootLetter(characters[at])) return std::nullopt;
    std::string note(characters[at++]);
    if (at < characters.size() && isAccidental(characters[at])) note += characters[at++];
    return note;
}

int reduced(std::int64_t semitone) { return static_cast<int>((semitone % 12 + 12) % 12); }

int semitone(std::string_view note, bool czech) {
    int base = 0;
    switch (note.empty() ? '\0' : note[0]) {
    case 'C': base = 0; break;
    case 'D': base = 2; break;
    case 'E': base = 4; break;
    case 'F': base = 5; break;
    case 'G': base = 7; break;
    case 'A': base = 9; break;
    case 'H': base = 11; break;
    case 'B': base = czech ? 10 : 11; break;
    default: base = 0;
    }
    if (note.size() > 1) {
        if (note[1] == '#')
            ++base;
        else if (note[1] == 'b')
            --base;
    }
    return reduced(base);
}

std::string name(std::int64_t semitone, bool czech, bool preferFlats) {
    const int value = reduced(semitone);
    if (czech && value == 11) return "H";
    if (czech && value == 10) return "B";
    return std::string(preferFlats ? kFlatNames[static_cast<std::size_t>(value)]
                                   : kSharpNames[static_cast<std::size_t>(value)]);
}

/// A note written with a flat keeps flats when moved; so does the Czech "B".
bool prefersFlats(std::string_view note, bool czech) {
    return (note.size() > 1 && note[1] == 'b') || (czech && note == "B");
}

std::string moved(std::string_view note, std::int64_t shift, bool czech) {
    return name(semitone(note, czech) + shift, czech, prefersFlats(note, czech));
}

} // namespace

std::optional<ChordSymbol> ChordSymbol::parse(std::string_view text) { return parseCharacters(graphemeClusters(text)); }

// One pass that gives up at the first character no chord can hold. It reads the
// same as trimming the text, cutting it at the first "/" and checking both pieces,
// but never walks further than that character, so trying every "[" of a long line
// stays linear.
std::optional<ChordSymbol> ChordSymbol::parseCharacters(CharacterSpan characters) {
    const std::size_t count = characters.size();
    std::size_t at = 0;
    while (at < count && isBlankCharacter(characters[at])) ++at;

    auto root = takeNote(characters, at);
    if (!root) return std::nullopt;

    const std::size_t qualityStart = at;
    while (at < count && characters[at] != "/") {
        if (isBlankCharacter(characters[at])) {
            if (!onlyBlanksFrom(characters, at)) return std::nullopt;
            break;
        }
        if (isNumberCharacter(characters[at])) {
            ++at;
            continue;
        }
        const std::size_t token = qualityTokenLength(characters, at);
        if (token == 0) return std::nullopt;
        at += token;
    }
    ChordSymbol chord{std::move(*root),
                      std::string(joinedCharacters(characters.subspan(qualityStart, at - qualityStart))), std::nullopt};

    if (at < count && characters[at] == "/") {
        ++at;
        auto bass = takeNote(characters, at);
        if (!bass || !onlyBlanksFrom(characters, at)) return std::nullopt;
        chord.bass = std::move(*bass);
    }
    return chord;
}

std::string ChordSymbol::text() const {
    std::string written = root + quality;
    if (bass) written += "/" + *bass;
    return written;
}

ChordSymbol ChordSymbol::transposed(std::int64_t steps, bool czech) const {
    // Reduced first, so that no step count can overflow the note arithmetic.
    const std::int64_t shift = steps % 12;
    if (shift == 0) return *this;
    ChordSymbol result = *this;
    result.root = moved(root, shift, czech);
    if (bass) result.bass = moved(*bass, shift, czech);
    return result;
}

bool ChordSymbol::isCzechNotation(std::span<const ChordSymbol> chords) {
    return std::any_of(chords.begin(), chords.end(), [](const ChordSymbol& chord) {
        return chord.root.starts_with('H') || (chord.bass && chord.bass->starts_with('H'));
    });
}

} // namespace cadenzio
