// How much of a text from a document or a file a view measures, shapes and
// paints: the cap that keeps the cost of drawing a title or a file name that of
// an ordinary one, whatever the document holds. The limits lie beyond any real
// name, so that real names come through unchanged: a Linux file name, and so a
// title or track name made from one, holds at most 255 bytes; titles typed or
// read from tags run to a few dozen characters; and no orthography puts more
// than about four combining marks on one letter (Vietnamese two, pointed and
// accented Hebrew four, Tibetan stacks about as many).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cadenzio {

struct DisplayTextCap {
    /// Bytes of UTF-8 kept from the start of the text.
    std::size_t bytes = 4096;
    /// User-perceived characters (extended grapheme clusters) kept.
    std::size_t characters = 256;
    /// Combining marks kept on one character; the ones after them are left out.
    std::size_t marksPerCharacter = 8;
};

/// The text as a view draws it: each character with at most
/// `cap.marksPerCharacter` of its combining marks, and only the whole
/// characters from its start that fit `cap.characters` and `cap.bytes`, then
/// "…" when the rest is left out. A first character that alone overruns the
/// bytes is kept as far as they reach, so that a text never shows as "…" alone.
/// A text within the cap comes back unchanged, ill-formed UTF-8 included. The
/// time taken grows with the cap, not with the text.
std::string cappedForDisplay(std::string_view text, const DisplayTextCap& cap = {});

/// The start of the text that `cappedForDisplay` reads: a character beyond the
/// bytes the cap keeps, and a byte more, which tells whether the text goes on.
/// Texts that start alike as far as that are capped alike.
std::string_view readForDisplay(std::string_view text, const DisplayTextCap& cap = {});

} // namespace cadenzio
