// What the main window's toolbar shows: the unsaved badge while the playlist has
// changes since its last save, then eight controls at the trailing end (new,
// open, save, save as, add songs, select songs, the settings menu and help), each
// with its title, symbol and tooltip. Shortcuts named in the tooltips are the
// menu commands' keys.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace cadenzio {

class OrvoModel;

struct OrvoToolbarState {
    enum class Item { newPlaylist, openPlaylist, save, saveAs, addSongs, selectSongs, settings, help };
    static constexpr std::array<Item, 8> items = {Item::newPlaylist, Item::openPlaylist, Item::save,     Item::saveAs,
                                                  Item::addSongs,    Item::selectSongs,  Item::settings, Item::help};

    static constexpr int height = 38;
    static constexpr int horizontalPadding = 10;
    static constexpr int spacing = 4;
    /// The badge's insets around its text.
    static constexpr int badgeHorizontalPadding = 8;
    static constexpr int badgeVerticalPadding = 4;
    static constexpr double badgeFillOpacity = 0.18;

    bool isDirty = false;
    bool isSelecting = false;
    /// The edition's playlist exists and has entries.
    bool hasItems = false;
    /// The help panel is shown.
    bool showsHelp = false;

    static OrvoToolbarState of(const OrvoModel& model, bool showsHelp);

    bool showsUnsavedBadge() const { return isDirty; }
    static std::string unsavedText();
    static std::string unsavedToolTip();

    static std::string title(Item item);
    /// The symbol follows selection mode and the help panel.
    std::string_view symbol(Item item) const;
    static std::string toolTip(Item item);
    /// Only "Select songs" is ever disabled: while the playlist has no entries.
    bool isEnabled(Item item) const { return item != Item::selectSongs || hasItems; }
    /// The settings menu's entries: General, Audio, Phone.
    static std::array<std::string, 3> settingsEntries();

    friend bool operator==(const OrvoToolbarState&, const OrvoToolbarState&) = default;
};

} // namespace cadenzio
