// The user's folders as the XDG base-directory rules place them.
#pragma once

#include <filesystem>

namespace cadenzio::XdgFolders {

/// $XDG_CONFIG_HOME, else ~/.config.
std::filesystem::path configHome();
/// $XDG_DATA_HOME, else ~/.local/share.
std::filesystem::path dataHome();
/// $XDG_STATE_HOME, else ~/.local/state.
std::filesystem::path stateHome();
/// The user's documents folder as XDG_DOCUMENTS_DIR in $XDG_CONFIG_HOME/user-dirs.dirs
/// names it ("$HOME/…" or an absolute path), else ~/Documents.
std::filesystem::path documentsFolder();

} // namespace cadenzio::XdgFolders
