// The sizes of the problem report form, in points (logical pixels): its fixed
// size, the insets and spacings of its columns, the text sizes of its styles
// and the look of the description editor.
#pragma once

namespace cadenzio::ProblemReportFormMetrics {

inline constexpr int width = 480;
inline constexpr int height = 560;
inline constexpr int inset = 20;
/// Between the title and the column below it.
inline constexpr int titleSpacing = 14;
/// Between the elements of the form and of the thank-you line.
inline constexpr int columnSpacing = 12;
/// Between the lines of the facts block.
inline constexpr int factsSpacing = 3;

inline constexpr int editorMinimumHeight = 120;
inline constexpr int editorCornerRadius = 6;
inline constexpr double editorBorderOpacity = 0.3;

/// Text sizes of the styles the form uses.
inline constexpr int titleSize = 15;
inline constexpr int subheadlineSize = 11;
inline constexpr int bodySize = 13;
inline constexpr int calloutSize = 12;
inline constexpr int captionSize = 10;

} // namespace cadenzio::ProblemReportFormMetrics
