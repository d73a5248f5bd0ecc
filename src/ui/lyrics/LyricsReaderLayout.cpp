/*
 * Turns lyrics and a playback position into rows of draw items with absolute positions, ready to
 * be scrolled and drawn. make first derives the reader state, then walks its lines from top to
 * bottom, letting RowBuilder add each line's items and report the height by which the next row
 * moves down. Later queries use only the stored rows: scrollOffset finds where to scroll for the
 * row the state names, and rowsBetween picks the rows a visible strip touches. Both rely on the
 * rows staying in order from top to bottom.
 */
#include "ui/lyrics/LyricsReaderLayout.hpp"

#include "core/lyrics/LyricsChordedLine.hpp"
#include "core/text/UnicodeText.hpp"
#include "ui/drawing/TextBlock.hpp"
#include "ui/lyrics/FlowLayout.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {
namespace {

using Weight = DrawFont::Weight;
using Design = DrawFont::Design;

// Measures in font sizes.
constexpr double kRowSpacing = 0.18;
constexpr double kSidePadding = 0.5;
constexpr double kMinimumSidePadding = 16;
constexpr double kTopPadding = 0.5;
constexpr double kBottomSpace = 6;
constexpr double kHeadingSize = 0.62;
constexpr double kHeadingTopPadding = 0.2;
constexpr double kChordRowSize = 0.85;
constexpr double kChordRowSpacing = 0.5;
constexpr double kChordRowLineSpacing = 0.1;
constexpr double kBlankHeight = 0.6;
constexpr double kChordAboveSize = 0.7;
constexpr double kChordedLineSpacing = 0.05;
// Measures in points.
constexpr double kChordRowPadding = 2;
constexpr double kLineVerticalPadding = 2;
constexpr double kLineSidePadding = 8;
constexpr double kHighlightRadius = 8;
constexpr double kBarWidth = 4;
constexpr double kBarRadius = 2;
constexpr double kBarInset = 3;
// Opacities.
constexpr double kPastLineOpacity = 0.55;
constexpr double kPastChordOpacity = 0.5;
constexpr double kPastHeadingOpacity = 0.5;
constexpr double kHighlightLightOpacity = 0.16;
constexpr double kHighlightDarkOpacity = 0.22;

// Builds one row at a time for make. It holds references, among them one to the state inside the
// layout being made, so it must not outlive that call.
struct RowBuilder {
    const LyricsReaderContent& content;
    const LyricsReaderState& state;
    const DesignTokens& tokens;
    TextMetrics& metrics;

    // The checked size from make. Measures here must use this and not content.fontSize, which may
    // be zero, negative or not finite.
    double fontSize;
    // Left edge and width of the text column, with the reader's side padding already taken off.
    double left;
    double width;

    double size(double factor) const { return fontSize * factor; }
    std::string label(const std::string& chord) const { return state.chordLabel(chord, content.transpose); }

    /// Builds the row of `line` with its top at `top`; gives its height, or none
    /// for a row that shows nothing and takes no place in the stack.
    std::optional<double> build(const LyricsLine& line, double top, DrawList& items) const {
        const bool past = state.isPast(line);
        switch (line.kind) {
        case LyricsLine::Kind::text: return textLine(line, top, items);
        case LyricsLine::Kind::section: {
            const TextBlock title = TextBlock::make(
                uppercased(line.text), {size(kHeadingSize), Weight::heavy, Design::rounded}, width, metrics);
            const RgbaColor color = past ? fadedBy(tokens.accent(), kPastHeadingOpacity) : tokens.accent();
            const double titleTop = top + size(kHeadingTopPadding);
            title.draw(items, left, titleTop, width, TextBlock::Alignment::leading, color);
            return size(kHeadingTopPadding) + title.height();
        }
        case LyricsLine::Kind::chords: {
            // None differs from a blank line, which draws nothing either but returns a height and
            // so keeps its space.
            if (!content.showChords) return std::nullopt;
            const DrawFont font{size(kChordRowSize), Weight::bold, Design::rounded};
            const double lineHeight = metrics.line(font).height();
            const double ascent = metrics.line(font).ascent;
            std::vector<std::string> labels;
            std::vector<DrawSize> sizes;
            for (const LyricsSegment& segment : line.segments) {
                if (!segment.chord) continue;
                // Measured as shown, after transposing, because the new name can have another
                // width. labels and sizes grow together, so arranged.origins[i] below belongs to
                // labels[i].
                labels.push_back(label(*segment.chord));
                sizes.push_back({metrics.width(labels.back(), font), lineHeight});
            }
            const FlowLayout flow{size(kChordRowSpacing), size(kChordRowLineSpacing)};
            const FlowLayout::Arrangement arranged = flow.arrange(width, sizes);
            const RgbaColor color = past ? fadedBy(tokens.meterYellow(), kPastChordOpacity) : tokens.meterYellow();
            for (std::size_t i = 0; i < labels.size(); ++i) {
                const DrawPoint origin = arranged.origins[i];
                // Text is positioned by its baseline, hence the ascent added to the top of the
                // flow row.
                items.push_back(
                    DrawText{{left + origin.x, top + kChordRowPadding + origin.y + ascent}, labels[i], font, color});
            }
            return kChordRowPadding + arranged.size.height + kChordRowPadding;
        }
        case LyricsLine::Kind::blank: return size(kBlankHeight);
        }
        return std::nullopt;
    }

