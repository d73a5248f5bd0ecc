/*
 * Makes hidden sibling folders and clears away those that nobody holds any more. One helper builds
 * the names and another recognises them, both from the same purpose table, so the sweep finds what
 * was made here. Whether a folder is still in use is decided by the hold on its handle, not by its
 * name or age.
 */
#include "app/model/OrvoSideFolders.hpp"

#include "core/foundation/Uuid.hpp"
#include "core/io/AtomicFile.hpp"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace cadenzio {

namespace fs = std::filesystem;

namespace {

// Indexed by the value of Purpose, so the order must match the enum: Purpose::old is 2 and gives
// "old".
constexpr std::array<std::string_view, 4> kPurposeNames = {"unpacking", "opening", "old", "sound"};

fs::path freshName(const fs::path& folder, OrvoSideFolders::Purpose purpose) {
    return folder.parent_path() /
           ("." + folder.filename().string() + "." + std::string(kPurposeNames[static_cast<std::size_t>(purpose)]) +
            "-" + Uuid::random().string());
}

/// Whether the name is that of a side folder.
bool isSideFolderName(std::string_view name) {
    constexpr std::size_t uuidLength = 36;
    if (!name.starts_with(".") || name.size() < uuidLength + 3) return false;
    if (!Uuid::fromString(name.substr(name.size() - uuidLength))) return false;
    // For ".Set.old-" followed by a UUID, 45 characters in all, this keeps the 8 characters
    // "Set.old-". The suffix ".old-" takes 5 of them, and the strict size test below demands that
    // some folder name is left before it.
    const std::string_view rest = name.substr(1, name.size() - uuidLength - 1);
    for (const std::string_view purpose : kPurposeNames) {
        const std::string suffix = "." + std::string(purpose) + "-";
        if (rest.size() > suffix.size() && rest.ends_with(suffix)) return true;
    }
    return false;
}

} // namespace

OrvoSideFolders::Made OrvoSideFolders::make(const fs::path& folder, Purpose purpose) {
    const fs::path path = freshName(folder, purpose);
    if (::mkdir(path.c_str(), 0777) != 0) throw FileError::fromErrno(path, "create the folder", errno);
    try {
        FolderHandle held = FolderHandle::open(path);
        // Nobody else knows the fresh name yet.
        held.tryHold();
        return {path, std::move(held)};
    } catch (...) {
        std::error_code ignored;
        // The folder is still empty here; a failure to remove it is dropped so that the caller
        // gets the original exception.
        fs::remove(path, ignored);
        throw;
    }
}

OrvoSideFolders::Made OrvoSideFolders::moveAside(const fs::path& folder) {
    FolderHandle held = FolderHandle::open(folder);
    held.tryHold();
    const fs::path path = freshName(folder, Purpose::old);
    if (::rename(folder.c_str(), path.c_str()) != 0) throw FileError::fromErrno(folder, "replace", errno);
    return {path, std::move(held)};
}

void OrvoSideFolders::removeLeftovers(const fs::path& parent) {
    std::error_code error;
    // Collected before anything is removed, because it is unspecified whether a directory iterator
    // sees changes made while it runs.
    std::vector<fs::path> found;
    for (fs::directory_iterator it(parent, error), end; !error && it != end; it.increment(error)) {
        std::error_code statusError;
        // is_directory follows links, so a link to a folder has to be ruled out separately.
        if (isSideFolderName(it->path().filename().string()) && it->is_directory(statusError) &&
            !it->is_symlink(statusError))
            found.push_back(it->path());
    }
    for (const fs::path& path : found) {
        try {
            const FolderHandle folder = FolderHandle::open(path);
            // Held: an opening, or a move, under way in this process or another.
            if (!folder.tryHold()) continue;
            fs::remove_all(path, error);
        } catch (const FileError&) {
            // Gone meanwhile, or not a folder after all.
        }
    }
}

} // namespace cadenzio
