#include "core/help/HelpRichTextParser.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

using Piece = HelpRichTextParser::Piece;

std::string describe(const std::vector<Piece>& pieces) {
    static constexpr const char* kinds[] = {"plain", "bold", "icon", "code"};
    std::string text;
    for (const Piece& piece : pieces)
        text += std::string(kinds[static_cast<int>(piece.kind)]) + "«" + piece.text + "» ";
    return text;
}

TEST(HelpRichTextParser, ReadsTheMarkUpAsTypedPieces) {
    const struct {
        std::string source;
        std::vector<Piece> pieces;
    } cases[] = {
        {"", {}},
        {"plain text", {Piece::plain("plain text")}},
        // Escaped braces join their neighbours in one piece.
        {"a{{b}}c", {Piece::plain("a{b}c")}},
        {"Press {play.fill} now", {Piece::plain("Press "), Piece::icon("play.fill"), Piece::plain(" now")}},
        {"{a} and {b}", {Piece::icon("a"), Piece::plain(" and "), Piece::icon("b")}},
        {"{}", {Piece::icon("")}},
        {"{ gear }", {Piece::icon(" gear ")}},
        // An opening brace with no closing brace after it, and lone closing braces, are text.
        {"50 { 60", {Piece::plain("50 { 60")}},
        {"a}b", {Piece::plain("a}b")}},
        {"a}}b", {Piece::plain("a}b")}},
        {"{a}}", {Piece::icon("a"), Piece::plain("}")}},
        // The name runs to the first closing brace, taking everything between as it stands.
        {"{a *b} c", {Piece::icon("a *b"), Piece::plain(" c")}},
        {"{a{b}", {Piece::icon("a{b")}},
        {"{{a}", {Piece::plain("{a}")}},
        {"x*y", {Piece::plain("x*y")}},
        {"x*", {Piece::plain("x*")}},
        {"**bold** rest", {Piece::bold("bold"), Piece::plain(" rest")}},
        {"**open", {Piece::bold("open")}},
        // Opening and closing bold with nothing between produces no piece.
        {"****", {}},
        {"a****b", {Piece::plain("a"), Piece::plain("b")}},
        {"***x", {Piece::bold("*x")}},
        // Inside a code span nothing is mark-up: no escape, no bold, no symbol.
        {"`{{x}}**`", {Piece::code("{{x}}**")}},
        {"`{a}`", {Piece::code("{a}")}},
        {"`open", {Piece::code("open")}},
        {"a`", {Piece::plain("a")}},
        // Bold survives code spans and symbols; a piece is never both.
        {"**see `x`tail**", {Piece::bold("see "), Piece::code("x"), Piece::bold("tail")}},
        {"**a{gear}b**c", {Piece::bold("a"), Piece::icon("gear"), Piece::bold("b"), Piece::plain("c")}},
        {"**a`b**c`d**", {Piece::bold("a"), Piece::code("b**c"), Piece::bold("d")}},
        // The scan goes by user-perceived characters: a mark-up character that carries
        // a combining mark is ordinary text.
        {"{\xCC\x81gear}", {Piece::plain("{\xCC\x81gear}")}},
        {"*\xCC\x81*bold", {Piece::plain("*\xCC\x81*bold")}},
        {"`\xCC\xA3x`", {Piece::plain("`\xCC\xA3x")}},
        {"{gear}\xCC\x81", {Piece::plain("{gear}\xCC\x81")}},
        {"Přehrát {play.fill} **teď**",
         {Piece::plain("Přehrát "), Piece::icon("play.fill"), Piece::plain(" "), Piece::bold("teď")}},
    };
    for (const auto& c : cases) {
        const auto pieces = HelpRichTextParser::pieces(c.source);
        EXPECT_EQ(pieces, c.pieces) << "source «" << c.source << "» gave " << describe(pieces);
    }
}

TEST(HelpRichTextParser, PlainReadingKeepsTheTextAndDropsTheSymbols) {
    const struct {
        const char* source;
        const char* reading;
    } cases[] = {
        {"", ""},
        {"Tap {play.fill}** Play**", "Tap  Play"},
        {"{gearshape} → **Audio**", " → Audio"},
        {"Use `code` and {{braces}}", "Use code and {braces}"},
        {"{a}{b}", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(HelpRichTextParser::plainReading(c.source), c.reading) << c.source;
}

TEST(HelpRichTextParser, AnyInputGivesPiecesWithoutEmptyText) {
    // Random texts over the mark-up characters, letters, a combining mark and
    // ill-formed bytes: the parser never fails, and only a symbol may be empty.
    const std::vector<std::string> alphabet = {"`", "*", "{", "}", "a", " ", "\xCC\x81", "\xC5\x99", "\xFF", "\xE2"};
    std::mt19937 random(40);
    for (int round = 0; round < 2000; ++round) {
        std::string source;
        const int length = static_cast<int>(random() % 24);
        for (int index = 0; index < length; ++index) source += alphabet[random() % alphabet.size()];
        for (const Piece& piece : HelpRichTextParser::pieces(source)) {
            if (piece.kind != Piece::Kind::icon) {
                EXPECT_FALSE(piece.text.empty()) << source;
            }
        }
        EXPECT_LE(HelpRichTextParser::plainReading(source).size(), source.size()) << source;
    }
}

} // namespace
} // namespace cadenzio
