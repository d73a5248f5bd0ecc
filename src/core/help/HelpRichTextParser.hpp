// The small inline mark-up of help texts, read into typed pieces: "**" around
// bold runs, a symbol name in braces for an inline symbol ("{gearshape}"),
// back-ticks around code, and "{{" / "}}" for literal braces. The scan goes by
// user-perceived characters, so a mark-up character followed by a combining
// mark is ordinary text. Reading never fails and never reports: an unclosed bold
// run or code span simply runs to the end of the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio {

class HelpRichTextParser {
public:
    /// One run of the text in one style.
    struct Piece {
        enum class Kind : std::uint8_t {
            plain, ///< text in the base style
            bold,  ///< text in bold
            icon,  ///< the name of a symbol drawn as an inline image
            code,  ///< text drawn monospaced in the accent colour
        };
        Kind kind = Kind::plain;
        std::string text;

        static Piece plain(std::string text) { return {Kind::plain, std::move(text)}; }
        static Piece bold(std::string text) { return {Kind::bold, std::move(text)}; }
        static Piece icon(std::string name) { return {Kind::icon, std::move(name)}; }
        static Piece code(std::string text) { return {Kind::code, std::move(text)}; }

        friend bool operator==(const Piece&, const Piece&) = default;
    };

    /// The pieces of the marked-up text, in text order; none for an empty text.
    /// Neighbouring pieces are never merged, so two in a row may share a kind.
    static std::vector<Piece> pieces(std::string_view source);

    /// What the text reads without its symbols: the plain, bold and code pieces
    /// joined in order; symbols add nothing, not even a space.
    static std::string plainReading(std::string_view source);
};

} // namespace cadenzio
