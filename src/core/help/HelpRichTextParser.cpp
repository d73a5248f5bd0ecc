/*
 * Splits marked-up help text into styled pieces in one pass over its user-perceived characters.
 * Text gathers in a buffer, and each change of style or inline symbol first emits that buffer as a
 * piece under the flags in force. The plain reading is built from the same pieces, so both follow
 * the same rules.
 */
#include "core/help/HelpRichTextParser.hpp"

#include "core/text/UnicodeText.hpp"

#include <utility>

namespace cadenzio {
namespace {

constexpr std::string_view backTick = "`";
constexpr std::string_view asterisk = "*";
constexpr std::string_view openingBrace = "{";
constexpr std::string_view closingBrace = "}";

using Piece = HelpRichTextParser::Piece;

class Scanner {
public:
    explicit Scanner(std::string_view source) : characters_(graphemeClusters(source)) {}

    std::vector<Piece> scan() {
        std::size_t at = 0;
        const std::size_t count = characters_.size();
        while (at < count) {
            const std::string_view character = characters_[at];
            // Pairs are taken from the left: in "***a" the first two asterisks switch bold and the
            // third is text.
            const bool doubled = at + 1 < count && characters_[at + 1] == character;
            if (character == backTick) {
                // The buffer must go out before the flag changes, because emit takes the kind from
                // the flags.
                emit();
                code_ = !code_;
                at += 1;
            } else if (code_) {
                // Inside code only a back-tick has meaning; asterisks and braces are kept as they
                // stand.
                buffer_ += character;
                at += 1;
            } else if (character == asterisk && doubled) {
                emit();
                bold_ = !bold_;
                at += 2;
            } else if ((character == openingBrace || character == closingBrace) && doubled) {
                // Tested before the single brace, so "{{" gives one literal brace and does not
                // open a symbol name.
                buffer_ += character;
                at += 2;
            } else if (character == openingBrace && nextClosingBrace(at + 1) < count) {
                const std::size_t closing = nextClosingBrace(at + 1);
                emit();
                std::string name;
                for (std::size_t inside = at + 1; inside < closing; ++inside) name += characters_[inside];
                // The bold flag is left alone: "**a{x}b**" gives bold "a", the icon "x" and bold
                // "b".
                pieces_.push_back(Piece::icon(std::move(name)));
                at = closing + 1;
            } else {
                buffer_ += character;
                at += 1;
            }
        }
        emit();
        // The pieces are moved out, so a scanner is good for one scan.
        return std::move(pieces_);
    }

private:
    /// The first closing brace at or after `from` (the count when there is none).
    /// `from` never moves back, so the search goes over the text once in all, and
    /// a long text of unclosed braces stays linear.
    std::size_t nextClosingBrace(std::size_t from) {
        if (closingSearch_ < from) closingSearch_ = from;
        while (closingSearch_ < characters_.size() && characters_[closingSearch_] != closingBrace) ++closingSearch_;
        return closingSearch_;
    }

    void emit() {
        // Adjacent marks leave no empty pieces: "****" yields nothing.
        if (buffer_.empty()) return;
        // Code wins over bold, and bold resumes once the code span closes.
        if (code_) {
            pieces_.push_back(Piece::code(std::move(buffer_)));
        } else if (bold_) {
            pieces_.push_back(Piece::bold(std::move(buffer_)));
        } else {
            pieces_.push_back(Piece::plain(std::move(buffer_)));
        }
        // A moved-from string has unspecified content, so it is emptied explicitly before the next
        // run.
        buffer_.clear();
    }

    GraphemeClusters characters_;
    std::size_t closingSearch_ = 0;
    std::vector<Piece> pieces_;
    std::string buffer_;
    bool bold_ = false;
    bool code_ = false;
};

} // namespace

std::vector<Piece> HelpRichTextParser::pieces(std::string_view source) { return Scanner(source).scan(); }

std::string HelpRichTextParser::plainReading(std::string_view source) {
    std::string reading;
    for (const Piece& piece : pieces(source)) {
        if (piece.kind != Piece::Kind::icon) reading += piece.text;
    }
    return reading;
}

} // namespace cadenzio
