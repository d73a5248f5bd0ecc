/*
 * Computes the drop lane's rectangles, colours and hint from the lane width and whether a drop is
 * hovering.
 */
#include "ui/lanes/OrvoDropLaneLook.hpp"

#include "core/localization/Localization.hpp"

#include <algorithm>

namespace cadenzio {

OrvoDropLaneLook OrvoDropLaneLook::of(double width, bool isDropTargeted, const DesignTokens& tokens) {
    OrvoDropLaneLook look;
    look.hitArea = {leadingSpace, 0, std::max(width - leadingSpace, 0.0), height};
    // A lane 800 wide gives a zone at x 310, 480 wide and 48 high; one too narrow gives width 0,
    // not a negative one.
    look.zone = {leadingSpace + marginX, marginY, std::max(look.hitArea.width - 2 * marginX, 0.0),
                 height - 2 * marginY};
    look.border = isDropTargeted ? tokens.accent() : tokens.textSecondary().fadedTo(0.35);
    if (isDropTargeted) look.fill = tokens.accent().fadedTo(0.12);
    look.text = L("Drag music or video files here (WAV, AIFF, MP3, MP4, MOV…)");
    look.textColor = tokens.textSecondary();
    return look;
}

} // namespace cadenzio
