// A chord name as written in lyrics and chord sheets ("Am7", "D/F#", "Hmi"): its
// root, its quality and an optional bass note. Parsing decides whether a piece of
// text is a chord at all; transposition moves it by semitones with sharp or flat
// names, or with the Czech note names, where "H" is the note a semitone below C
// and "B" the note a whole tone below C.
#pragma once

#include "core/text/CharacterSpan.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cadenzio {

struct ChordSymbol {
    /// One root letter A…H, optionally followed by one "#" or "b".
    std::string root;
    /// Everything after the root up to the bass separator "/", as written; may be empty.
    std::string quality;
    /// The bass note after "/", as written; absent when the chord has none.
    std::optional<std::string> bass;

    /// The chord that the text (blanks around it ignored) names; none when the
    /// text is no chord.
    static std::optional<ChordSymbol> parse(std::string_view text);
    /// The same, for a text already cut into its user-perceived characters.
    static std::optional<ChordSymbol> parseCharacters(CharacterSpan characters);

    /// The chord as written: root, quality, and "/" with the bass when there is one.
    std::string text() const;

    /// The chord moved by `steps` semitones (negative moves down). A multiple of
    /// 12 gives the chord exactly as written. `czech` reads and writes "H" and
    /// "B" as the Czech note names.
    ChordSymbol transposed(std::int64_t steps, bool czech) const;

    /// True when a root or a bass of the chords begins with "H".
    static bool isCzechNotation(std::span<const ChordSymbol> chords);

    friend bool operator==(const ChordSymbol&, const ChordSymbol&) = default;
};

} // namespace cadenzio
