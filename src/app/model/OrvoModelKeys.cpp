// The keyboard control of the main window. Keys with Ctrl, Alt or Meta held
// belong to the menus, and nothing is taken while a dialog is up, the window is
// not active, a popup has the keyboard or text is being typed. While a save
// writes the playlist file the transport keys work and the deleting keys do not.
#include "app/model/OrvoModel.hpp"

namespace cadenzio {

bool OrvoModel::handleKey(const OrvoKeyEvent& event) {
    if (event.control || event.alt || event.meta) return false;
    if (event.modalIsShown || !event.windowIsActive || event.popupHasFocus || event.textFieldHasFocus) return false;
    using Key = OrvoKeyEvent::Key;
    switch (event.key) {
    case Key::s: toggleStopAfterCurrent(); return true;
    case Key::returnKey:
    case Key::keypadEnter:
        // Only with a chosen song, so that a focused button's Return still works.
        if (const std::optional<std::int64_t> chosen = preselectedIndex()) {
            requestJump(*chosen, isPlaying());
            return true;
        }
        return false;
    case Key::space: togglePlayPause(); return true;
    case Key::escape:
        if (!isSelecting_) return false;
        stopSelecting();
        return true;
    case Key::backspace:
        if (refusesWhileSaving()) return false;
        removeSelected();
        return true;
    case Key::forwardDelete:
        if (!isSelecting_ || refusesWhileSaving()) return false;
        removeSelected();
        return true;
    case Key::left: previous(); return true;
    case Key::right: next(); return true;
    case Key::down: movePreselection(1); return true;
    case Key::up: movePreselection(-1); return true;
    case Key::other: return false;
    }
    return false;
}

} // namespace cadenzio
