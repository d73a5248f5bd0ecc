// The lyrics reader laid out for a width: one row per parsed line, stacked from
// the top, each with what it draws. Headings stand in capitals in the accent
// colour, lyric lines large (with their chords above the syllables they belong
// to, whole words wrapping together), chord-only lines as rows of chords. While
// following playback the current lyric line is highlighted and the lines passed
// are dimmed, and the scroll offset puts the line at the playback position 28 %
// down from the top. Worked out afresh from the inputs; measures come from the
// font size.
#pragma once

#include "core/lyrics/LyricsReaderState.hpp"
#include "ui/drawing/DrawItem.hpp"
#include "ui/drawing/TextMetrics.hpp"
#include "ui/lyrics/LyricsReaderContent.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace cadenzio {

class LyricsReaderLayout {
public:
    /// How far down the visible area the line at the playback position stands.
    static constexpr double readingPosition = 0.28;

    struct Row {
        std::int64_t lineID = 0;
        /// From the top of the content.
        double top = 0;
        double height = 0;
        /// False for a row that shows nothing (a chord-only line while chords are
        /// hidden): it takes no place and cannot be scrolled to.
        bool shown = true;
        /// In content coordinates (the content's top-left corner is 0, 0).
        DrawList items;
    };

    static LyricsReaderLayout make(const LyricsReaderContent& content, double width, const DesignTokens& tokens,
                                   TextMetrics& metrics);

    const LyricsReaderState& state() const { return state_; }
    const std::vector<Row>& rows() const { return rows_; }
    /// The rows, the spacing and padding, and a space of six font sizes below the
    /// last row so that the last lines can still reach the reading position.
    double contentHeight() const { return contentHeight_; }
    double width() const { return width_; }
    /// The lyric font size laid out: the one given, or the usual 56 pt when that is
    /// not a positive number.
    double fontSize() const { return fontSize_; }

    /// The offset that puts the row of the playback position at the reading
    /// position of a visible area that high, within the scrollable range; none
    /// while not following playback or when no row has that position.
    std::optional<double> scrollOffset(double visibleHeight) const;

    /// The rows that reach into the band from `top` to `bottom`.
    std::span<const Row> rowsBetween(double top, double bottom) const;

private:
    LyricsReaderState state_;
    std::vector<Row> rows_;
    double contentHeight_ = 0;
    double width_ = 0;
    double fontSize_ = 0;
};

} // namespace cadenzio
