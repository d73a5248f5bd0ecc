// The geometry, texts and colours of the simple song timeline, without Qt: the
// playhead's progress through the song, the ruler's five time labels, the colour
// of each kind of track, and the bars of a lane's overview waveform. The whole
// width always shows the whole song; there is no zoom and no scrolling in time.
#pragma once

#include "core/model/TrackKind.hpp"
#include "ui/drawing/DrawFont.hpp"
#include "ui/geometry/ViewGeometry.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <string>
#include <vector>

namespace cadenzio::SessionTimelineLayout {

inline constexpr double cornerRadius = 10;
inline constexpr double rulerHeight = 28;
inline constexpr double tickWidth = 1;
inline constexpr double tickHeight = 8;
inline constexpr double tickOpacity = 0.35;
inline constexpr double tickLabelSpacing = 2;
inline constexpr double playheadWidth = 2;
inline constexpr double listPadding = 8;
inline constexpr double rowSpacing = 6;
inline constexpr double rowHorizontalPadding = 10;
inline constexpr double rowVerticalPadding = 4;
inline constexpr double rowCornerRadius = 8;
inline constexpr double rowColumnSpacing = 8;
inline constexpr double selectedRowOpacity = 0.12;
inline constexpr double nameColumnWidth = 120;
inline constexpr double nameColumnSpacing = 4;
inline constexpr double laneHeight = 44;
inline constexpr double laneCornerRadius = 6;
inline constexpr double laneFillOpacity = 0.25;
inline constexpr double barOpacity = 0.85;
inline constexpr double barHeightFraction = 0.8;
inline constexpr std::size_t standbyPeakCount = 512;

inline constexpr DrawFont nameFont{10, DrawFont::Weight::semibold, DrawFont::Design::standard};
inline constexpr DrawFont kindFont{10, DrawFont::Weight::regular, DrawFont::Design::standard};
inline constexpr DrawFont labelFont{10, DrawFont::Weight::regular, DrawFont::Design::monospaced};

/// The playhead's colour in the ruler and the lanes, the same in both themes.
inline constexpr RgbaColor playheadOrange{1.0, 0.584, 0.0};

/// The playhead's place in the song, 0 ... 1; 0 without a positive duration or for a time that is no number.
double progress(double playheadSeconds, double durationSeconds);

/// "m:ss" of the whole seconds, the fraction dropped; minutes are not folded into
/// hours (3600 s reads 60:00). A time that is not a finite number reads 0:00.
std::string formatTime(double seconds);

struct RulerLabel {
    std::string text;
    /// The centre of the label's tick and text; the first at the left edge, the last at the right.
    double centreX = 0;
    friend bool operator==(const RulerLabel&, const RulerLabel&) = default;
};

/// The five labels at 0, ¼, ½, ¾ and the whole of the song.
std::vector<RulerLabel> rulerLabels(double durationSeconds, double width);

/// The playhead: 2 pt wide and the full height, centred on the progress.
ViewRect playheadRect(double progress, ViewSize size);

/// The accent for audio, fixed purple for MIDI, yellow for timecode, pink for video, teal for a click.
RgbaColor kindColor(TrackKind kind, const DesignTokens& tokens);

/// Gentle waves between 0.2 and 0.5 for a lane without an overview of its own.
std::vector<float> standbyPeaks();

/// One bar per peak, centred vertically and 0.8 of the height at a peak of 1,
/// the first at the left edge and the last starting at the right edge. Peaks
/// that are not finite numbers draw no bar.
std::vector<ViewRect> waveformBars(const std::vector<float>& peaks, ViewSize lane);

} // namespace cadenzio::SessionTimelineLayout
