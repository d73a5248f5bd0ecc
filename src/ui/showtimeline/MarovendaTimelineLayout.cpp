/*
 * Decides the colours, texts, buttons and overlays around the show timeline's lanes from the
 * theme, the song and the displayed times. Whether the song has imported media governs both
 * overlays: with it the trim markers appear and the playhead is confined to the trim, without it
 * neither happens. The functions keep no state, so they have to be called again after a change to
 * the song, the trim or the lane size.
 */
#include "ui/showtimeline/MarovendaTimelineLayout.hpp"

#include "core/localization/Localization.hpp"
#include "ui/tracks/TrackKindAddMenu.hpp"

namespace cadenzio::MarovendaTimelineLayout {

namespace {

RgbaColor byTheme(const DesignTokens& tokens, double lightBlack, double darkWhite) {
    // A theme other than light takes the white variant, as black at this opacity would hardly show
    // on a dark background.
    return tokens.theme() == AppTheme::light ? RgbaColor{0, 0, 0, lightBlack} : RgbaColor{1, 1, 1, darkWhite};
}

} // namespace

RgbaColor separatorColor(const DesignTokens& tokens) { return byTheme(tokens, 0.10, 0.12); }

RgbaColor borderColor(const DesignTokens& tokens) { return byTheme(tokens, 0.14, 0.12); }

RgbaColor emptyWorkspaceFill(const DesignTokens& tokens) {
    return RgbaColor{0, 0, 0, tokens.theme() == AppTheme::light ? 0.07 : 0.15};
}

RgbaColor selectedRowTint(const DesignTokens& tokens) {
    return tokens.accent().fadedTo(tokens.theme() == AppTheme::light ? 0.14 : 0.08);
}

std::string emptyWorkspaceText(const std::optional<std::string>& message, bool canAddTrack) {
    // A message wins over the hint even when it is empty, since only its presence is tested.
    if (message) return *message;
    if (canAddTrack) return L("No tracks yet. Click one of the icons at the top left to add a track.");
    return " ";
}

std::vector<HeaderButton> addTrackButtons(const Song& song, bool canAddTrack) {
    std::vector<HeaderButton> buttons;
    for (const TrackKind kind : TrackKind::allCases()) {
        // Both conditions must hold: the caller's permission and the song's own rule for this
        // kind. A kind that fails stays in the row, faded, so the other buttons keep their places.
        const bool enabled = canAddTrack && song.canAddTrack(kind);
        const std::string tooltip = TrackKindAddMenu::addTooltip(kind);
        buttons.push_back({std::string(TrackKindAddMenu::addIconSystemName(kind)), enabled,
                           enabled ? 1.0 : disabledButtonOpacity,
                           enabled ? tooltip : tooltip + L(" \u2013 already in this song"), tooltip});
    }
    return buttons;
}

HeaderButton importButton(bool canAddTrack) {
    return {"square.and.arrow.down.on.square.fill", canAddTrack, canAddTrack ? 1.0 : disabledButtonOpacity,
            L("Import multitrack"), ""};
}

std::optional<TimelineTrimMarkersOverlay> trimOverlay(const Song& song, const MarovendaTimelineTimes& times,
                                                      ViewSize laneArea) {
    // A lane area without width has no scale to place the markers on, and the negated comparison
    // turns away a NaN width too.
    if (!(laneArea.width > 0) || !song.hasImportedMedia()) return std::nullopt;
    return TimelineTrimMarkersOverlay{laneArea.width, laneArea.height, times.durationSeconds,
                                      times.displayedTrimStartSeconds, times.displayedTrimEndSeconds};
}

TimelinePlayheadOverlay playheadOverlay(const Song& song, const MarovendaTimelineTimes& times, ViewSize laneArea,
                                        double playheadSeconds,
                                        std::function<void(const TimelineScrubEvent&)> onScrub) {
    TimelinePlayheadOverlay overlay;
    overlay.timelineWidth = laneArea.width;
    overlay.height = laneArea.height;
    overlay.durationSeconds = times.durationSeconds;
    overlay.playheadSeconds = playheadSeconds;
    overlay.onScrub = std::move(onScrub);
    // Without media the overlay keeps its own defaults for the scrub range and the interaction.
    // With media the limits are the displayed trim, the same bounds trimOverlay draws, so the
    // playhead's range matches the visible markers while a trim is being moved.
    if (song.hasImportedMedia()) {
        overlay.scrubMinSeconds = times.displayedTrimStartSeconds;
        overlay.scrubMaxSeconds = times.displayedTrimEndSeconds;
        overlay.usesExternalInteraction = true;
    }
    return overlay;
}

} // namespace cadenzio::MarovendaTimelineLayout
