/*
 * Converts the parser's pieces into runs for the view, keeping their order. Plain, bold and code
 * pieces become one run each, while an icon becomes three.
 */
#include "ui/help/HelpRichTextRuns.hpp"

#include "core/help/HelpRichTextParser.hpp"

namespace cadenzio {

std::vector<HelpRichTextRun> HelpRichTextRuns::runs(std::string_view source) {
    using Piece = HelpRichTextParser::Piece;
    std::vector<HelpRichTextRun> runs;
    // Taken by non-const reference so that the texts can be moved out; the parsed list is a
    // temporary that lasts until the loop ends.
    for (Piece& piece : HelpRichTextParser::pieces(source)) {
        switch (piece.kind) {
        case Piece::Kind::plain: runs.push_back({HelpRichTextRun::Kind::plain, std::move(piece.text)}); break;
        case Piece::Kind::bold: runs.push_back({HelpRichTextRun::Kind::bold, std::move(piece.text)}); break;
        case Piece::Kind::code: runs.push_back({HelpRichTextRun::Kind::code, std::move(piece.text)}); break;
        case Piece::Kind::icon:
            runs.push_back({HelpRichTextRun::Kind::plain, " "});
            runs.push_back({HelpRichTextRun::Kind::symbol, std::move(piece.text)});
            runs.push_back({HelpRichTextRun::Kind::plain, " "});
            break;
        }
    }
    return runs;
}

} // namespace cadenzio
