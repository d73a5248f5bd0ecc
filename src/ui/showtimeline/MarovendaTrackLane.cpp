/*
 * Decides which content a track's lane draws and works out the rectangles and labels placed on it,
 * in lane points. Times become x positions by their share of the timeline's duration, so regions,
 * video strips and audition bands line up at the same scale. The badges are built by one label
 * helper at a given corner, and those at the right are then shifted as a whole. Theme colours are
 * filled in last, as they do not affect the layout.
 */
#include "ui/showtimeline/MarovendaTrackLane.hpp"

#include "core/localization/Localization.hpp"
#include "ui/drawing/TextBlock.hpp"
#include "ui/showtimeline/ClipOffsetDrag.hpp"
#include "ui/showtimeline/MarovendaTrackHeader.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio::MarovendaTrackLane {

namespace {

constexpr DrawFont issueFont{10, DrawFont::Weight::medium, DrawFont::Design::standard};
constexpr DrawFont badgeFont{10, DrawFont::Weight::semibold, DrawFont::Design::monospaced};
constexpr double issueSymbolSize = 10;
constexpr double badgeSymbolSize = 9;

/// A label of an optional symbol and a text side by side (4 pt apart), padded,
/// its top-left corner at `origin`.
LaneLabel label(ViewPoint origin, double symbolSize, const std::string& text, const DrawFont& font,
                double horizontalPadding, double verticalPadding, TextMetrics& metrics) {
    const TextMetrics::Line line = metrics.line(font);
    const double textWidth = metrics.width(text, font);
    // A symbol size of 0 means no symbol, and then the gap of 4 goes too.
    const double symbolWidth = symbolSize > 0 ? symbolSize + 4 : 0;
    const double contentHeight = std::max(line.height(), symbolSize);
    LaneLabel result;
    result.background = {origin.x, origin.y, horizontalPadding * 2 + symbolWidth + textWidth,
                         verticalPadding * 2 + contentHeight};
    const double left = origin.x + horizontalPadding;
    const double middle = origin.y + verticalPadding + contentHeight / 2;
    if (symbolSize > 0) result.symbol = ViewRect{left, middle - symbolSize / 2, symbolSize, symbolSize};
    result.text.origin = {left + symbolWidth, middle - line.height() / 2 + line.ascent};
    result.text.text = text;
    result.text.font = font;
    return result;
}

/// Moves a label so that its right edge stands `inset` points inside `laneWidth`.
LaneLabel alignedRight(LaneLabel label, double laneWidth, double inset) {
    // Background, symbol and text must move by the same distance to stay together. In a width of
    // 200 with inset 4, a right edge at 60 gives a shift of 136 and ends at 196.
    const double dx = laneWidth - inset - label.background.maxX();
    label.background = label.background.offsetBy(dx, 0);
    if (label.symbol) label.symbol = label.symbol->offsetBy(dx, 0);
    label.text.origin.x += dx;
    return label;
}

} // namespace

MainLayer mainLayer(const TrackDefinition& track, bool hasEnvelope) {
    const bool hasMedia = MarovendaTrackHeader::hasImportedMedia(track);
    // The order of the tests matters. An envelope wins for every kind except video, so a timecode
    // or click track with media and an envelope draws its media.
    if (hasMedia && track.kind != TrackKind::video && hasEnvelope) return MainLayer::media;
    if (track.kind == TrackKind::timecodeLTC || track.kind == TrackKind::timecodeMTC) return MainLayer::timecode;
    if (track.kind == TrackKind::video) return hasMedia ? MainLayer::video : MainLayer::videoHint;
    if (!hasMedia &&
        (track.kind == TrackKind::audioMono || track.kind == TrackKind::audioStereo || track.kind == TrackKind::midi))
        return MainLayer::emptyHint;
    if (track.kind == TrackKind::click && track.click) return MainLayer::click;
    // Audio or MIDI with media but no envelope ends here, as does a click track without click
    // settings.
    return MainLayer::none;
}

ViewRect trimVisibleRect(const MarovendaTimelineTimes& times, ViewSize lane) {
    const double start = times.trimStartFraction();
    // Previewed trims may cross during a drag; the width then stops at 0 instead of turning
    // negative. A lane 600 wide with D = 60 and a trim of 15 to 45 gives x 150 and width 300.
    return {lane.width * start, 0, lane.width * std::max(0.0, times.trimEndFraction() - start), lane.height};
}

ViewRect timecodePlayedRect(const MarovendaTimelineTimes& times, ViewSize lane, double progress) {
    const ViewRect region = trimVisibleRect(times, lane);
    // Only negative progress is cut off. A value above 1, possible during a trim drag, reaches
    // past the trim's end.
    return {region.x, 0, std::max(0.0, region.width * progress), lane.height};
}

double timecodeProgress(bool songHasImportedMedia, const MarovendaTimelineTimes& times, double playheadSeconds) {
    if (songHasImportedMedia) return times.playheadProgressInTrim(playheadSeconds);
    const double fraction = playheadSeconds / std::max(times.durationSeconds, 0.001);
    // The check for no number comes first because std::clamp would pass it through. A playhead at
    // 90 s in a 60 s timeline gives 1.
    return std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0);
}

