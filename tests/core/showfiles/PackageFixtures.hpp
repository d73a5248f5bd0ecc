// Helpers of the packed-file tests: byte edits of a packed file, packed files
// crafted with a chosen index, and the scratch folders of every file test.
#pragma once

#include "core/io/AtomicFile.hpp"
#include "core/io/FileHandle.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "core/showfiles/ShowPackageError.hpp"
#include "core/showfiles/ShowPackageFormat.hpp"
#include "core/showfiles/ShowPackageRecords.hpp"
#include "core/showfiles/support/RewrittenIndex.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace cadenzio {

namespace fs = std::filesystem;
using Bytes8 = std::vector<std::uint8_t>;
using testing::readFile;
using testing::rewriteIndex;
using testing::ScratchFolder;
using testing::snapshot;
using testing::writeFile;

inline void PrintTo(const ShowPackageError& error, std::ostream* out) {
    *out << "ShowPackageError(" << static_cast<int>(error.code()) << ", version " << error.version() << ", path \""
         << error.path() << "\", kind " << static_cast<int>(error.kind()) << ")";
}

/// Unpacks into a new folder and returns its snapshot.
inline std::map<std::string, std::string> unpacked(const fs::path& package,
                                                   ShowPackageKind kind = ShowPackageKind::orvoPlaylist) {
    ScratchFolder out;
    ShowPackage::unpack(package, out / "x", kind);
    return snapshot(out / "x");
}

/// The ShowPackageError the call throws, or none.
inline std::optional<ShowPackageError> packageError(const std::function<void()>& call) {
    try {
        call();
    } catch (const ShowPackageError& error) {
        return error;
    }
    return std::nullopt;
}

inline void setModified(const fs::path& file, long seconds) {
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

/// Bytes that differ from chunk to chunk and from seed to seed.
inline std::string patterned(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 131 + i / 4093 + seed * 7);
    return bytes;
}

/// Stops this process's writes at a file size, as a full disk would; restores the limit when destroyed.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // Refused writes then fail with EFBIG instead of ending the process.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = saved_;
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit saved_ {};
    void (*previousHandler_)(int) = nullptr;
};

/// A relative path of exactly `length` bytes (at least one): folders whose names are one
/// byte under NAME_MAX, then a file name of what is left.
inline std::string pathOfLength(std::size_t length) {
    std::string path;
    while (length - path.size() > NAME_MAX) path += std::string(NAME_MAX - 1, 'd') + "/";
    return path + std::string(length - path.size(), 'f');
}

inline std::uint64_t indexOffsetOf(const std::string& package) {
    return ShowPackageFormat::readUInt64(reinterpret_cast<const std::uint8_t*>(package.data()) + 22);
}

inline void setIndexOffset(std::string& package, std::uint64_t offset) {
    ShowPackageFormat::putUInt64(reinterpret_cast<std::uint8_t*>(package.data()) + 22, offset);
}

} // namespace cadenzio
