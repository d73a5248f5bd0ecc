#include "core/io/AtomicFile.hpp"

#include <cerrno>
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

FileError FileError::fromErrno(const std::filesystem::path& path, const char* action, int error) {
    return FileError(path, std::string("Could not ") + action + " " + path.string() + ": " + std::strerror(error));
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

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        failWithErrno(path, "read", errno);
    }
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            failWithErrno(path, "read", error);
        }
        if (got == 0) break;
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return content;
}

} // namespace cadenzio
