// The entries of a playlist file for tests: one entry as its index holds it,
// and an entry whose audio is damaged while the file keeps its stamp (size and
// modification time), so that its working folder still counts as current.
#pragma once

#include "core/showfiles/ShowPackageFormat.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fcntl.h>
#include <filesystem>
#include <string>

namespace cadenzio::testing {

inline ShowPackageFormat::Entry packedEntry(const std::filesystem::path& file, const std::string& path) {
    for (const ShowPackageFormat::Entry& entry :
         ShowPackageFormat::readIndex(file, ShowPackageKind::orvoPlaylist, ShowPackageKeys::defaultKeys()).entries)
        if (entry.path == path) return entry;
    ADD_FAILURE() << "no entry " << path;
    return {};
}

/// Flips a byte inside the entry's first chunk record.
inline void damageEntryKeepingStamp(const std::filesystem::path& file, const std::string& path) {
    struct ::stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    std::string bytes = readFile(file);
    bytes[packedEntry(file, path).offset + 16 + 4 + 20] ^= 0x5a;
    writeFile(file, bytes);
    const struct ::timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

} // namespace cadenzio::testing
