/*
 * Moves items into a trash by rename alone, each with a record written beforehand. moveToTrash()
 * builds the record and tries the home trash; only when that lies on another file system does it
 * turn to a trash in the top folder of the item's own. moveInto() does the work for either: it
 * claims a name by creating the record, then moves the item to the same name under "files".
 * putBack() reverses the order, moving the item first and dropping the record afterwards.
 */
#include "core/io/Trash.hpp"

#include "core/io/AtomicFile.hpp"
#include "core/io/XdgFolders.hpp"
#include "core/text/Format.hpp"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kInfoExtension = ".trashinfo";

/// The path as the record stores it: every byte but letters, digits, "-_.~" and
/// "/" written as "%XX".
std::string escapedPath(const std::string& path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : path) {
        // Plain char may be signed, and a byte above 127 would then give a negative index into the
        // digits.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' || byte == '~' ||
                           byte == '/';
        if (plain) {
            escaped += c;
        } else {
            escaped += '%';
            // The high four bits come first: a space, 0x20, becomes "%20".
            escaped += hex[byte >> 4];
            escaped += hex[byte & 0x0F];
        }
    }
    return escaped;
}

/// The local time now as "YYYY-MM-DDThh:mm:ss".
std::string deletionDate() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::localtime_r(&now, &parts);
    // tm_year counts from 1900 and tm_mon from 0, so January 2024 is held as 124 and 0.
    return format("%04d-%02d-%02dT%02d:%02d:%02d",
                  {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec});
}

/// "Tour.cadenzio", "Tour 2.cadenzio", "Tour 3.cadenzio", …
std::string candidateName(const fs::path& name, int attempt) {
    if (attempt == 1) return name.string();
    const std::string text = name.string();
    // The search skips the first character, so that a hidden file's dot starts no extension:
    // ".profile" becomes ".profile 2", while "a.tar.gz" becomes "a 2.tar.gz".
    const std::size_t dot = text.find('.', 1);
    const std::string stem = dot == std::string::npos ? text : text.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : text.substr(dot);
    return stem + " " + std::to_string(attempt) + extension;
}

/// Creates the folder (and its parents) when missing, the last one with mode 0700.
void makePrivateFolder(const fs::path& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error)) return;
    // An error here is not looked at, because the mkdir below then fails and reports it. The
    // parents get the default mode, only the folder itself 0700.
    fs::create_directories(folder.parent_path(), error);
    // EEXIST is accepted, as another process may have made the folder since the check above.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw FileError::fromErrno(folder, "create the folder", errno);
}

/// The top folder of the file system the path lies on.
fs::path topFolder(const fs::path& path, dev_t device) {
    fs::path folder = path.parent_path();
    while (folder.has_relative_path()) {
        struct stat info {};
        // Climbing ends below the first parent on another device, or one that cannot be looked at.
        if (::stat(folder.parent_path().c_str(), &info) != 0 || info.st_dev != device) break;
        folder = folder.parent_path();
    }
    return folder;
}

/// The trashed item, or the error number of the move (EXDEV: another file system).
struct Attempt {
    std::optional<Trash::Item> item;
    int error = 0;
};

/// Reserves a free name in the trash with its record, then moves the item there.
/// Failures to prepare the trash throw; a failed move is returned.
Attempt moveInto(const fs::path& trash, const fs::path& item, const std::string& record) {
    makePrivateFolder(trash);
    makePrivateFolder(trash / "files");
    makePrivateFolder(trash / "info");
    // The number goes up whenever the name is taken, be it by a record or by an item under
    // "files".
    for (int attempt = 1;; ++attempt) {
        const std::string name = candidateName(item.filename(), attempt);
        const fs::path info = trash / "info" / (name + std::string(kInfoExtension));
        // O_EXCL makes creating the record the claim to the name: of two processes trashing a
        // "Tour.cadenzio" at once, one gets it and the other goes on to "Tour 2.cadenzio".
        const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            throw FileError::fromErrno(info, "create", errno);
        }
        // The record is synced before the item moves, so that a crash does not leave a trashed
        // item whose origin was never stored.
        const bool written = writeAll(fd, record) && ::fsync(fd) == 0;
        // Saved at once, since close() and unlink() may overwrite errno.
        const int writeError = errno;
        ::close(fd);
        if (!written) {
            ::unlink(info.c_str());
            throw FileError::fromErrno(info, "write", writeError);
        }
        const fs::path file = trash / "files" / name;
        if (renameWithoutReplacing(item, file)) {
            syncFolder(trash / "files");
            return {Trash::Item{file, info}, 0};
        }
        const int error = errno;
        ::unlink(info.c_str());
        // An item without a record can hold the name under "files"; the claim was withdrawn above,
        // and the next number is tried.
        if (error == EEXIST) continue;
        return {std::nullopt, error};
    }
}

} // namespace

Trash Trash::home() { return Trash(XdgFolders::dataHome() / "Trash"); }

Trash::Item Trash::moveToTrash(const fs::path& path) const {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error).lexically_normal();
    // "/a/b/" keeps its trailing slash through normalizing and has an empty file name; its parent
    // path is "/a/b", which gives the item its name in the trash.
    if (absolute.has_relative_path() && absolute.filename().empty()) absolute = absolute.parent_path();
    struct stat info {};
    // lstat() looks at a link itself, so a dangling link can be trashed too, and the device is
    // that of the link, not of its target.
    if (::lstat(absolute.c_str(), &info) != 0) throw FileError::fromErrno(absolute, "move to the trash", errno);
    const std::string record =
        "[Trash Info]\nPath=" + escapedPath(absolute.string()) + "\nDeletionDate=" + deletionDate() + "\n";

    Attempt attempt = moveInto(homeFolder_, absolute, record);
    // EXDEV means that a rename cannot reach the home trash. Other errors are not retried
    // elsewhere and are thrown below.
    if (!attempt.item && attempt.error == EXDEV)
        attempt =
            moveInto(topFolder(absolute, info.st_dev) / (".Trash-" + std::to_string(::getuid())), absolute, record);
    if (!attempt.item) throw FileError::fromErrno(absolute, "move to the trash", attempt.error);
    return *attempt.item;
}

void Trash::putBack(const Item& item, const fs::path& path) {
    if (!renameWithoutReplacing(item.file, path)) throw FileError::fromErrno(path, "put back", errno);
    std::error_code ignored;
    // The item is back by now, so a record that cannot be removed does not count as a failure.
    fs::remove(item.info, ignored);
}

} // namespace cadenzio
