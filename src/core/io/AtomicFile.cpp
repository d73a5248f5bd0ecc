#include "core/io/AtomicFile.hpp"

#include "core/io/FileHandle.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cadenzio {
namespace {

[[noreturn]] void failWithErrno(const std::filesystem::path& path, const char* action, int error) {
    throw FileError::fromErrno(path, action, error);
}

} // namespace

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL) return false;
    struct stat existing {};
    if (::lstat(to.c_str(), &existing) == 0) {
        errno = EEXIST;
        return false;
    }
    return errno == ENOENT && ::rename(from.c_str(), to.c_str()) == 0;
}

FileError FileError::fromErrno(const std::filesystem::path& path, const char* action, int error) {
    return FileError(path, std::string("Could not ") + action + " " + path.string() + ": " + std::strerror(error),
                     std::error_code(error, std::generic_category()));
}

FileError FileError::notARegularFile(const std::filesystem::path& path) {
    return FileError(path, "Could not open " + path.string() + ": it is not a regular file");
}

FileError FileError::tooLarge(const std::filesystem::path& path, std::uint64_t limit) {
    return FileError(path,
                     "Could not read " + path.string() + ": it is larger than " + std::to_string(limit) + " bytes");
}

void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, AtomicWriteOptions options) {
    const std::filesystem::path folder = path.parent_path();
    if (options.createParents && !folder.empty()) {
        std::error_code ec;
        if (!std::filesystem::exists(folder, ec)) {
            std::filesystem::create_directories(folder, ec);
            if (ec) failWithErrno(folder, "create the folder", ec.value());
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
        }
    }
    std::string hiddenName(".");
    hiddenName += path.filename().string();
    hiddenName += ".XXXXXX";
    std::string temporary = (folder / hiddenName).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) failWithErrno(path, "write", errno);
    // mkstemp creates the file with mode 0600; widen it only when asked.
    if (::fchmod(fd, static_cast<mode_t>(options.mode)) != 0 || !writeAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        failWithErrno(path, "write", error);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        failWithErrno(path, "write", error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        failWithErrno(path, "write", error);
    }
    syncFolder(folder);
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::uint64_t maxBytes) {
    std::optional<FileHandle> file = FileHandle::openForReadingIfPresent(path);
    if (!file) return std::nullopt;
    const std::uint64_t size = file->size();
    if (size > maxBytes) throw FileError::tooLarge(path, maxBytes);
    // One byte of room beyond the size tells a file that grew while it was read.
    std::string content(static_cast<std::size_t>(size) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        auto* into = reinterpret_cast<std::uint8_t*>(content.data()) + filled;
        const std::size_t got = file->readUpTo({into, content.size() - filled});
        filled += got;
        if (filled < content.size()) break;
        if (content.size() > maxBytes) throw FileError::tooLarge(path, maxBytes);
        content.resize(std::min<std::uint64_t>(content.size() * 2, maxBytes + 1));
    }
    content.resize(filled);
    return content;
}

} // namespace cadenzio