    double textLine(const LyricsLine& line, double top, DrawList& items) const {
        const bool current = state.isCurrent(line);
        const bool past = state.isPast(line);
        // The current line is bold and is measured so. It can therefore wrap differently and be
        // taller than when it is not current, which moves the rows below it.
        const DrawFont font{fontSize, current ? Weight::bold : Weight::semibold, Design::standard};
        const RgbaColor color = past ? fadedBy(tokens.textSecondary(), kPastLineOpacity) : tokens.textPrimary();
        const double innerLeft = left + kLineSidePadding;
        const double innerTop = top + kLineVerticalPadding;
        const double innerWidth = width - 2 * kLineSidePadding;

        // Collected apart from items because the highlight's size is known only after the text is
        // laid out, yet the highlight must come before the text in the list to lie under it.
        DrawList text;
        DrawSize inner;
        if (content.showChords && line.hasChords()) {
            inner = chordedLine(line, font, color, past, innerLeft, innerTop, innerWidth, text);
        } else {
            const TextBlock block = TextBlock::make(line.text, font, innerWidth, metrics);
            block.draw(text, innerLeft, innerTop, innerWidth, TextBlock::Alignment::leading, color);
            inner = block.size();
        }
        // As wide as the laid out text plus 8 on each side, not as the column, so the highlight
        // hugs a short line.
        const DrawRect row{left, top, inner.width + 2 * kLineSidePadding, inner.height + 2 * kLineVerticalPadding};
        if (current) {
            const double opacity = tokens.theme() == AppTheme::light ? kHighlightLightOpacity : kHighlightDarkOpacity;
            items.push_back(DrawFill{row, tokens.accent().withOpacity(opacity), kHighlightRadius});
        }
        items.insert(items.end(), std::make_move_iterator(text.begin()), std::make_move_iterator(text.end()));
        if (current)
            items.push_back(DrawFill{
                {row.x, row.y + kBarInset, kBarWidth, row.height - 2 * kBarInset}, tokens.accent(), kBarRadius});
        return row.height;
    }

    /// The chords above the syllables where they change; a word never breaks between rows.
    DrawSize chordedLine(const LyricsLine& line, const DrawFont& textFont, RgbaColor textColor, bool dimmed,
                         double innerLeft, double innerTop, double innerWidth, DrawList& items) const {
        const DrawFont chordFont{size(kChordAboveSize), Weight::bold, Design::rounded};
        const TextMetrics::Line chordLine = metrics.line(chordFont);
        const TextMetrics::Line textLine = metrics.line(textFont);
        // Every word gets this height, with or without chords, so the text of neighbouring words
        // shares one baseline.
        const double unitHeight = chordLine.height() + textLine.height();
        const RgbaColor chordColor = dimmed ? fadedBy(tokens.meterYellow(), kPastChordOpacity) : tokens.meterYellow();

        struct PlacedUnit {
            std::optional<std::string> chord;
            std::string text;
            double x; // within its word
        };
        // Words are the children given to the flow and units are placed inside their word, which
        // is why a chord change within a word cannot split it over two rows.
        const std::vector<std::vector<LyricsUnit>> words = LyricsChordedLine::words(line);
        std::vector<std::vector<PlacedUnit>> placed(words.size());
        std::vector<DrawSize> sizes;
        sizes.reserve(words.size());
        for (std::size_t w = 0; w < words.size(); ++w) {
            double x = 0;
            for (const LyricsUnit& unit : words[w]) {
                std::optional<std::string> chord;
                if (unit.chord) chord = label(*unit.chord);
                // The blank after the chord keeps it from touching the next one. A unit is as wide
                // as the wider of its two parts: with a chord of 40 over a syllable of 25, the
                // next unit starts 40 further on. A missing chord or an empty text counts as one
                // blank.
                const double chordWidth = metrics.width(chord ? *chord + " " : std::string(" "), chordFont);
                const double textWidth = metrics.width(unit.text.empty() ? std::string_view(" ") : unit.text, textFont);
                // Stores x before it advances, as the unit's own left edge. The chord is moved
                // away here, so its width has to be taken before this.
                placed[w].push_back({std::move(chord), unit.text, x});
                x += std::max(chordWidth, textWidth);
            }
            sizes.push_back({x, unitHeight});
        }
        // The flow adds no gap between words; any space between them comes from the widths of
        // their units.
        const FlowLayout flow{0, size(kChordedLineSpacing)};
        const FlowLayout::Arrangement arranged = flow.arrange(innerWidth, sizes);
        for (std::size_t w = 0; w < placed.size(); ++w) {
            const double wordLeft = innerLeft + arranged.origins[w].x;
            const double wordTop = innerTop + arranged.origins[w].y;
            for (PlacedUnit& unit : placed[w]) {
                if (unit.chord)
                    items.push_back(DrawText{{wordLeft + unit.x, wordTop + chordLine.ascent},
                                             std::move(*unit.chord),
                                             chordFont,
                                             chordColor});
                // An empty text draws nothing but has kept the width of a blank, so a chord
                // without a syllable still has its place.
                if (!unit.text.empty())
                    items.push_back(DrawText{{wordLeft + unit.x, wordTop + chordLine.height() + textLine.ascent},
                                             std::move(unit.text),
                                             textFont,
                                             textColor});
            }
        }
        return arranged.size;
    }
};

} // namespace