VideoStrip videoStrip(const TrackDefinition& track, std::optional<double> hostMediaDurationSeconds,
                      double durationSeconds, double width, double settlingDelta) {
    // The track's own media length wins over the host's; with neither it is 0 and the strip has no
    // width.
    const double media = track.mediaDurationSeconds.value_or(hostMediaDurationSeconds.value_or(0));
    const double duration = std::max(durationSeconds, 0.001);
    const double share = media / duration;
    // The width is limited to the lane, but the offset is not, so a strip can start left of it.
    // With width 600, duration 60, media 30, offset 5 and settling delta 2, the strip is 300 wide
    // and shifted by 30.
    return {width * (std::isnan(share) ? 0 : std::clamp(share, 0.0, 1.0)),
            width * (track.mediaOffsetSeconds - settlingDelta) / duration};
}

bool showsFrames(std::size_t frameCount, const VideoStrip& strip) { return frameCount > 0 && strip.width > 1; }

ViewRect auditionBand(double loSeconds, double hiSeconds, double durationSeconds, ViewSize lane) {
    const double pointsPerSecond = lane.width / durationSeconds;
    // The minimum width keeps a band visible when both ends coincide. The duration must be
    // positive, as it is in MarovendaTimelineTimes.
    return {loSeconds * pointsPerSecond, 0, std::max((hiSeconds - loSeconds) * pointsPerSecond, auditionEdgeWidth),
            lane.height};
}

std::vector<std::pair<MenuItem, std::string>> contextMenu(const TrackDefinition& track,
                                                          const TrackAutomationDisplayState& display) {
    std::vector<std::pair<MenuItem, std::string>> items;
    // Offered for a MIDI track even without events, whereas showsEditMIDI in the track header also
    // asks for media.
    if (track.kind == TrackKind::midi) items.emplace_back(MenuItem::editMIDI, L("Edit MIDI\u2026"));
    if (ClipOffsetDrag::offersReset(track, display))
        items.emplace_back(MenuItem::resetFilePosition, L("Reset the position of the file"));
    return items;
}

bool showsCaption(MainLayer layer) { return layer == MainLayer::media || layer == MainLayer::video; }

// The fixed limit takes over at about 509 pt: a lane of 400 allows 220, one of 600 allows 280.
double captionMaxWidth(double laneWidth) { return std::min(0.55 * laneWidth, 280.0); }

LaneLabel issueBadge(const std::string& issue, const DesignTokens& tokens, TextMetrics& metrics) {
    LaneLabel badge = label({cornerLeading, cornerTop}, issueSymbolSize, issue, issueFont, 8, 4, metrics);
    badge.backgroundColor = tokens.danger().fadedTo(0.92);
    badge.cornerRadius = 5;
    badge.symbolName = "exclamationmark.triangle.fill";
    badge.foreground = tokens.textOnDanger();
    badge.text.color = badge.foreground;
    return badge;
}

std::string issueHelp(const std::string& issue) { return issue + L(" \u2013 not played."); }

LaneLabel offsetBadge(double offsetSeconds, double laneWidth, double shownEndX, const DesignTokens& tokens,
                      TextMetrics& metrics) {
    constexpr double inset = 4, padding = 6;
    // The badge follows the shown end of the clip but stays in the lane when that end lies outside
    // it.
    const double right = std::clamp(shownEndX, 0.0, laneWidth);
    // Room left for the text after both insets, both paddings, the symbol and its gap. A right
    // edge at 100 leaves 100 - 8 - 12 - 13 = 67, and a text that fills it puts the badge from 4 to
    // 96. At 20 the room is negative and is passed on as 0.
    const double room = right - 2 * inset - 2 * padding - (badgeSymbolSize + 4);
    const std::string text =
        TextBlock::elided(ClipOffsetDrag::badgeText(offsetSeconds), badgeFont, std::max(room, 0.0), metrics);
    // Laid out at x 0 first, because the shift to the right needs the width of the shortened text.
    LaneLabel badge =
        alignedRight(label({0, inset}, badgeSymbolSize, text, badgeFont, padding, 3, metrics), right, inset);
    badge.backgroundColor = tokens.surfaceElevated().fadedTo(0.92);
    badge.cornerRadius = 4;
    badge.symbolName = "arrow.right.to.line";
    badge.foreground = tokens.textPrimary();
    badge.text.color = badge.foreground;
    return badge;
}

std::string offsetBadgeHelp(const LaneLabel& badge, double offsetSeconds) {
    const std::string whole = ClipOffsetDrag::badgeText(offsetSeconds);
    // Differing texts mean the badge was shortened, so the help then starts with the whole offset.
    if (badge.text.text == whole) return ClipOffsetDrag::badgeHelp();
    return whole + "\n" + ClipOffsetDrag::badgeHelp();
}

LaneLabel dragLabel(const std::string& text, double laneWidth, const DesignTokens& tokens, TextMetrics& metrics) {
    // Size 0 leaves out the symbol. The text is not shortened here, so a long one can reach past
    // the lane's left edge.
    LaneLabel badge = alignedRight(label({0, 4}, 0, text, badgeFont, 6, 3, metrics), laneWidth, 4);
    badge.backgroundColor = tokens.surfaceElevated().fadedTo(0.92);
    badge.cornerRadius = 4;
    badge.foreground = tokens.textPrimary();
    badge.text.color = badge.foreground;
    return badge;
}

RgbaColor hintBorder(bool isTargeted, const DesignTokens& tokens) {
    // A hovering file overrides the theme's border with the accent.
    if (isTargeted) return tokens.accent();
    return tokens.theme() == AppTheme::light ? RgbaColor{0, 0, 0, 0.24} : RgbaColor{1, 1, 1, 0.22};
}

RgbaColor hintText(const DesignTokens& tokens) { return tokens.textSecondary(); }

std::string placeholderText() { return L("Loading frames\u2026"); }

} // namespace cadenzio::MarovendaTrackLane
