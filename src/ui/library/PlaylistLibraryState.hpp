// The playlist library's own state: which playlist row is being renamed, which
// row is under the pointer and whether the rename field should hold the keyboard
// focus. None of it is reported to the owner.
#pragma once

#include "core/foundation/Uuid.hpp"

#include <optional>

namespace cadenzio {

class PlaylistLibraryState {
public:
    const std::optional<Uuid>& renamingID() const { return renamingID_; }
    const std::optional<Uuid>& hoveredPlaylistID() const { return hoveredPlaylistID_; }
    bool renameFocused() const { return renameFocused_; }

    /// The pencil of a row starts renaming it (and stops any other); its checkmark ends renaming.
    void pressRenameButton(const Uuid& playlistID);
    /// Return in the rename field ends renaming; the focus flag stays as it is.
    void submitRename();
    /// A single click on a row: true when it selects the playlist (not while the row is renamed).
    bool clickRow(const Uuid& playlistID) const { return renamingID_ != playlistID; }

    void pointerEntered(const Uuid& playlistID) { hoveredPlaylistID_ = playlistID; }
    /// Clears the hover only when it is still this row's, so that a late exit of
    /// one row never clears the row just entered.
    void pointerLeft(const Uuid& playlistID);

private:
    std::optional<Uuid> renamingID_;
    std::optional<Uuid> hoveredPlaylistID_;
    bool renameFocused_ = false;
};

} // namespace cadenzio
