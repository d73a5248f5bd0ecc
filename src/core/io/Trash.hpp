// The user's trash as the freedesktop.org trash rules lay it out: a file or
// folder is moved into "files" of the trash, and a record in "info" tells the
// file manager where it came from and when, so that it can be put back. An item
// on another file system goes to the trash of that file system's top folder
// (".Trash-<uid>"); nothing is ever copied across file systems.
#pragma once

#include <filesystem>

namespace cadenzio {

class Trash {
public:
    /// Where a trashed item now lies and its record.
    struct Item {
        std::filesystem::path file;
        std::filesystem::path info;
    };

    /// The user's home trash: "Trash" in the XDG data folder.
    static Trash home();
    /// A home trash in the given folder (created when first used).
    explicit Trash(std::filesystem::path homeFolder) : homeFolder_(std::move(homeFolder)) {}

    /// Moves the file or folder (a link: the link itself) into the trash under a
    /// name of its own, writing its record first. Throws FileError; on failure
    /// the item stays where it was and no record is left.
    Item moveToTrash(const std::filesystem::path& path) const;

    /// Moves a trashed item back to the path and removes its record. Throws FileError.
    static void putBack(const Item& item, const std::filesystem::path& path);

    const std::filesystem::path& homeFolder() const { return homeFolder_; }

private:
    std::filesystem::path homeFolder_;
};

} // namespace cadenzio