LyricsReaderLayout LyricsReaderLayout::make(const LyricsReaderContent& content, double width,
                                            const DesignTokens& tokens, TextMetrics& metrics) {
    LyricsReaderLayout layout;
    layout.width_ = width;
    // Set before the builder is created, which keeps a reference to it and asks it which lines are
    // past or current.
    layout.state_ = LyricsReaderState::make(content.text, content.elapsedSeconds, content.durationSeconds,
                                            content.autoScroll, content.markers, content.timeSource);
    // An unusable size falls back to the struct's default of 56, so that no measure below becomes
    // zero or not a number.
    const bool usable = std::isfinite(content.fontSize) && content.fontSize > 0;
    const double f = usable ? content.fontSize : LyricsReaderContent{}.fontSize;
    layout.fontSize_ = f;
    // Half the font size, but at least 16: size 56 gives 28, while size 24 would give 12 and gets
    // 16.
    const double side = std::max(kSidePadding * f, kMinimumSidePadding);
    const RowBuilder builder{content, layout.state_, tokens, metrics, f, side, atLeast(width - 2 * side, 0)};

    layout.rows_.reserve(layout.state_.lines.size());
    double y = kTopPadding * f;
    for (const LyricsLine& line : layout.state_.lines) {
        // A line that shows nothing still gets a row, with height 0 at the current y and no items.
        // Rows thus match the state's lines one for one and their tops never decrease.
        Row row{line.id, y, 0, false, {}};
        if (const std::optional<double> height = builder.build(line, y, row.items)) {
            row.height = *height;
            row.shown = true;
            y += *height + kRowSpacing * f;
        }
        layout.rows_.push_back(std::move(row));
    }
    // The extra room below the last row, 336 at size 56, lets the last lines scroll up from the
    // bottom edge.
    layout.contentHeight_ = y + kBottomSpace * f;
    return layout;
}

// Gives none when following is off or when the line to scroll to has no shown row, such as a chord
// line while chords are hidden.
std::optional<double> LyricsReaderLayout::scrollOffset(double visibleHeight) const {
    if (!state_.autoScroll) return std::nullopt;
    const auto row = std::find_if(rows_.begin(), rows_.end(), [&](const Row& candidate) {
        return candidate.shown && candidate.lineID == state_.scrollIndex;
    });
    if (row == rows_.end()) return std::nullopt;
    // Puts the point at the fraction readingPosition of the row's height at the same fraction of
    // the visible height. Were it 0.5, a row at 1000 with height 100 in a view of 600 would give
    // 1000 + 50 - 300 = 750.
    const double offset = row->top + readingPosition * row->height - readingPosition * visibleHeight;
    // The inner max covers content shorter than the view: the upper bound would otherwise fall
    // below 0, which std::clamp does not allow.
    return std::clamp(offset, 0.0, std::max(contentHeight_ - visibleHeight, 0.0));
}

// Two binary searches, valid because both the tops and the bottoms of the rows ascend. A row
// ending exactly at `top` is included and one starting exactly at `bottom` is not. The span may
// contain rows that are not shown, and it points into rows_, so it is valid only as long as this
// layout's rows are.
std::span<const LyricsReaderLayout::Row> LyricsReaderLayout::rowsBetween(double top, double bottom) const {
    const auto first =
        std::partition_point(rows_.begin(), rows_.end(), [&](const Row& row) { return row.top + row.height < top; });
    const auto last = std::partition_point(first, rows_.end(), [&](const Row& row) { return row.top < bottom; });
    return {first, last};
}

} // namespace cadenzio
