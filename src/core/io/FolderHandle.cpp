/*
 * Keeps a folder's descriptor and does each operation relative to it, so that the work stays in
 * that folder even when its path comes to mean another. Deeper folders are reached by
 * folderBelow(), which calls subfolder() once per component. The stored path serves error messages
 * and the paths of derived handles; it is not used to find the folder again.
 */
#include "core/io/FolderHandle.hpp"

#include "core/io/AtomicFile.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;

// O_NOFOLLOW guards only the last component of what is opened, which is why deeper paths are
// walked one name at a time.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

/// The name, refused unless it names one entry of a folder.
const fs::path& checkedName(const fs::path& name, const fs::path& folder) {
    // The parent check catches every name with a slash in it, such as "a/b", "/a" or "a/".
    if (name.empty() || name == "." || name == ".." || name.has_parent_path())
        throw FileError::fromErrno(folder / name, "use", EINVAL);
    return name;
}

int openAt(int folder, const fs::path& name, int flags) {
    int descriptor;
    do {
        descriptor = ::openat(folder, name.c_str(), flags);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

} // namespace

FolderHandle FolderHandle::open(const fs::path& path) {
    const int descriptor = openAt(AT_FDCWD, path, kFolderFlags);
    if (descriptor < 0) throw FileError::fromErrno(path, "open the folder", errno);
    return FolderHandle(descriptor, path);
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), path_(std::move(other.path_)) {}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
    if (this != &other) {
        // The folder held so far is closed first, or its descriptor would leak; the source is left
        // with -1, so its destructor closes nothing.
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

FolderHandle::~FolderHandle() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

FolderHandle FolderHandle::subfolder(const fs::path& name, bool create) const {
    const fs::path path = path_ / checkedName(name, path_);
    // An existing entry is fine here, whatever its kind: the open below refuses a link or a file
    // of that name.
    if (create && ::mkdirat(descriptor_, name.c_str(), 0777) != 0 && errno != EEXIST)
        throw FileError::fromErrno(path, "create the folder", errno);
    const int descriptor = openAt(descriptor_, name, kFolderFlags);
    if (descriptor < 0) throw FileError::fromErrno(path, "open the folder", errno);
    return FolderHandle(descriptor, path);
}

FolderHandle FolderHandle::folderBelow(const fs::path& relative, bool create) const {
    // Opening "." gives a descriptor of its own with separate lock ownership, so that an empty
    // path too returns a handle that can be closed independently of this one.
    const int descriptor = openAt(descriptor_, ".", kFolderFlags);
    if (descriptor < 0) throw FileError::fromErrno(path_, "open the folder", errno);
    FolderHandle folder(descriptor, path_);
    // For "a/b" this opens a inside this folder, then b inside a; each assignment closes the
    // folder before it, once the next is open. An absolute path or a trailing slash yields a
    // component that checkedName() refuses.
    for (const fs::path& name : relative) folder = folder.subfolder(name, create);
    return folder;
}

FolderHandle FolderHandle::openFolder(const fs::path& relative) const { return folderBelow(relative, false); }

FolderHandle FolderHandle::createFolders(const fs::path& relative) const { return folderBelow(relative, true); }

FileHandle FolderHandle::openForReading(const fs::path& name) const {
    return FileHandle::openRegularAt(descriptor_, checkedName(name, path_), O_RDONLY | O_NOFOLLOW, path_ / name,
                                     "open");
}

FileHandle FolderHandle::createOrTruncate(const fs::path& name) const {
    return FileHandle::openRegularAt(descriptor_, checkedName(name, path_), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW,
                                     path_ / name, "create");
}

void FolderHandle::rename(const fs::path& name, const FolderHandle& destination, const fs::path& newName) const {
    if (::renameat(descriptor_, checkedName(name, path_).c_str(), destination.descriptor_,
                   checkedName(newName, destination.path_).c_str()) != 0)
        throw FileError::fromErrno(destination.path_ / newName, "replace", errno);
}

void FolderHandle::removeFile(const fs::path& name) const {
    // Without AT_REMOVEDIR the call removes no folders.
    if (::unlinkat(descriptor_, checkedName(name, path_).c_str(), 0) != 0)
        throw FileError::fromErrno(path_ / name, "remove", errno);
}

void FolderHandle::sync() const { ::fsync(descriptor_); }

bool FolderHandle::tryHold() const {
    int result;
    do {
        // The lock belongs to the open descriptor, not to the path: it survives a rename of the
        // folder and ends when the handle closes. Failures other than a lock held elsewhere also
        // return false.
        result = ::flock(descriptor_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

} // namespace cadenzio
