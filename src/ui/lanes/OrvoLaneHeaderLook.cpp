/*
 * Derives the look of a lane row's header from the row's inputs and the theme's tokens, as plain
 * data. of() is the entry point: it fills one result and leaves the number and skip buttons to two
 * local helpers that read the same inputs. Nothing is kept between calls, so a changed row needs a
 * new look. Where several states hold at once, the order of the tests decides; the current row
 * outranks the preselected one in both background and colour bar.
 */
#include "ui/lanes/OrvoLaneHeaderLook.hpp"

#include "core/localization/Localization.hpp"
#include "ui/theme/SystemColors.hpp"

#include <string>

namespace cadenzio {

namespace {

// Tests selecting first, then current, then the rest. Only the last case sets a number, so a
// button carries either a symbol or a number.
OrvoLaneHeaderLook::NumberButton numberButtonLook(const OrvoLaneRowInputs& row, const DesignTokens& tokens) {
    constexpr DrawFont content{12, DrawFont::Weight::bold, DrawFont::Design::monospaced};
    constexpr DrawFont selectionSymbol{17, DrawFont::Weight::semibold};
    OrvoLaneHeaderLook::NumberButton button;
    button.fill = tokens.surfaceElevated().fadedTo(row.isCurrent ? 1.0 : 0.6);
    button.font = content;
    button.tooltip = row.isPreselected ? L("Chosen as the next song – Enter goes there now") : row.selectHelp;
    if (row.isSelecting()) {
        button.font = selectionSymbol;
        // The dereference relies on isSelecting() having held. A playing row gets the faint empty
        // circle even when it is selected.
        if (*row.selection && !row.isPlaying) {
            button.symbol = LaneSymbol::checkmarkCircle;
            button.color = tokens.accent();
        } else {
            button.symbol = LaneSymbol::circle;
            button.color = tokens.textSecondary().fadedTo(row.isPlaying ? 0.3 : 1.0);
        }
    } else if (row.isCurrent) {
        // A song being prepared does not sound yet, whatever the transport does.
        const bool sounds = row.isPlaying && !row.isPreparing;
        button.symbol = sounds ? LaneSymbol::speakerWave : LaneSymbol::play;
        button.color = sounds ? tokens.meterYellow() : tokens.accent();
    } else {
        // index counts from 0, so the first row reads 1.
        button.number = std::to_string(row.index + 1);
        button.color = row.isPreselected ? tokens.playlistNext() : tokens.textSecondary();
    }
    return button;
}

OrvoLaneHeaderLook::SkipButton skipButtonLook(const OrvoLaneRowInputs& row, const DesignTokens& tokens) {
    const bool skipped = row.lane.isSkipped;
    OrvoLaneHeaderLook::SkipButton button;
    // The current row's button is only hidden; its other fields are still filled in.
    button.visible = !row.isCurrent;
    button.fill = tokens.surfaceElevated().fadedTo(0.92);
    if (skipped) button.ring = tokens.danger().fadedTo(0.6);
    button.symbol = skipped ? LaneSymbol::eyeSlash : LaneSymbol::eye;
    button.symbolColor = skipped ? tokens.danger() : tokens.textSecondary().fadedTo(0.8);
    button.symbolFont = {10, DrawFont::Weight::bold};
    button.tooltip = skipped ? L("Put the song back into the set") : L("Skip the song in this set");
    return button;
}

} // namespace

OrvoLaneHeaderLook OrvoLaneHeaderLook::of(const OrvoLaneRowInputs& row, const DesignTokens& tokens) {
    const OrvoLane& lane = row.lane;
    const bool dimmed = isDimmed(row);
    OrvoLaneHeaderLook look;
    look.background = row.isCurrent       ? tokens.surfaceSelected()
                      : row.isPreselected ? tokens.playlistNext().fadedTo(0.22)
                                          : tokens.trackHeaderBackground();
    look.numberButton = numberButtonLook(row, tokens);
    look.colourBar = row.isCurrent       ? tokens.accent()
                     : row.isPreselected ? tokens.playlistNext()
                                         : tokens.textSecondary().fadedTo(0.35);
    look.nameOpacity = dimmed ? dimmedNameOpacity : 1;
    look.skipButton = skipButtonLook(row, tokens);
    if (row.isPreparing) {
        // Until the song sounds, its caption says that it is being prepared.
        look.caption.push_back({L("Preparing…"), tokens.accent()});
    } else {
        look.caption.push_back({lane.caption, tokens.textSecondary()});
        // The separator is added together with the gain text, so a caption without gain does not
        // end in a dot.
        if (!lane.gainCaption.empty()) {
            look.caption.push_back({" · ", tokens.textSecondary()});
            look.caption.push_back(
                {lane.gainCaption, lane.captionIsWarning ? systemOrange(tokens.theme()) : tokens.meterYellow()});
        }
    }
    look.previewOpacity = previewOpacityOf(row);
    // Same condition as the checkmark in numberButtonLook(). Keep the two in step, or a row could
    // be tinted without being ticked.
    if (row.isSelecting() && *row.selection && !row.isPlaying) look.selectionFill = tokens.accent().fadedTo(0.14);
    // The title is cut to its column; the tooltip reads it in full.
    look.nameTooltip = lane.title + "\n" + L("Double-click to rename");
    look.tagLineTooltip = L("Artist and title from the file's tags");
    return look;
}

} // namespace cadenzio
