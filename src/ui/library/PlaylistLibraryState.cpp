/*
 * Toggles which row is renamed and clears the hover, each held as one optional ID: pressing for A,
 * then B, then B again leaves none renamed.
 */
#include "ui/library/PlaylistLibraryState.hpp"

namespace cadenzio {

void PlaylistLibraryState::pressRenameButton(const Uuid& playlistID) {
    if (renamingID_ == playlistID) {
        renamingID_.reset();
        renameFocused_ = false;
    } else {
        renamingID_ = playlistID;
        renameFocused_ = true;
    }
}

void PlaylistLibraryState::submitRename() { renamingID_.reset(); }

void PlaylistLibraryState::pointerLeft(const Uuid& playlistID) {
    if (hoveredPlaylistID_ == playlistID) hoveredPlaylistID_.reset();
}

} // namespace cadenzio
