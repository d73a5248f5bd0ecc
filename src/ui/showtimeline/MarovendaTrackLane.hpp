// How the lane of one track of the show timeline is composed, without Qt: which
// main layer its track shows (waveform or MIDI activity, timecode strip, film
// strip, the hint of an empty lane, the click grid, or only the shade), the
// masks that hide the trimmed-away parts, where a video's strip and the audition
// loop stand, what its context menu offers, and the small labels laid over it
// (issue badge, offset badge, the click drag's label). Time t lies at
// x = t / D × W, as on the ruler.
#pragma once

#include "core/automation/TrackAutomationDisplayState.hpp"
#include "core/model/TrackDefinition.hpp"
#include "ui/drawing/DrawFont.hpp"
#include "ui/drawing/DrawItem.hpp"
#include "ui/drawing/TextMetrics.hpp"
#include "ui/geometry/ViewGeometry.hpp"
#include "ui/showtimeline/MarovendaTimelineTimes.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cadenzio::MarovendaTrackLane {

/// The lane's main layer, by the first rule that holds.
enum class MainLayer {
    media,     ///< waveform or MIDI activity: media and a non-empty envelope, not a video
    timecode,  ///< an LTC or MTC track
    video,     ///< a video with media: its film strip, or the placeholder while frames load
    videoHint, ///< a video without media: the hint, without a tap action
    emptyHint, ///< audio or MIDI without media: the hint, with its own tap action
    click,     ///< a click track with settings
    none,      ///< only the shade
};
MainLayer mainLayer(const TrackDefinition& track, bool hasEnvelope);

/// Where the media of the displayed trim region shows: everything else is hidden.
ViewRect trimVisibleRect(const MarovendaTimelineTimes& times, ViewSize lane);
/// The undimmed part of a timecode lane: `progress` of the trim region from its start.
ViewRect timecodePlayedRect(const MarovendaTimelineTimes& times, ViewSize lane, double progress);
/// How far the timecode has played: through the trim with imported media, else through the timeline.
double timecodeProgress(bool songHasImportedMedia, const MarovendaTimelineTimes& times, double playheadSeconds);

/// A video's film strip: as wide as its media's share of the timeline, at its
/// offset (less the delta of a settling drag).
struct VideoStrip {
    double width = 0;
    double x = 0;
    friend bool operator==(const VideoStrip&, const VideoStrip&) = default;
};
/// The track's own media duration, else the host's, else 0.
VideoStrip videoStrip(const TrackDefinition& track, std::optional<double> hostMediaDurationSeconds,
                      double durationSeconds, double width, double settlingDelta);
/// Frames are drawn only when there are some and the strip is wider than 1 pt.
bool showsFrames(std::size_t frameCount, const VideoStrip& strip);

/// The audition loop's band on a click lane: at least 2 pt wide.
ViewRect auditionBand(double loSeconds, double hiSeconds, double durationSeconds, ViewSize lane);
inline constexpr double auditionFillOpacity = 0.32;
inline constexpr double auditionTopHeight = 4;
inline constexpr double auditionEdgeWidth = 2;

enum class MenuItem { editMIDI, resetFilePosition };
/// "Edit MIDI…" for a MIDI track, "Reset the position of the file" for a moved clip that can be dragged.
std::vector<std::pair<MenuItem, std::string>> contextMenu(const TrackDefinition& track,
                                                          const TrackAutomationDisplayState& display);

/// Whether the media caption is laid over the lane: on media lanes and on videos
/// with media (also while their frames load).
bool showsCaption(MainLayer layer);
/// The caption's widest: 0.55 of the lane, at most 280 pt.
double captionMaxWidth(double laneWidth);
/// The caption, the issue badge and the timecode and tempo chips sit this far from the top-left corner.
inline constexpr double cornerLeading = 6;
inline constexpr double cornerTop = 5;

/// A small label laid over the lane: its background, an optional symbol and its text.
struct LaneLabel {
    ViewRect background;
    RgbaColor backgroundColor;
    double cornerRadius = 0;
    std::optional<ViewRect> symbol;
    std::string symbolName;
    RgbaColor foreground;
    DrawText text;
    friend bool operator==(const LaneLabel&, const LaneLabel&) = default;
};

/// The issue badge in the top-left corner: a warning symbol and the text on the danger colour.
LaneLabel issueBadge(const std::string& issue, const DesignTokens& tokens, TextMetrics& metrics);
/// The badge's help: the issue followed by " – not played.".
std::string issueHelp(const std::string& issue);
/// The offset badge in the top-right corner of a lane `laneWidth` wide, moved in
/// to the left of `shownEndX` (where the displayed trim ends, after which the
/// timeline shades the lane); a text too long for the room ends in "…".
LaneLabel offsetBadge(double offsetSeconds, double laneWidth, double shownEndX, const DesignTokens& tokens,
                      TextMetrics& metrics);
/// The badge's help: the whole offset text when the badge cuts it, then the hint to drag.
std::string offsetBadgeHelp(const LaneLabel& badge, double offsetSeconds);
/// The click drag's label in the top-right corner.
LaneLabel dragLabel(const std::string& label, double laneWidth, const DesignTokens& tokens, TextMetrics& metrics);

/// The dashed frame of an empty lane's hint, 6 pt inside the lane, and its text's colour.
inline constexpr double hintInset = 6;
inline constexpr double hintCornerRadius = 6;
inline constexpr double hintDash = 6;
inline constexpr double hintGap = 4;
inline constexpr DrawFont hintFont{10, DrawFont::Weight::regular, DrawFont::Design::standard};
RgbaColor hintBorder(bool isTargeted, const DesignTokens& tokens);
RgbaColor hintText(const DesignTokens& tokens);

/// The outline of a lane a dragged file hovers over.
inline constexpr double dropOutlineWidth = 2;
inline constexpr double dropOutlineCornerRadius = 4;

/// The pin of a click track's aligned beat.
inline constexpr double pinSize = 9;
inline constexpr double pinRise = 13;

/// The film strip's placeholder while its frames load.
inline constexpr double placeholderCornerRadius = 4;
inline constexpr double placeholderFillOpacity = 0.08;
inline constexpr DrawFont placeholderFont{10, DrawFont::Weight::medium, DrawFont::Design::standard};
std::string placeholderText();

} // namespace cadenzio::MarovendaTrackLane
