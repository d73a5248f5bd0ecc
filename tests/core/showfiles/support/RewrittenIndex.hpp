// Packed files with an index chosen by a test or a benchmark: the file's own
// index, edited, sealed under the file's key and appended, the header pointing at
// it. The records it lists stay where they are.
#pragma once

#include "core/io/FileHandle.hpp"
#include "core/showfiles/ShowPackageFormat.hpp"
#include "core/showfiles/ShowPackageKeys.hpp"
#include "core/showfiles/ShowPackageKind.hpp"
#include "core/showfiles/ShowPackageRecords.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace cadenzio::testing {

/// Gives the package a new index made from its current one by `edit`.
inline void rewriteIndex(const std::filesystem::path& package, ShowPackageKind kind,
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

} // namespace cadenzio::testing
