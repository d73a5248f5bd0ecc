/*
 * Lays out the waveform area of a lane row: waveform, trim handles, playheads, stop mark and
 * labels, joined by the fade and crossfade pieces from fades_. neighbours() gathers the pieces
 * that the file name must keep clear of, and the name is then fitted into the room they leave.
 * drawList() builds those neighbours once, uses them both to place the name and to draw, and
 * returns everything as one ordered list. Positions come from the area's times, and text is
 * measured with metrics_ before it is placed.
 */
#include "ui/lanes/OrvoLanePreviewLayout.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/localization/Localization.hpp"
#include "core/text/Format.hpp"
#include "ui/lanes/LaneLabelRoom.hpp"
#include "ui/lanes/LaneLabels.hpp"
#include "ui/showtimeline/MarovendaTrackLane.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {

namespace {

constexpr DrawFont monospaced(DrawFont::Weight weight = DrawFont::Weight::regular) {
    return {10, weight, DrawFont::Design::monospaced};
}

constexpr double fileNameTop = 3;

/// The whole units of a time, at least 0; 0 for a time that is not a number.
std::int64_t wholeUnits(double value) { return std::max<std::int64_t>(saturatedInt64(std::floor(value)), 0); }

} // namespace

// fades_ is built from the parameters and not from the members beside it, so both work from the
// same row, previews and size whatever the order of the members.
OrvoLanePreviewLayout::OrvoLanePreviewLayout(const OrvoLaneRowInputs& row, const OrvoLanePreviews& previews,
                                             std::optional<OrvoFadeEdit> fadeEditor, DrawSize size,
                                             const DesignTokens& tokens, TextMetrics& metrics)
    : row_(row), previews_(previews), tokens_(tokens), metrics_(metrics),
      fades_(row, previews, fadeEditor, size, tokens, metrics) {}

// No traced points means an empty path, not a path holding one empty outline.
LanePath OrvoLanePreviewLayout::envelope(const LaneEnvelope& values, DrawSize size) {
    LanePolyline outline;
    outline.closed = true;
    traceEnvelope(values.values(), size, [&](double x, double y) { outline.points.push_back({x, y}); });
    if (outline.points.empty()) return {};
    return {std::move(outline)};
}

// Cuts to whole seconds instead of rounding: 125.9 becomes 125 and reads 2:05.
std::string OrvoLanePreviewLayout::timeText(double seconds) {
    const std::int64_t whole = wholeUnits(seconds);
    return format("%d:%02d", {whole / 60, whole % 60});
}

