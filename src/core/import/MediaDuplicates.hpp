// Media files of a show folder with identical contents: which of each set of
// identical files to keep, which to remove and how many bytes that saves, the
// document's media paths moved to the kept files, and whether a file about to be
// added is already in the folder. Identity is the file size and a SHA-256
// fingerprint. Files are only read; nothing here changes or deletes one, and
// what cannot be read is left out.
#pragma once

#include "core/model/ShowDocument.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace cadenzio {

struct MediaDuplicates {
    MediaDuplicates() = delete;

    /// A set of identical files; paths are relative to the show folder's "media" folder.
    struct Group {
        std::string keep;
        /// The other files, in keep order.
        std::vector<std::string> remove;
        /// The size of each file of the group.
        std::uint64_t sizeBytes = 0;

        std::uint64_t savedBytes() const { return sizeBytes * remove.size(); }

        bool operator==(const Group&) const = default;
    };

    /// The number of bytes read, in lower-case hexadecimal, "-", and their SHA-256
    /// digest in lower-case hexadecimal; none when the file cannot be opened.
    static std::optional<std::string> fingerprint(const std::filesystem::path& file);

    /// The regular files below the show folder's "media" folder, sorted, without
    /// the files below "video-filmstrips" and the ".DS_Store" directly in "media".
    static std::vector<std::string> mediaFiles(const std::filesystem::path& showFolder);

    /// A file of the show folder's "media" folder with the same contents as `file`:
    /// the first, in sorted order, of the candidates (or of every media file when none
    /// are given). None for an empty file. Candidates that could lead outside the
    /// media folder are ignored.
    static std::optional<std::string>
    existingIdentical(const std::filesystem::path& file, const std::filesystem::path& showFolder,
                      const std::optional<std::set<std::string>>& candidates = std::nullopt);

    /// Every set of two or more identical, non-empty media files, sorted by `keep`. A
    /// file the document refers to is kept before one it does not; then the shorter
    /// path; then the path first in text order.
    static std::vector<Group> groups(const std::filesystem::path& showFolder, const ShowDocument& document);

    /// The document with each media path that is a key of the map replaced by its
    /// value (looked up once: a→b and b→c turn a into b).
    static ShowDocument remap(ShowDocument document, const std::map<std::string, std::string>& replacing);
};

} // namespace cadenzio
