// A file as the file system knows it at one moment: which file it is (its device
// and inode) and how it stands (its size and its modification time in
// nanoseconds), and, where its reader took one, a digest of what it holds. Two
// identities taken the same way of one path are equal only while nothing replaced
// or wrote to the file in between. The change time plays no part: a change of
// mode, a link made to the file or an extended attribute set moves it while the
// bytes stay. Where both hold a digest neither the modification time nor the
// inode plays any: `touch` moves the time while the bytes stay, a copy of the
// same bytes renamed over the file (as sync tools and editors save) is a new inode
// of the same version, and a file system that keeps whole seconds (FAT two) gives
// a version of the same size written within that time the modification time of
// the one before; the digest tells versions apart. Where only one holds a digest
// (the other's could not be read), the same file of the same size is the same
// version: a digest missing on one side tells of no other version.
#pragma once

#include "core/crypto/Sha256.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>

struct stat;

namespace cadenzio {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    /// A digest of what the file holds, in the part its reader tells versions
    /// apart by; none where none was taken.
    std::optional<Sha256Digest> contents;

    /// The file at the path, links followed, without a digest; none when there is
    /// none or it cannot be looked at.
    static std::optional<FileIdentity> of(const std::filesystem::path& path);
    /// The file the status describes, without a digest.
    static FileIdentity fromStatus(const struct ::stat& status);
    /// Whether both are the same file (the same device and inode), changed or not.
    bool isSameFileAs(const FileIdentity& other) const { return device == other.device && inode == other.inode; }

    /// Of the same size, holding the same digest; where one has a digest and the
    /// other none (it could not be read), the same file; without digests, the same
    /// file with the same modification time.
    bool operator==(const FileIdentity& other) const {
        if (size != other.size) return false;
        if (contents && other.contents) return *contents == *other.contents;
        return isSameFileAs(other) && (contents || other.contents || modifiedNs == other.modifiedNs);
    }
};

} // namespace cadenzio