// All fields are split from one whole count of tenths, so they cannot disagree through rounding.
// 83.46 seconds gives 834 tenths: 834 / 600 = 1 minute, 83 % 60 = 23 seconds and 4 tenths, read as
// 1:23.4.
std::string OrvoLanePreviewLayout::tenthsText(double seconds) {
    const std::int64_t tenths = wholeUnits(seconds * 10);
    std::string text = format("%d:%02d.%d", {tenths / 600, (tenths / 10) % 60, tenths % 10});
    if (Loc::language() == AppLanguage::czech) std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

OrvoLanePreviewLayout::Waveform OrvoLanePreviewLayout::waveform() const {
    const auto fill = [&](const LaneEnvelope& values, double opacity) -> std::optional<LaneEnvelopeFill> {
        // A single value has no extent to draw along, so peaks and rms each drop out separately
        // when they hold fewer than two.
        if (values.size() <= 1) return std::nullopt;
        return LaneEnvelopeFill{values, area().size, tokens_.accent().fadedTo(opacity)};
    };
    return {fill(row_.lane.peaks, peaksOpacity), fill(row_.lane.rms, rmsOpacity)};
}

TimelineTrimMarkersOverlay OrvoLanePreviewLayout::trimMarkers() const {
    const OrvoLaneArea& area = this->area();
    return {area.width(), area.height(), area.times.duration, area.times.trimStart, area.times.trimEnd};
}

// These stand on the bottom edge, whereas the fade handles start at the top. Each extends inwards
// from its trim edge, so both lie within the kept part of the song.
OrvoLanePreviewLayout::TrimHandles OrvoLanePreviewLayout::trimHandles() const {
    const OrvoLaneArea& area = this->area();
    const double top = area.height() - handleHeight;
    return {
        LaneFill{{area.x(area.times.trimStart), top, handleWidth, handleHeight},
                 tokens_.meterGreen(),
                 3,
                 RoundedCorners::right},
        LaneFill{{area.x(area.times.trimEnd) - handleWidth, top, handleWidth, handleHeight},
                 tokens_.meterYellow(),
                 3,
                 RoundedCorners::left},
    };
}

// Shifted left by half its width, so the middle of the line marks the time.
LaneFill OrvoLanePreviewLayout::playheadLine(double seconds, double opacity) const {
    const OrvoLaneArea& area = this->area();
    return {{area.x(seconds) - playheadWidth / 2, 0, playheadWidth, area.height()},
            tokens_.playhead().fadedTo(opacity)};
}

// Does not depend on the row being current, so a row can show this line, the main playhead, both
// or neither.
std::optional<LaneFill> OrvoLanePreviewLayout::outgoingPlayhead() const {
    if (!row_.outgoingSeconds) return std::nullopt;
    return playheadLine(*row_.outgoingSeconds, outgoingPlayheadOpacity);
}

std::optional<LaneFill> OrvoLanePreviewLayout::playhead() const {
    if (!row_.isCurrent) return std::nullopt;
    return playheadLine(row_.playheadSeconds, 1);
}

std::optional<OrvoLanePreviewLayout::StopAfterMark> OrvoLanePreviewLayout::stopAfterMark() const {
    if (!row_.lane.stopsAfter) return std::nullopt;
    const OrvoLaneArea& area = this->area();
    // Clamped so that a trim end beyond the duration keeps the mark at the area's right edge. With
    // a width and end of 600, the line starts at 596 and the badge at 572 with fade handles, or at
    // 582 without.
    const double end = area.width() * std::min(area.times.trimEnd / area.times.duration, 1.0);
    // The badge keeps clear of the fade-out handle when there is one.
    const double badgeX = std::max(end - (row_.hasFadeCallback() ? 28 : 18), 0.0);
    const double badgeY = 2;
    // Half the difference of the two sides centres the square in the badge.
    const double inset = (stopBadgeSide - stopSquareSide) / 2;
    return StopAfterMark{
        LaneFill{{std::max(end - 4, 0.0), 0, stopLineWidth, area.height()}, tokens_.danger()},
        LaneFill{{badgeX, badgeY, stopBadgeSide, stopBadgeSide}, tokens_.danger(), 3},
        LaneFill{{badgeX + inset, badgeY + inset, stopSquareSide, stopSquareSide}, tokens_.textOnDanger(), 1},
    };
}

// Lists only what the file name must not cover. Zone bands, curves and playheads are left out, so
// the name may lie over them; a new label or handle that it should avoid has to be added here.
std::vector<DrawRect> OrvoLanePreviewLayout::Neighbours::boxes() const {
    std::vector<DrawRect> boxes{trimHandles.start.rect, trimHandles.end.rect, trimStartLabel.box.rect,
                                lengthLabel.box.rect};
    for (const auto& zone : {crossfadeInZone, crossfadeZone}) {
        if (!zone) continue;
        boxes.push_back(zone->badge.box.rect);
        if (zone->countdown) boxes.push_back(zone->countdown->box.rect);
    }
    if (stopAfterMark) boxes.push_back(stopAfterMark->badge.rect);
    if (issueChip) boxes.push_back(*issueChip);
    for (const auto& handle : {fadeOverlay.fadeInHandle, fadeOverlay.fadeOutHandle})
        if (handle) boxes.push_back(handle->rect);
    for (const auto& label : {fadeOverlay.fadeInLabel, fadeOverlay.fadeOutLabel})
        if (label) boxes.push_back(label->box.rect);
    return boxes;
}

OrvoLanePreviewLayout::Neighbours OrvoLanePreviewLayout::neighbours() const {
    // Positional initialisation: the order must follow the fields of Neighbours. The two crossfade
    // zones share a type, so swapping them would still compile.
    Neighbours neighbours{trimHandles(),        fades_.crossfadeInZone(), fades_.crossfadeZone(), stopAfterMark(),
                          fades_.fadeOverlay(), trimStartLabel(),         lengthLabel(),          std::nullopt};
    // The chip only reserves room for the issue badge; drawList() does not draw it.
    if (const std::string& issue = row_.lane.issue; !issue.empty()) {
        const ViewRect chip = MarovendaTrackLane::issueBadge(issue, tokens_, metrics_).background;
        neighbours.issueChip = DrawRect{chip.x, chip.y, chip.width, chip.height};
    }
    return neighbours;
}

// Gathers the neighbours afresh for callers that have none at hand; drawList() passes its own to
// avoid doing the work twice.
std::optional<LaneLabel> OrvoLanePreviewLayout::fileNameLabel() const { return fileNameLabel(neighbours()); }

std::optional<LaneLabel> OrvoLanePreviewLayout::fileNameLabel(const Neighbours& neighbours) const {
    const OrvoLane& lane = row_.lane;
    if (lane.fileName.empty()) return std::nullopt;
    const OrvoLaneArea& area = this->area();
    // Right of the crossfade-in badge's zone, and clear of the fade-in handle.
    const double afterZone =
        lane.crossfadeInSeconds > 0
            ? area.width() * std::min((lane.crossfadeInSeconds + area.times.trimStart) / area.times.duration, 1.0) +
                  labelInset
            : labelInset;
    const double x = std::max(afterZone, row_.hasFadeCallback() ? 12.0 : labelInset);
    const LaneLabelStyle style{DrawFont{10}, tokens_.textSecondary(),
                               tokens_.timelineBackground().fadedTo(labelOpacity)};
    // The room is sought for the whole label, so the padding is added to both text widths here and
    // taken off again before the text is cut.
    const double padding = 2 * style.horizontalPadding;
    const DrawRect line{x, fileNameTop, area.width() - 8 - x, metrics_.line(style.font).height()};
    // The full name's width is what is wanted, and the width of the cut mark alone is passed
    // beside it as the smaller measure. When no room is found, the name is left out altogether.
    const std::vector<DrawRect> boxes = neighbours.boxes();
    const std::optional<LaneLabelRoom> room =
        LaneLabelRoom::among(boxes, line, metrics_.width(lane.fileName, style.font) + padding,
                             metrics_.width(cutMark, style.font) + padding);
    if (!room) return std::nullopt;
    const LaneLabel label =
        makeLaneLabel(middleTruncated(lane.fileName, style.font, room->width - padding, metrics_), style, metrics_);
    return placedAt(label, room->x, fileNameTop);
}

// A label whose text still equals the file name was not cut, so there is nothing more to show.
// Otherwise the whole name is paired with the box of the shortened one.
std::optional<OrvoLanePreviewLayout::WholeText> OrvoLanePreviewLayout::fileNameWholeText() const {
    const std::optional<LaneLabel> label = fileNameLabel();
    if (!label || label->text.text == row_.lane.fileName) return std::nullopt;
    return WholeText{label->box.rect, row_.lane.fileName};
}

LaneLabel OrvoLanePreviewLayout::bottomLabel(std::string text, DrawFont::Weight weight, RgbaColor color) const {
    const LaneLabelStyle style{monospaced(weight), color, tokens_.timelineBackground().fadedTo(labelOpacity)};
    return makeLaneLabel(std::move(text), style, metrics_);
}

// Outside a drag, a trim start up to the threshold reads 0:00 in place of its small true value.
// During a drag the tenths always show, in bold and in the green of the start handle.
LaneLabel OrvoLanePreviewLayout::trimStartLabel() const {
    const OrvoLaneArea& area = this->area();
    const double trimStart = area.times.trimStart;
    const bool dragged = previews_.trimStart.has_value();
    LaneLabel label =
        dragged || trimStart > trimStartShownFrom
            ? bottomLabel(tenthsText(trimStart), dragged ? DrawFont::Weight::bold : DrawFont::Weight::regular,
                          dragged ? tokens_.meterGreen() : tokens_.textSecondary())
            : bottomLabel(timeText(0), DrawFont::Weight::regular, tokens_.textSecondary());
    return placedAt(label, area.x(trimStart) + 8, area.height() - labelInset - label.box.rect.height);
}

// Shows the length left after trimming, not the file's duration: a trim from 10 to 190 reads 3:00.
// It stays in the area's right corner and does not follow the trim end.
LaneLabel OrvoLanePreviewLayout::lengthLabel() const {
    const OrvoLaneArea& area = this->area();
    LaneLabel label = bottomLabel(timeText(area.times.trimEnd - area.times.trimStart), DrawFont::Weight::regular,
                                  tokens_.textSecondary());
    return placedAt(label, area.width() - labelInset - label.box.rect.width,
                    area.height() - labelInset - label.box.rect.height);
}

// The order of the list is the stacking order. The fade shading has to follow the waveform in
// order to dim it, and the handles and labels come later so that the shading does not dim them
// too.
LaneDrawList OrvoLanePreviewLayout::drawList() const {
    const Neighbours layers = neighbours();
    LaneDrawList list;
    const Waveform wave = waveform();
    if (wave.peaks) list.emplace_back(*wave.peaks);
    if (wave.rms) list.emplace_back(*wave.rms);
    for (LaneDrawItem& shade : fades_.fadeShading()) list.push_back(std::move(shade));
    for (const TimelineTrimMarkersOverlay::Layer& layer : trimMarkers().layers(tokens_))
        list.emplace_back(LaneFill{{layer.rect.x, layer.rect.y, layer.rect.width, layer.rect.height}, layer.fill});
    list.emplace_back(layers.trimHandles.start);
    list.emplace_back(layers.trimHandles.end);
    if (layers.crossfadeInZone) layers.crossfadeInZone->appendTo(list);
    if (layers.crossfadeZone) layers.crossfadeZone->appendTo(list);
    if (const auto line = outgoingPlayhead()) list.emplace_back(*line);
    if (const auto line = playhead()) list.emplace_back(*line);
    // The ruler lies here: it takes the mouse and draws nothing.
    if (const auto& mark = layers.stopAfterMark) {
        list.emplace_back(mark->line);
        list.emplace_back(mark->badge);
        list.emplace_back(mark->square);
    }
    // Must use the same neighbours as the rest of the list, so that the gap found for the name
    // matches the boxes drawn around it.
    if (auto label = fileNameLabel(layers)) list.emplace_back(std::move(*label));
    layers.fadeOverlay.appendTo(list);
    list.emplace_back(layers.trimStartLabel);
    list.emplace_back(layers.lengthLabel);
    return list;
}

} // namespace cadenzio
