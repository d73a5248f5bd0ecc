// A marked-up help text turned into the runs its view draws, in order: plain and
// bold text verbatim, a symbol between two spaces of its own (in addition to any
// spaces around the braces in the source), and code. The view gives plain and
// bold runs the caller's colour and symbols and code the accent colour.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio {

struct HelpRichTextRun {
    enum class Kind : std::uint8_t { plain, bold, symbol, code };
    Kind kind = Kind::plain;
    /// The text of the run, or the symbol's name.
    std::string text;

    friend bool operator==(const HelpRichTextRun&, const HelpRichTextRun&) = default;
};

struct HelpRichTextRuns {
    static constexpr double lineSpacing = 3;

    /// The runs of the marked-up source, parsed anew at each call.
    static std::vector<HelpRichTextRun> runs(std::string_view source);
};

} // namespace cadenzio
