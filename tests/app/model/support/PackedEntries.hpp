// The entries of a playlist file for tests: one entry as its index holds it,
// an entry whose audio is damaged while the file keeps its stamp (size and
// modification time), so that its working folder still counts as current, and
// an entry damaged in its middle, its header and index intact, as a failing
// disk leaves it.
#pragma once

#include "core/showfiles/ShowPackageFormat.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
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

/// Changes 4 KiB in the middle of the entry's records (all of them when they are shorter).
inline void damageMiddleOfEntry(const std::filesystem::path& file, const std::string& path) {
    const ShowPackageFormat::Entry entry = packedEntry(file, path);
    const std::uint64_t records = entry.length - 16;
    const std::uint64_t length = std::min<std::uint64_t>(4096, records);
    std::string bytes = readFile(file);
    for (std::uint64_t i = 0, at = entry.offset + 16 + (records - length) / 2; i < length; ++i) bytes[at + i] ^= 0x5a;
    writeFile(file, bytes);
}

} // namespace cadenzio::testing
