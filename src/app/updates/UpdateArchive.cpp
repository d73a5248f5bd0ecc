/*
 * Unpacks an xz-compressed tar archive into an existing folder with libarchive. unpack() reads the
 * entries in archive order and hands them by type to an Unpacker, which creates them relative to
 * an open descriptor of the destination. openFolder() walks to an entry's parent one component at
 * a time and refuses a link on the way. A byte budget, fixed when the Unpacker is made, shrinks
 * from file to file. Order matters for hard links, whose target must already be unpacked.
 */
#include "app/updates/UpdateArchive.hpp"

#include "app/updates/UpdateError.hpp"
#include "core/io/AtomicFile.hpp"
#include "core/io/SafeRelativePath.hpp"
#include "core/localization/Localization.hpp"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace cadenzio {
namespace {

constexpr std::size_t readBlockBytes = 64 * 1024;
// A release unpacks to a few times its compressed length; an archive that states
// more is refused before anything of that size is made.
constexpr std::uint64_t maxUnpackedPerArchiveByte = 64;

[[noreturn]] void fail(const std::string& detail) {
    throw UpdateError(UpdateError::Code::installFailed, L("The update could not be installed: %@", detail));
}

[[noreturn]] void failUnsafe(std::string_view path) { fail(L("the archive holds an unsafe entry: %@", path)); }

// Reads errno itself, so call it straight after the failing call, before another one can overwrite
// the value.
[[noreturn]] void failWithErrno(const std::filesystem::path& path, const char* action) {
    fail(FileError::fromErrno(path, action, errno).what());
}

/// A descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    // The source is left with -1, which the destructor skips, so the descriptor is closed once.
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept {
        // After the swap the old descriptor belongs to the other object and is closed when that
        // one is destroyed.
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

/// The entry's path without a leading "./" and trailing "/"; empty for the archive's top folder.
std::string normalized(std::string_view path) {
    while (path.starts_with("./")) path.remove_prefix(2);
    while (path.size() > 1 && path.ends_with('/')) path.remove_suffix(1);
    return path == "." ? std::string() : std::string(path);
}

// Splits at every slash and keeps empty parts: "a//b" gives "a", "" and "b". The result has at
// least one element even for an empty path, so callers may use back() and size() - 1.
std::vector<std::string> components(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        parts.emplace_back(path.substr(start, slash - start));
        if (slash == std::string_view::npos) return parts;
        start = slash + 1;
    }
}

/// A link target that stays inside the tree: relative, ".." only as its first
/// components and never more of them than the link's folder is deep, no empty or
/// "." components. Resolving it then climbs only through real folders the unpacking
/// made and descends from there.
bool isContainedLinkTarget(std::string_view linkPath, std::string_view target) {
    if (target.empty() || target.front() == '/' || target.find('\0') != std::string_view::npos) return false;
    const auto linkParts = components(linkPath);
    // The number of folders above the link. For "lib/x/link" it is 2, so "../../y" is accepted and
    // "../../../y" is refused at the third "..".
    std::size_t depth = linkParts.size() - 1;
    bool climbing = true;
    for (const std::string& part : components(target)) {
        if (part.empty() || part == ".") return false;
        if (part == "..") {
            // A ".." after a name, as in "a/../b", is refused because "a" may itself be a link,
            // and climbing from its target would end somewhere else.
            if (!climbing || depth == 0) return false;
            --depth;
        } else {
            climbing = false;
        }
    }
    return true;
}

class Unpacker {
public:
    /// Unpacks at most `archiveBytes` × the allowed ratio, and never more than the
    /// destination's file system has free.
    Unpacker(const std::filesystem::path& destination, std::uint64_t archiveBytes) : destination_(destination) {
        // Later calls go through this descriptor, so they stay with this folder even if its path
        // is renamed meanwhile.
        root_ = Descriptor(::open(destination.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (root_.get() < 0) failWithErrno(destination, "open");
        struct statvfs space {};
        if (::fstatvfs(root_.get(), &space) != 0) failWithErrno(destination, "read");
        // f_bavail counts the blocks open to an unprivileged user, in units of f_frsize.
        const std::uint64_t free = static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize;
        const std::uint64_t allowed = archiveBytes * maxUnpackedPerArchiveByte;
        // Remembers which of the two limits is the smaller, so that failTooLarge() can name the
        // right cause. An archive of 1,000 bytes may unpack to 64,000; with 50,000 bytes free the
        // limit is 50,000 and the cause is space.
        limitedBySpace_ = free < allowed;
        remaining_ = std::min(allowed, free);
    }

    void folder(const std::string& path, mode_t mode) {
        const Descriptor opened = openFolder(components(path), path);
        // Drops group and other write access and the special bits, and keeps the owner's access so
        // that later entries can be created inside: 0777 and 0555 both become 0755.
        if (::fchmod(opened.get(), (mode & 0755) | 0700) != 0)
            failWithErrno(destination_ / path, "set the permissions of");
    }

    void file(archive* reader, const std::string& path, archive_entry* entry) {
        auto parts = components(path);
        const std::string name = parts.back();
        parts.pop_back();
        // The stated size is taken from the budget before the file exists; a file
        // without one takes what its data covers.
        const bool sized = archive_entry_size_is_set(entry) != 0;
        const la_int64_t statedSize = sized ? archive_entry_size(entry) : 0;
        // With 4,000 bytes left, a file that states 5,000 ends the unpacking before it is created.
        if (statedSize < 0 || static_cast<std::uint64_t>(statedSize) > remaining_) failTooLarge();
        remaining_ -= static_cast<std::uint64_t>(statedSize);
        // The first offset the data may not pass: the stated size, or the whole remaining budget
        // when none is stated.
        const std::uint64_t end = sized ? static_cast<std::uint64_t>(statedSize) : remaining_;
        std::uint64_t covered = 0;
        const Descriptor parent = openFolder(parts, path);
        const mode_t mode = (archive_entry_perm(entry) & 0755) | 0600;
        // O_EXCL makes a second entry with the same path fail instead of overwriting the first,
        // and a link of that name is not written through.
        const Descriptor file(
            ::openat(parent.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (file.get() < 0) failWithErrno(destination_ / path, "create");
        const void* block = nullptr;
        std::size_t size = 0;
        la_int64_t offset = 0;
        while (true) {
            const int status = archive_read_data_block(reader, &block, &size, &offset);
            if (status == ARCHIVE_EOF) break;
            // libarchive's failed and fatal codes lie below ARCHIVE_WARN; a mere warning lets the
            // reading go on.
            if (status < ARCHIVE_WARN) damaged(reader);
            // The offset is tested first, so the subtraction cannot wrap, and no sum of offset and
            // size can overflow. With an end of 100, a block of 20 bytes at 90 is refused because
            // only 10 fit.
            if (offset < 0 || static_cast<std::uint64_t>(offset) > end ||
                size > end - static_cast<std::uint64_t>(offset))
                failTooLarge();
            // Counts up to the furthest byte, holes included: 24 bytes at offset 1,000 cover
            // 1,024.
            covered = std::max(covered, static_cast<std::uint64_t>(offset) + size);
            const auto* bytes = static_cast<const char*>(block);
            while (size > 0) {
                // Writes at the block's own offset, so gaps between blocks stay holes that read as
                // zeros. A short write moves the pointer, size and offset on together and the loop
                // writes the rest.
                const ssize_t written = ::pwrite(file.get(), bytes, size, offset);
                if (written < 0 && errno == EINTR) continue;
                if (written <= 0) failWithErrno(destination_ / path, "write");
                bytes += written;
                size -= static_cast<std::size_t>(written);
                offset += written;
            }
        }
        if (!sized) remaining_ -= covered;
        // A sparse file may end in a hole that no block covers.
        if (sized && ::ftruncate(file.get(), statedSize) != 0) failWithErrno(destination_ / path, "write");
        // The mode given to openat() was reduced by the process's umask; this sets it in full.
        if (::fchmod(file.get(), mode) != 0) failWithErrno(destination_ / path, "set the permissions of");
    }

    void hardLink(const std::string& path, const std::string& target) {
        if (!SafeRelativePath::isSafe(target)) failUnsafe(path);
        auto parts = components(path);
        const std::string name = parts.back();
        parts.pop_back();
        auto targetParts = components(target);
        const std::string targetName = targetParts.back();
        targetParts.pop_back();
        const Descriptor parent = openFolder(parts, path);
        // Does not create folders: a target whose folder is missing is an error.
        const Descriptor targetParent = openFolder(targetParts, target, false);
        // Fails when the target has not been unpacked yet or the new name is taken.
        if (::linkat(targetParent.get(), targetName.c_str(), parent.get(), name.c_str(), 0) != 0) {
            failWithErrno(destination_ / path, "create");
        }
    }

    void symbolicLink(const std::string& path, const char* target) {
        // The null test comes first because the target is turned into a string_view for the second
        // one.
        if (target == nullptr || !isContainedLinkTarget(path, target)) failUnsafe(path);
        auto parts = components(path);
        const std::string name = parts.back();
        parts.pop_back();
        const Descriptor parent = openFolder(parts, path);
        if (::symlinkat(target, parent.get(), name.c_str()) != 0) failWithErrno(destination_ / path, "create");
    }

    [[noreturn]] static void damaged(archive* reader) {
        const char* detail = archive_error_string(reader);
        fail(L("the archive is damaged: %@", detail != nullptr ? detail : ""));
    }

private:
    [[noreturn]] void failTooLarge() const {
        if (limitedBySpace_) fail(L("there is not enough free space to unpack the archive"));
        fail(L("the archive unpacks to more than %ld times its length", static_cast<long>(maxUnpackedPerArchiveByte)));
    }

    /// Opens (making what is missing when asked) the folder of the components
    /// below the root without following any link.
    Descriptor openFolder(const std::vector<std::string>& parts, const std::string& entryPath, bool create = true) {
        // Works on a duplicate, so that root_ stays open when the walk moves on. With no parts the
        // duplicate itself is returned, which is the parent of a top-level entry.
        Descriptor current(::dup(root_.get()));
        if (current.get() < 0) failWithErrno(destination_, "open");
        for (const std::string& part : parts) {
            // An existing name is accepted here, since earlier entries share folders; the openat()
            // below finds out whether it really is a folder.
            if (create && ::mkdirat(current.get(), part.c_str(), 0755) != 0 && errno != EEXIST) {
                failWithErrno(destination_ / entryPath, "create");
            }
            Descriptor next(::openat(current.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            // ELOOP or ENOTDIR: a link or a file stands where a folder of the entry's path would be.
            if (next.get() < 0) {
                if (errno == ELOOP || errno == ENOTDIR) failUnsafe(entryPath);
                failWithErrno(destination_ / entryPath, "open");
            }
            // The swap leaves the parent in next, which closes it at the end of this turn, so a
            // deep path does not pile up descriptors.
            current = std::move(next);
        }
        return current;
    }

    std::filesystem::path destination_;
    Descriptor root_;
    /// What the entries still to come may unpack to.
    std::uint64_t remaining_ = 0;
    bool limitedBySpace_ = false;
};

} // namespace

// The destination must exist. The descriptor is read from its current position and stays the
// caller's to close. On a failure the entries already unpacked are left in place, so the caller
// has to clear the folder.
void UpdateArchive::unpack(int archiveDescriptor, const std::filesystem::path& destination, std::stop_token stop) {
    const std::unique_ptr<archive, decltype(&archive_read_free)> reader(archive_read_new(), &archive_read_free);
    if (!reader) fail(L("the archive is damaged: %@", "out of memory"));
    archive_read_support_filter_xz(reader.get());
    archive_read_support_format_tar(reader.get());
    if (archive_read_open_fd(reader.get(), archiveDescriptor, readBlockBytes) != ARCHIVE_OK) {
        Unpacker::damaged(reader.get());
    }
    struct stat archiveStatus {};
    if (::fstat(archiveDescriptor, &archiveStatus) != 0) failWithErrno(destination, "read");
    // The compressed length sets the budget for the whole archive, not for a single entry.
    Unpacker unpacker(destination, static_cast<std::uint64_t>(archiveStatus.st_size));
    archive_entry* entry = nullptr;
    while (true) {
        // Looked at between entries, so a file already being written is finished first.
        if (stop.stop_requested()) fail(L("the installation was cancelled"));
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF) break;
        if (status < ARCHIVE_WARN) Unpacker::damaged(reader.get());
        const char* rawPath = archive_entry_pathname(entry);
        if (rawPath == nullptr) Unpacker::damaged(reader.get());
        const std::string path = normalized(rawPath);
        // The archive's top folder is the destination itself, which keeps its own permissions.
        if (path.empty()) continue;
        if (!SafeRelativePath::isSafe(path)) failUnsafe(rawPath);

        // Asked before the type, because libarchive has no file type of its own for a hard link.
        if (const char* target = archive_entry_hardlink(entry)) {
            unpacker.hardLink(path, normalized(target));
            continue;
        }
        switch (archive_entry_filetype(entry)) {
        case AE_IFDIR: unpacker.folder(path, archive_entry_perm(entry)); break;
        case AE_IFREG: unpacker.file(reader.get(), path, entry); break;
        case AE_IFLNK: unpacker.symbolicLink(path, archive_entry_symlink(entry)); break;
        // Devices, pipes and sockets end the unpacking.
        default: failUnsafe(path);
        }
    }
}

} // namespace cadenzio
