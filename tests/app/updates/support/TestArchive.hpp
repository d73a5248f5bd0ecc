// Release archives (xz-compressed tar) made by the tests, including hostile ones
// that no release tool would write: absolute and ".." paths, links that leave the
// tree, special files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cadenzio::testing {

struct TestArchiveEntry {
    enum class Kind { file, folder, symbolicLink, hardLink, fifo, hole };
    Kind kind = Kind::file;
    std::string path;
    /// The contents of a file, the target of a link, or the size of a hole in decimal.
    std::string data;
    unsigned mode = 0644;

    static TestArchiveEntry file(std::string path, std::string contents, unsigned mode = 0644) {
        return {Kind::file, std::move(path), std::move(contents), mode};
    }
    static TestArchiveEntry folder(std::string path) { return {Kind::folder, std::move(path), {}, 0755}; }
    static TestArchiveEntry symbolicLink(std::string path, std::string target) {
        return {Kind::symbolicLink, std::move(path), std::move(target), 0777};
    }
    static TestArchiveEntry hardLink(std::string path, std::string target) {
        return {Kind::hardLink, std::move(path), std::move(target), 0644};
    }
    static TestArchiveEntry fifo(std::string path) { return {Kind::fifo, std::move(path), {}, 0644}; }
    /// A sparse file that is one hole of `size` bytes: its entry holds no data at all.
    static TestArchiveEntry hole(std::string path, std::uint64_t size) {
        return {Kind::hole, std::move(path), std::to_string(size), 0644};
    }
};

/// The archive's bytes, compressed at the fastest level.
std::string makeTarXz(const std::vector<TestArchiveEntry>& entries);

/// A runnable tree of a version: "run.sh" prints the version; "lib/" holds a
/// library with a versioned link beside it, as real trees do.
std::vector<TestArchiveEntry> versionTree(const std::string& version);

} // namespace cadenzio::testing
