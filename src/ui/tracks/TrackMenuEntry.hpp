// One line of a menu that a track control opens: an item that can be chosen
// (optionally with a check mark, a shortcut or greyed out), a divider, a section
// header or a line of hint text. Plain values and the action, so that the menus
// are built and checked without a widget; the Qt side turns a list of them into
// a pop-up menu.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace cadenzio {

struct TrackMenuEntry {
    enum class Kind { item, divider, header, hint };

    Kind kind = Kind::item;
    std::string title;
    /// The item carries a check mark.
    bool checked = false;
    /// An item that cannot be chosen is shown greyed out.
    bool enabled = true;
    /// The key that chooses the item while the menu is open, as Qt names it ("Ctrl+C"); empty for none.
    std::string shortcut;
    /// Called when the item is chosen.
    std::function<void()> action;

    static TrackMenuEntry item(std::string title, std::function<void()> action, bool checked = false) {
        TrackMenuEntry entry;
        entry.title = std::move(title);
        entry.action = std::move(action);
        entry.checked = checked;
        return entry;
    }
    static TrackMenuEntry divider() { return {Kind::divider, {}, false, false, {}, {}}; }
    static TrackMenuEntry header(std::string title) { return {Kind::header, std::move(title), false, false, {}, {}}; }
    static TrackMenuEntry hint(std::string title) { return {Kind::hint, std::move(title), false, false, {}, {}}; }
};

} // namespace cadenzio
