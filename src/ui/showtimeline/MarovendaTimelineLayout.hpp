// The frame of the show timeline, without Qt: the 360 pt header column beside
// lanes as wide as the rest, 64 pt rows with 1 pt separators, the ruler header's
// add-track and import buttons, the placeholder row of a song without tracks,
// the selected row's tint, the theme's separator and border colours, and the
// trim shading and playhead drawn over the whole lane area.
#pragma once

#include "core/model/Song.hpp"
#include "core/model/TrackKind.hpp"
#include "ui/geometry/ViewGeometry.hpp"
#include "ui/lanes/TimelineScrubEvent.hpp"
#include "ui/lanes/TimelineTrimMarkersOverlay.hpp"
#include "ui/showtimeline/MarovendaTimelineTimes.hpp"
#include "ui/theme/DesignTokens.hpp"
#include "ui/timeline/TimelinePlayheadOverlay.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio::MarovendaTimelineLayout {

inline constexpr double headerWidth = 360;
inline constexpr double rowHeight = 64;
inline constexpr double separatorHeight = 1;
inline constexpr double cornerRadius = 8;
inline constexpr double borderWidth = 1;
/// Below the last row, so that it can be scrolled up from the bottom edge.
inline constexpr double listBottomPadding = 80;
inline constexpr double rulerHeaderOpacity = 0.85;
inline constexpr double rulerOpacity = 0.6;

inline constexpr ViewSize headerButtonSize{38, 32};
inline constexpr double addSymbolSize = 17;
inline constexpr double importSymbolSize = 19;
inline constexpr double disabledButtonOpacity = 0.3;
inline constexpr double emptyTextPadding = 16;

/// Black at 0.10 in the light theme, white at 0.12 in the dark one.
RgbaColor separatorColor(const DesignTokens& tokens);
/// Black at 0.14 in the light theme, white at 0.12 in the dark one.
RgbaColor borderColor(const DesignTokens& tokens);
/// The placeholder row's box: black at 0.07 (light) or 0.15 (dark).
RgbaColor emptyWorkspaceFill(const DesignTokens& tokens);
/// The accent at 0.14 (light) or 0.08 (dark).
RgbaColor selectedRowTint(const DesignTokens& tokens);

/// The placeholder row's text: the host's message unchanged, else the hint to
/// add a track while tracks may be added, else a single blank.
std::string emptyWorkspaceText(const std::optional<std::string>& message, bool canAddTrack);

struct HeaderButton {
    std::string symbol;
    bool enabled = false;
    double opacity = 1;
    std::string help;
    std::string accessibilityLabel;
    friend bool operator==(const HeaderButton&, const HeaderButton&) = default;
};
/// One button per kind in declaration order, enabled while tracks may be added
/// and the song takes the kind; a disabled one says " – already in this song".
std::vector<HeaderButton> addTrackButtons(const Song& song, bool canAddTrack);
/// "Import multitrack", disabled while no tracks may be added.
HeaderButton importButton(bool canAddTrack);

/// The lanes' width in a view this wide: what the header column leaves.
inline double laneWidth(double viewWidth) { return std::max(0.0, viewWidth - headerWidth); }

/// The trim shading over the lane area; none without a width or without imported media.
std::optional<TimelineTrimMarkersOverlay> trimOverlay(const Song& song, const MarovendaTimelineTimes& times,
                                                      ViewSize laneArea);
/// The playhead line over the lane area; it never takes the mouse here. With
/// imported media it scrubs within the displayed trim, without it anywhere.
TimelinePlayheadOverlay playheadOverlay(const Song& song, const MarovendaTimelineTimes& times, ViewSize laneArea,
                                        double playheadSeconds, std::function<void(const TimelineScrubEvent&)> onScrub);

} // namespace cadenzio::MarovendaTimelineLayout
