/*
 * Builds the whole content of a playlist switch row from plain flags, so the emphasis and the
 * switch position come from one value and exactly one of the two choices is emphasised.
 */
#include "ui/switches/PlaylistToggleRow.hpp"

#include "core/localization/Localization.hpp"
#include "core/model/PlaylistAdvanceMode.hpp"

namespace cadenzio {

PlaylistToggleRow PlaylistToggleRow::mode(bool isFullMode) {
    PlaylistToggleRow row;
    row.caption = L("Mode");
    row.offChoice = {modeToggleLabel(PlaylistAdvanceMode::manual), !isFullMode};
    row.onChoice = {modeToggleLabel(PlaylistAdvanceMode::automatic), isFullMode};
    row.tooltip = L("Playlist mode");
    row.isSwitchOn = isFullMode;
    return row;
}

PlaylistToggleRow PlaylistToggleRow::loop(bool isLooping, bool isEnabled) {
    PlaylistToggleRow row;
    row.caption = L("Playlist");
    row.offChoice = {L("Normal"), !isLooping};
    // Has to be UTF-8 in the built program, since the view reads it with QString::fromStdString().
    row.onChoice = {"\u221E", isLooping};
    row.onChoiceAccessibilityLabel = L("Loop");
    row.tooltip = isEnabled ? L("Loop: after the last song the playlist starts again from the first one")
                            : L("The loop works only in the Full mode");
    // Does not depend on isEnabled: a disabled row with isLooping true still shows the switch on.
    row.isSwitchOn = isLooping;
    row.isSwitchEnabled = isEnabled;
    return row;
}

} // namespace cadenzio
