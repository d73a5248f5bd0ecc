/*
 * Builds the row's menu from the callbacks and the paste flag, and decides which mouse events
 * belong to the menu. Copy, Paste and Delete track are listed whether or not their callbacks are
 * set; the wrapper from calling makes an unset one do nothing.
 */
#include "ui/tracks/TrackRowContextMenu.hpp"

#include "core/localization/Localization.hpp"

namespace cadenzio {
namespace {

// The returned action owns a copy of the callback, so a menu that is still open does not depend on
// the struct it was built from.
std::function<void()> calling(const std::function<void()>& callback) {
    return [callback] {
        if (callback) callback();
    };
}

} // namespace

std::vector<TrackMenuEntry> TrackRowContextMenu::menu() const {
    std::vector<TrackMenuEntry> entries;
    TrackMenuEntry copy = TrackMenuEntry::item(L("Copy"), calling(onCopy));
    copy.shortcut = "Ctrl+C";
    entries.push_back(copy);
    TrackMenuEntry paste = TrackMenuEntry::item(L("Paste"), calling(onPaste));
    paste.shortcut = "Ctrl+V";
    paste.enabled = canPaste;
    entries.push_back(paste);
    if (onImportAudio) {
        entries.push_back(TrackMenuEntry::divider());
        entries.push_back(TrackMenuEntry::item(L("Import audio\u2026"), calling(onImportAudio)));
    }
    // One divider serves both resets, and none is added when neither is offered, which avoids two
    // dividers in a row.
    if (onResetVolumeAutomation || onResetPanAutomation) entries.push_back(TrackMenuEntry::divider());
    if (onResetVolumeAutomation)
        entries.push_back(TrackMenuEntry::item(L("Reset volume automation"), calling(onResetVolumeAutomation)));
    if (onResetPanAutomation)
        entries.push_back(TrackMenuEntry::item(L("Reset pan automation"), calling(onResetPanAutomation)));
    entries.push_back(TrackMenuEntry::divider());
    entries.push_back(TrackMenuEntry::item(L("Delete track\u2026"), calling(onDelete)));
    return entries;
}

bool TrackRowContextMenu::takes(MouseEvent event, bool controlHeld) {
    switch (event) {
    case MouseEvent::leftPress:
    case MouseEvent::leftRelease: return controlHeld;
    case MouseEvent::rightPress:
    case MouseEvent::rightRelease: return true;
    case MouseEvent::other: return false;
    }
    return false;
}

} // namespace cadenzio
