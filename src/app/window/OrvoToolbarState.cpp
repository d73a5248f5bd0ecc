/*
 * Copies a few flags out of the model and gives each toolbar control its words and symbol. Once
 * `of` has run, nothing here reads the model again: titles and tooltips follow from the item and
 * the translation, while the symbol also looks at two of the copied flags. A state is a plain
 * value, so a change in the model shows only after `of` is called again.
 */
#include "app/window/OrvoToolbarState.hpp"

#include "app/model/OrvoModel.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/localization/Localization.hpp"

namespace cadenzio {

OrvoToolbarState OrvoToolbarState::of(const OrvoModel& model, bool showsHelp) {
    // The pointer is null for a document without a playlist, which then counts as having no items,
    // like an empty playlist.
    const Playlist* playlist = OrvoLibrary::playlist(model.document());
    return {
        .isDirty = model.isDirty(),
        .isSelecting = model.isSelecting(),
        .hasItems = playlist && !playlist->items.empty(),
        .showsHelp = showsHelp,
    };
}

std::string OrvoToolbarState::unsavedText() { return L("Unsaved"); }

std::string OrvoToolbarState::unsavedToolTip() { return L("Changes since the last save – Save (Ctrl+S) keeps them"); }

std::string OrvoToolbarState::title(Item item) {
    switch (item) {
    case Item::newPlaylist: return L("New Playlist");
    case Item::openPlaylist: return L("Open Playlist…");
    case Item::save: return L("Save");
    case Item::saveAs: return L("Save As");
    case Item::addSongs: return L("Add songs");
    case Item::selectSongs: return L("Select songs");
    case Item::settings: return L("Settings");
    case Item::help: return L("Help");
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // when a new Item is missing here.
    return {};
}

std::string_view OrvoToolbarState::symbol(Item item) const {
    switch (item) {
    case Item::newPlaylist: return "doc.badge.plus";
    case Item::openPlaylist: return "folder";
    case Item::save: return "square.and.arrow.down";
    case Item::saveAs: return "square.and.arrow.down.on.square";
    case Item::addSongs: return "music.note.list";
    case Item::selectSongs: return isSelecting ? "checkmark.circle.fill" : "checkmark.circle";
    case Item::settings: return "gearshape";
    case Item::help: return showsHelp ? "questionmark.circle.fill" : "questionmark.circle";
    }
    return {};
}

std::string OrvoToolbarState::toolTip(Item item) {
    // The key hints follow the translated text and are not translated.
    switch (item) {
    // The hint is joined on after the lookup, so the key given to L is the plain sentence.
    case Item::newPlaylist: return L("New playlist") + " (Ctrl+N)";
    case Item::openPlaylist: return L("Open playlist") + " (Ctrl+O)";
    case Item::save: return L("Save playlist") + " (Ctrl+S)";
    case Item::saveAs: return L("Save playlist as…");
    case Item::addSongs: return L("Add songs – or drag audio or video files into the window");
    case Item::selectSongs: return L("Select several songs and remove them at once");
    case Item::settings: return L("Settings");
    case Item::help: return L("Help");
    }
    return {};
}

std::array<std::string, 3> OrvoToolbarState::settingsEntries() { return {L("General"), L("Audio"), L("Phone")}; }

} // namespace cadenzio
