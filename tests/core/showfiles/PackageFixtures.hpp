// Helpers of the packed-file tests: scratch folders, folder snapshots, byte
// edits of a packed file, and packed files crafted with a chosen index.
#pragma once

#include "core/io/AtomicFile.hpp"
#include "core/io/FileHandle.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "core/showfiles/ShowPackageError.hpp"
#include "core/showfiles/ShowPackageFormat.hpp"
#include "core/showfiles/ShowPackageRecords.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace cadenzio {

namespace fs = std::filesystem;
using Bytes8 = std::vector<std::uint8_t>;

inline void PrintTo(const ShowPackageError& error, std::ostream* out) {
    *out << "ShowPackageError(" << static_cast<int>(error.code()) << ", version " << error.version() << ", path \""
         << error.path() << "\", kind " << static_cast<int>(error.kind()) << ")";
}

/// A fresh folder under the temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        static std::atomic<int> counter{0};
        path_ = fs::temp_directory_path() /
                ("cadenzio-package-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() { fs::remove_all(path_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const fs::path& relative) const { return path_ / relative; }

private:
    fs::path path_;
};

inline void writeFile(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Every regular file below the folder by its relative path, with its contents.
inline std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = readFile(entry.path());
    return files;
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

inline std::uint64_t indexOffsetOf(const std::string& package) {
    return ShowPackageFormat::readUInt64(reinterpret_cast<const std::uint8_t*>(package.data()) + 22);
}

inline void setIndexOffset(std::string& package, std::uint64_t offset) {
    ShowPackageFormat::putUInt64(reinterpret_cast<std::uint8_t*>(package.data()) + 22, offset);
}

/// Gives the package a new index made from its current one by `edit`, sealed under
/// the file's own key and appended, with the header pointing at it.
inline void rewriteIndex(const fs::path& package, ShowPackageKind kind,
                         const std::function<void(std::vector<ShowPackageFormat::Entry>&)>& edit) {
    auto index = ShowPackageFormat::readIndex(package, kind, ShowPackageKeys::defaultKeys());
    edit(index.entries);
    FileHandle file = FileHandle::openForUpdating(package);
    const std::uint64_t at = file.seekToEnd();
    ShowPackageRecords records(ShowPackageFormat::derivedKey(index.salt, kind, ShowPackageKeys::defaultKeys()));
    ShowPackageFormat::writeIndex(index.entries, records, kind, file);
    std::uint8_t offset[8];
    ShowPackageFormat::putUInt64(offset, at);
    file.seek(22);
    file.write(offset);
}

} // namespace cadenzio
