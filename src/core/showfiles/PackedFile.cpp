/*
 * Lists the regular files of a folder and opens single ones without following links inside it. The
 * listing walks the tree, checks each entry itself with lstat and sorts the records by path.
 * Modification times from the listing and from nanosecond counts go through the same rounding, so
 * that both give equal values for the same instant.
 */
#include "core/showfiles/PackedFile.hpp"

#include "core/io/AtomicFile.hpp"
#include "core/io/FolderHandle.hpp"
#include "core/text/UnicodeText.hpp"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;

std::int64_t roundedMilliseconds(const struct timespec& time) {
    // Calculated in 128 bits, since seconds times 1000000000 can overflow 64. Rounding works on
    // the magnitude: 1500000 ns plus 500000 gives 2 ms, and -1500000 ns gives -2 ms.
    const __int128 nanoseconds = static_cast<__int128>(time.tv_sec) * 1000000000 + time.tv_nsec;
    const __int128 magnitude = (nanoseconds < 0 ? -nanoseconds : nanoseconds) + 500000;
    const __int128 milliseconds = magnitude / 1000000;
    return static_cast<std::int64_t>(nanoseconds < 0 ? -milliseconds : milliseconds);
}

bool isSkippedName(const std::string& name) { return name == ".DS_Store" || name == "Icon\r"; }

} // namespace

// Division and remainder both truncate toward zero, so a time before 1970 gets a negative
// nanosecond part; the sum is still exact. -1500000000 becomes -1 s and -500000000 ns, hence -1500
// ms.
std::int64_t PackedFile::modifiedMsOf(std::int64_t nanoseconds) {
    return roundedMilliseconds(
        {static_cast<::time_t>(nanoseconds / 1000000000), static_cast<long>(nanoseconds % 1000000000)});
}

std::vector<PackedFile> PackedFile::regularFiles(const fs::path& folder) {
    std::error_code ec;
    fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec) throw FileError::fromErrno(folder, "read the folder", ec.value());
    std::string base = folder.string();
    // With the closing slash counted, cutting base.size() characters from "/a/show/songs/x.json"
    // leaves "songs/x.json".
    if (base.empty() || base.back() != '/') base += '/';

    std::vector<PackedFile> files;
    for (; walk != fs::recursive_directory_iterator(); walk.increment(ec)) {
        if (ec) throw FileError::fromErrno(folder, "read the folder", ec.value());
        const fs::path& path = walk->path();
        // The entry itself: a link is no file of the folder's, and the walk does not enter linked folders.
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            if (errno == ENOENT) continue; // gone since it was listed
            throw FileError::fromErrno(path, "read", errno);
        }
        if (!S_ISREG(info.st_mode) || isSkippedName(path.filename().string())) continue;
        // A package names its files in UTF-8 and its reader refuses any other name;
        // no document can refer to a file of such a name either.
        const std::string relativePath = path.string().substr(base.size());
        if (!isValidUtf8(relativePath)) continue;
        // Only the recorded path is normalized; the first field keeps the name as it is on disk,
        // which is needed to open the file.
        files.push_back(
            {path, nfc(relativePath), static_cast<std::uint64_t>(info.st_size), roundedMilliseconds(info.st_mtim)});
    }
    // A failed increment turns the iterator into the end iterator, so the loop stops without
    // reaching its own check. Without this one a partial listing would pass as complete.
    if (ec) throw FileError::fromErrno(folder, "read the folder", ec.value());
    std::stable_sort(files.begin(), files.end(),
                     [](const PackedFile& a, const PackedFile& b) { return a.relativePath < b.relativePath; });
    return files;
}

FileHandle PackedFile::openOwn(const FolderHandle& folder, const std::string& relativePath) {
    const fs::path relative(relativePath);
    return folder.openFolder(relative.parent_path()).openForReading(relative.filename());
}

bool PackedFile::isOwn(const fs::path& folder, const std::string& relativePath) {
    try {
        std::error_code error;
        // Resolves links in the folder's own path only; relativePath is passed on as given.
        const fs::path resolved = fs::canonical(folder, error);
        if (error) return false;
        openOwn(FolderHandle::open(resolved), relativePath);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

} // namespace cadenzio
