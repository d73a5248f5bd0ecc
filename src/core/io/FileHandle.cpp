#include "core/io/FileHandle.hpp"

#include "core/io/AtomicFile.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace cadenzio {

namespace {

/// The most a copy writes before it tells how far it has come, and the buffer of
/// a copy that the kernel does not make.
constexpr std::size_t copyPieceBytes = std::size_t{1} << 20;

/// The descriptor of `name` relative to the folder, opened so that it never waits for a
/// FIFO's other end; negative with errno set on failure.
int openWithoutBlocking(int folder, const std::filesystem::path& name, int flags) {
    int descriptor;
    do {
        descriptor = ::openat(folder, name.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

} // namespace

FileHandle FileHandle::open(const std::filesystem::path& path, int flags, const char* action) {
    int descriptor;
    do {
        descriptor = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) throw FileError::fromErrno(path, action, errno);
    return FileHandle(descriptor, path);
}

std::optional<FileHandle> FileHandle::openRegular(const std::filesystem::path& path, int flags, bool absentIsNone) {
    const int descriptor = openWithoutBlocking(AT_FDCWD, path, flags);
    if (descriptor < 0) {
        if (absentIsNone && errno == ENOENT) return std::nullopt;
        throw FileError::fromErrno(path, "open", errno);
    }
    return regularFile(descriptor, path);
}

FileHandle FileHandle::openRegularAt(int folder, const std::filesystem::path& name, int flags,
                                     const std::filesystem::path& path, const char* action) {
    const int descriptor = openWithoutBlocking(folder, name, flags);
    if (descriptor < 0) throw FileError::fromErrno(path, action, errno);
    return regularFile(descriptor, path);
}

FileHandle FileHandle::regularFile(int descriptor, const std::filesystem::path& path) {
    FileHandle file(descriptor, path);
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) throw FileError::fromErrno(path, "open", errno);
    if (!S_ISREG(info.st_mode)) throw FileError::notARegularFile(path);
    // Only the open had to be non-blocking; reads of a regular file never are.
    const int status = ::fcntl(descriptor, F_GETFL);
    if (status < 0 || ::fcntl(descriptor, F_SETFL, status & ~O_NONBLOCK) != 0)
        throw FileError::fromErrno(path, "open", errno);
    return file;
}

FileHandle FileHandle::openForReading(const std::filesystem::path& path) {
    return std::move(*openRegular(path, O_RDONLY, false));
}

bool FileHandle::isReadable(const std::filesystem::path& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return false;
    struct ::stat info {};
    const bool regular = ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
    ::close(descriptor);
    return regular;
}

std::optional<FileHandle> FileHandle::openForReadingIfPresent(const std::filesystem::path& path) {
    return openRegular(path, O_RDONLY, true);
}

FileHandle FileHandle::openForUpdating(const std::filesystem::path& path) {
    return std::move(*openRegular(path, O_RDWR, false));
}

FileHandle FileHandle::createNew(const std::filesystem::path& path) {
    return open(path, O_WRONLY | O_CREAT | O_EXCL, "create");
}

FileHandle FileHandle::createOrTruncate(const std::filesystem::path& path) {
    return open(path, O_WRONLY | O_CREAT | O_TRUNC, "create");
}

FileHandle::FileHandle(FileHandle&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), path_(std::move(other.path_)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

FileHandle::~FileHandle() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

FileIdentity FileHandle::identity() const {
    struct stat info {};
    if (::fstat(descriptor_, &info) != 0) throw FileError::fromErrno(path_, "read", errno);
    return FileIdentity::fromStatus(info);
}

FileState FileHandle::state() const {
    struct stat info {};
    if (::fstat(descriptor_, &info) != 0) throw FileError::fromErrno(path_, "read", errno);
    return FileState::fromStatus(info);
}

bool FileHandle::isReachedBy(const std::filesystem::path& path) const {
    const std::optional<FileIdentity> there = FileIdentity::of(path);
    return there && there->isSameFileAs(identity());
}

bool FileHandle::isWritable() const {
    const int status = ::fcntl(descriptor_, F_GETFL);
    return status >= 0 && (status & O_ACCMODE) != O_RDONLY;
}

std::uint64_t FileHandle::size() const {
    struct stat info {};
    if (::fstat(descriptor_, &info) != 0) throw FileError::fromErrno(path_, "read", errno);
    return static_cast<std::uint64_t>(info.st_size);
}

std::uint64_t FileHandle::position() const {
    const off_t at = ::lseek(descriptor_, 0, SEEK_CUR);
    if (at < 0) throw FileError::fromErrno(path_, "seek in", errno);
    return static_cast<std::uint64_t>(at);
}

void FileHandle::seek(std::uint64_t offset) {
    if (offset > static_cast<std::uint64_t>(INT64_MAX)) throw FileError::fromErrno(path_, "seek in", EINVAL);
    if (::lseek(descriptor_, static_cast<off_t>(offset), SEEK_SET) < 0)
        throw FileError::fromErrno(path_, "seek in", errno);
}

std::uint64_t FileHandle::seekToEnd() {
    const off_t end = ::lseek(descriptor_, 0, SEEK_END);
    if (end < 0) throw FileError::fromErrno(path_, "seek in", errno);
    return static_cast<std::uint64_t>(end);
}

std::size_t FileHandle::readUpTo(std::span<std::uint8_t> buffer) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t got = ::read(descriptor_, buffer.data() + filled, buffer.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw FileError::fromErrno(path_, "read", errno);
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

std::size_t FileHandle::readUpToAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        if (offset > static_cast<std::uint64_t>(INT64_MAX) - filled) throw FileError::fromErrno(path_, "read", EINVAL);
        const ssize_t got =
            ::pread(descriptor_, buffer.data() + filled, buffer.size() - filled, static_cast<off_t>(offset + filled));
        if (got < 0) {
            if (errno == EINTR) continue;
            throw FileError::fromErrno(path_, "read", errno);
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

void FileHandle::write(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            throw FileError::fromErrno(path_, "write", errno);
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
}

void FileHandle::truncate(std::uint64_t size) {
    if (size > static_cast<std::uint64_t>(INT64_MAX)) throw FileError::fromErrno(path_, "write", EINVAL);
    int result;
    do {
        result = ::ftruncate(descriptor_, static_cast<off_t>(size));
    } while (result != 0 && errno == EINTR);
    if (result != 0) throw FileError::fromErrno(path_, "write", errno);
}

void FileHandle::copyRestOf(FileHandle& source, const std::function<void(std::uint64_t copied)>& copied) {
    std::uint64_t total = 0;
    for (;;) {
        const ssize_t piece = ::copy_file_range(source.descriptor_, nullptr, descriptor_, nullptr, copyPieceBytes, 0);
        if (piece > 0) {
            total += static_cast<std::uint64_t>(piece);
            copied(total);
            continue;
        }
        if (piece == 0) {
            if (total > 0) return;
            // Nothing at all: an empty file, or one whose size the kernel does not know.
            break;
        }
        if (errno == EINTR) continue;
        // The kernel cannot copy between these two files; a buffer can.
        if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EBADF) break;
        throw FileError::fromErrno(path_, "write", errno);
    }
    std::vector<std::uint8_t> buffer(copyPieceBytes);
    while (const std::size_t got = source.readUpTo(buffer)) {
        write({buffer.data(), got});
        total += got;
        copied(total);
    }
}

void FileHandle::setModifiedMs(std::int64_t milliseconds) {
    std::int64_t seconds = milliseconds / 1000;
    std::int64_t rest = milliseconds % 1000;
    if (rest < 0) {
        seconds -= 1;
        rest += 1000;
    }
    const struct ::timespec times[2] = {{0, UTIME_OMIT},
                                        {static_cast<::time_t>(seconds), static_cast<long>(rest * 1'000'000)}};
    if (::futimens(descriptor_, times) != 0) throw FileError::fromErrno(path_, "set the modification time of", errno);
}

void FileHandle::sync() {
    if (::fsync(descriptor_) != 0) throw FileError::fromErrno(path_, "write", errno);
}

void FileHandle::close() {
    const int descriptor = std::exchange(descriptor_, -1);
    if (descriptor >= 0 && ::close(descriptor) != 0) throw FileError::fromErrno(path_, "write", errno);
}

} // namespace cadenzio
