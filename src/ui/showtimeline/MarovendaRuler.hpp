// What the show timeline's ruler shows, without Qt: nine time labels spread over
// the whole timeline, the bar numbers of the song's click grid (only where a
// number stands at least 36 pt right of the one before), one flag per marker and
// the two trim tabs; the markers as its mouse layer hit-tests them; the numbers
// that mouse layer measures against; and the height of the ruler row, which
// grows for the bar numbers whenever the song's click track has settings.
#pragma once

#include "core/model/ClickSettings.hpp"
#include "core/model/Song.hpp"
#include "ui/drawing/DrawFont.hpp"
#include "ui/geometry/ViewGeometry.hpp"
#include "ui/lanes/RulerMarker.hpp"
#include "ui/lanes/RulerScrubGeometry.hpp"
#include "ui/showtimeline/MarovendaTimelineTimes.hpp"
#include "ui/theme/RgbaColor.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace cadenzio::MarovendaRuler {

inline constexpr double clickRowHeight = 40;
inline constexpr double plainRowHeight = 32;

inline constexpr int timeLabelCount = 9;
inline constexpr double tickWidth = 1;
inline constexpr double tickHeight = 10;
inline constexpr double tickOpacity = 0.25;
inline constexpr DrawFont timeLabelFont{9, DrawFont::Weight::regular, DrawFont::Design::monospaced};

inline constexpr DrawFont barNumberFont{8, DrawFont::Weight::semibold, DrawFont::Design::monospaced};
inline constexpr double barNumberMinimumSpacing = 36;
/// A bar number's top-left corner stands this far right of its bar and this far above the bottom.
inline constexpr double barNumberInset = 2;
inline constexpr double barNumberRise = 11;

inline constexpr double markerLineWidth = 2;
inline constexpr DrawFont flagFont{9, DrawFont::Weight::bold, DrawFont::Design::standard};
inline constexpr double flagHorizontalPadding = 3;
inline constexpr double flagCornerRadius = 3;
inline constexpr double flagTop = 1;
/// A flag starts 2 pt right of its line, but never further right than 70 pt before the end.
inline constexpr double flagInset = 2;
inline constexpr double flagRightReserve = 70;
inline constexpr double labelWidthPerCharacter = 5.5;
inline constexpr double labelWidthPadding = 8;
inline constexpr double labelWidthLimit = 90;

inline constexpr double trimTabWidth = 8;
inline constexpr double trimTabHeight = 12;
inline constexpr double trimTabCornerRadius = 3;

/// The settings of the song's first click track; none without one, or when
/// that track has none (a later click track is not consulted).
std::optional<ClickSettings> clickSettingsForRuler(const Song& song);
/// 40 pt with click settings for the ruler, else 32 pt.
double rowHeight(const Song& song);

/// "m:ss" of the whole seconds.
std::string formatTime(double seconds);

struct TimeLabel {
    std::string text;
    /// The centre of the tick and the text.
    double centreX = 0;
    friend bool operator==(const TimeLabel&, const TimeLabel&) = default;
};
/// Label i of 0 ... 8 reads D × i / 8 and is centred at W × i / 8.
std::vector<TimeLabel> timeLabels(double durationSeconds, double width);

struct BarNumber {
    std::int64_t bar = 1;
    /// The x of the bar's first beat.
    double x = 0;
    friend bool operator==(const BarNumber&, const BarNumber&) = default;
};
/// The bars whose numbers are shown, in time order: the first beats of the bars,
/// each at least 36 pt right of the last one shown.
std::vector<BarNumber> barNumbers(const ClickSettings& settings, const std::vector<SongMarker>& markers,
                                  double durationSeconds, double width);

/// The time a marker is drawn and hit-tested at: its preview during a drag.
double markerSeconds(const SongMarker& marker, const std::unordered_map<Uuid, double>& previewTimes);

struct MarkerFlag {
    Uuid markerID;
    /// The marker line's centre.
    double lineX = 0;
    RgbaColor color;
    /// "♩→ " for a ramped click change, "♩ " for another click change, then the display name.
    std::string text;
    /// The flag's left edge.
    double flagX = 0;
    friend bool operator==(const MarkerFlag&, const MarkerFlag&) = default;
};
/// One flag per marker, in the song's order.
std::vector<MarkerFlag> markerFlags(const std::vector<SongMarker>& markers,
                                    const std::unordered_map<Uuid, double>& previewTimes, double durationSeconds,
                                    double width);

/// The width of a marker's label hit area: 5.5 pt per character of its display
/// name (two more for a click change) and 8 pt, at most 90 pt.
double labelWidth(const SongMarker& marker);
/// The display name, then " – " and the detail when there is one.
std::string tip(const SongMarker& marker);
/// The markers as the ruler's mouse layer takes them, in the song's order.
std::vector<RulerMarker> rulerMarkers(const std::vector<SongMarker>& markers,
                                      const std::unordered_map<Uuid, double>& previewTimes);

struct TrimTabs {
    /// Green, pointing right; its left edge at the trim start.
    ViewRect start;
    /// Yellow, pointing left; its right edge at the trim end.
    ViewRect end;
    friend bool operator==(const TrimTabs&, const TrimTabs&) = default;
};
TrimTabs trimTabs(const MarovendaTimelineTimes& times, ViewSize ruler);

/// What the ruler's mouse layer measures against: scrubs and trims within the displayed trim.
RulerScrubGeometry scrubGeometry(const MarovendaTimelineTimes& times, ViewSize ruler, double playheadSeconds);

} // namespace cadenzio::MarovendaRuler
