/*
 * Finds files with equal contents in a show's media folder by narrowing in steps: sizes come from
 * metadata first, and only files whose size matches another are read and hashed. The same
 * fingerprint serves both the check of a single new file and the grouping of the whole folder.
 * Relative paths are joined through a checked helper before a file is touched. Remapping is a
 * separate step that works on the document alone, with the caller supplying the old and new paths.
 */
#include "core/import/MediaDuplicates.hpp"

#include "core/io/AtomicFile.hpp"
#include "core/io/FileHandle.hpp"
#include "core/io/SafeRelativePath.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/text/UnicodeText.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;

// Contents are hashed in blocks of this size, so memory use does not grow with the length of a
// media file.
constexpr std::size_t kReadBlockBytes = 4194304;
/// Top-level folders of "media" whose files are never considered.
constexpr std::array<std::string_view, 1> kIgnoredFolders = {"video-filmstrips"};
/// Folder metadata another system leaves directly in "media".
constexpr std::string_view kFolderMetadataName = ".DS_Store";

/// Unicode code-point order of the texts' canonical compositions.
bool plainTextLess(const std::string& a, const std::string& b) { return nfc(a) < nfc(b); }

/// The size from the file system's metadata; none when it cannot be read.
std::optional<std::uint64_t> fileSize(const fs::path& file) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error) return std::nullopt;
    return size;
}

/// The size of a file of the media folder; none for a path that could lead outside it.
std::optional<std::uint64_t> mediaFileSize(const fs::path& media, const std::string& relativePath) {
    const std::optional<fs::path> file = SafeRelativePath::join(media, relativePath);
    return file ? fileSize(*file) : std::nullopt;
}

// The fingerprint of a file of the media folder; none when the path is refused or the file yields
// no fingerprint.
std::optional<std::string> mediaFingerprint(const fs::path& media, const std::string& relativePath) {
    const std::optional<fs::path> file = SafeRelativePath::join(media, relativePath);
    return file ? MediaDuplicates::fingerprint(*file) : std::nullopt;
}

// Appends two digits per byte, high half first, so byte 0x0A becomes "0a" and the text has a fixed
// length for a given digest.
void appendLowerHex(std::string& out, const unsigned char* bytes, unsigned count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (unsigned i = 0; i < count; ++i) {
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 0x0F]);
    }
}

} // namespace

std::optional<std::string> MediaDuplicates::fingerprint(const fs::path& file) {
    // Held in an optional so that the handle can be opened inside the try block and still be used
    // after it.
    std::optional<FileHandle> input;
    try {
        input.emplace(FileHandle::openForReading(file));
    } catch (const FileError&) {
        return std::nullopt;
    }
    // The unique_ptr frees the digest context on every return path below.
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> hash(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!hash || EVP_DigestInit_ex(hash.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;

    std::vector<std::uint8_t> block(kReadBlockBytes);
    std::uint64_t total = 0;
    for (;;) {
        std::size_t got = 0;
        try {
            got = input->readUpTo(block);
        } catch (const FileError&) {
            break; // a failed read ends the contents there
        }
        // Zero bytes mark the end of the file; a short block before that is hashed with its actual
        // length.
        if (got == 0) break;
        if (EVP_DigestUpdate(hash.get(), block.data(), got) != 1) return std::nullopt;
        total += got;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned digestLength = 0;
    if (EVP_DigestFinal_ex(hash.get(), digest, &digestLength) != 1) return std::nullopt;

    // A 64-bit count needs at most 16 hexadecimal digits, so the buffer always suffices. No
    // terminator is written; the string is built from the end pointer that to_chars returns. A
    // total of 255 bytes gives "ff".
    char count[20];
    std::string text(count, std::to_chars(std::begin(count), std::end(count), total, 16).ptr);
    text.push_back('-');
    appendLowerHex(text, digest, digestLength);
    return text;
}

// Walks the resolved media folder and returns paths relative to it. A missing folder gives an
// empty list, and an error while advancing ends the walk with what was found so far.
std::vector<std::string> MediaDuplicates::mediaFiles(const fs::path& showFolder) {
    std::error_code error;
    // Resolving the folder first lets "media" itself be a link, although links inside it are
    // skipped.
    const fs::path media = fs::canonical(ShowBundleIO::mediaDirectory(showFolder), error);
    if (error) return {};
    // The extra one is for the separator: with "/show/media" (11 characters) the relative part of
    // "/show/media/a.wav" starts at 12.
    const std::size_t baseLength = media.string().size() + 1;

    // Links are neither listed nor followed, so every path found lies inside "media".
    std::vector<std::string> files;
    fs::recursive_directory_iterator it(media, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        std::error_code statusError;
        // Asks for the status of the entry itself, not of a link's target, so a link never counts
        // as a regular file.
        const fs::file_type type = it->symlink_status(statusError).type();
        if (statusError) continue;
        const std::string path = it->path().string();
        std::string relative = path.substr(baseLength);
        // Depth 0 means directly in "media"; a folder of the same name deeper down is still
        // searched.
        if (it.depth() == 0 && type == fs::file_type::directory &&
            std::find(kIgnoredFolders.begin(), kIgnoredFolders.end(), relative) != kIgnoredFolders.end()) {
            it.disable_recursion_pending();
            continue;
        }
        // The metadata name is compared with the whole relative path, so a file of that name in a
        // subfolder is listed. Directories are dropped here but still descended into.
        if (type != fs::file_type::regular || relative == kFolderMetadataName) continue;
        files.push_back(std::move(relative));
    }
    std::stable_sort(files.begin(), files.end(), plainTextLess);
    return files;
}

// Compares sizes before contents, so the new file is hashed only when some candidate has its size.
std::optional<std::string> MediaDuplicates::existingIdentical(const fs::path& file, const fs::path& showFolder,
                                                              const std::optional<std::set<std::string>>& candidates) {
    const std::optional<std::uint64_t> size = fileSize(file);
    if (!size || *size == 0) return std::nullopt;

    std::vector<std::string> paths;
    if (candidates) {
        paths.assign(candidates->begin(), candidates->end());
        std::stable_sort(paths.begin(), paths.end(), plainTextLess);
    } else {
        paths = mediaFiles(showFolder);
    }
    const fs::path media = ShowBundleIO::mediaDirectory(showFolder);
    // The wanted size is known to be present here, so a path that is refused or whose size cannot
    // be read compares unequal and is dropped as well.
    std::erase_if(paths, [&](const std::string& path) { return mediaFileSize(media, path) != size; });
    if (paths.empty()) return std::nullopt;

    const std::optional<std::string> wanted = fingerprint(file);
    if (!wanted) return std::nullopt;
    // Stops at the first match in sorted order, leaving later candidates unread.
    for (const std::string& path : paths)
        if (mediaFingerprint(media, path) == wanted) return path;
    return std::nullopt;
}

// Buckets the files by size, then by fingerprint within a size, and picks the file to keep from
// each bucket of two or more. Three identical files of 10 bytes yield one group with two files to
// remove and 20 bytes saved.
std::vector<MediaDuplicates::Group> MediaDuplicates::groups(const fs::path& showFolder, const ShowDocument& document) {
    const std::set<std::string> referenced = ShowBundleIO::referencedMediaRelativePaths(document);
    // Being referenced outweighs length: a referenced "long-name.wav" is kept before an
    // unreferenced "a.wav". Length is counted in graphemes, not bytes, so accented letters do not
    // make a name count as longer.
    const auto keepsBefore = [&referenced](const std::string& a, const std::string& b) {
        const bool aReferenced = referenced.contains(a);
        if (aReferenced != referenced.contains(b)) return aReferenced;
        const std::size_t aLength = graphemeCount(a), bLength = graphemeCount(b);
        if (aLength != bLength) return aLength < bLength;
        return plainTextLess(a, b);
    };

    // Only files that share their size with another file are read.
    const fs::path media = ShowBundleIO::mediaDirectory(showFolder);
    std::map<std::uint64_t, std::vector<std::string>> bySize;
    for (std::string& path : mediaFiles(showFolder)) {
        const std::optional<std::uint64_t> size = mediaFileSize(media, path);
        // Empty files are left out, as they would all count as identical to each other.
        if (size && *size > 0) bySize[*size].push_back(std::move(path));
    }

    std::vector<Group> groups;
    for (auto& [size, paths] : bySize) {
        // A size that occurs once cannot have a duplicate, which spares reading the file.
        if (paths.size() < 2) continue;
        std::map<std::string, std::vector<std::string>> byFingerprint;
        // The path is moved only after its fingerprint has been taken; files without one drop out
        // of the comparison.
        for (std::string& path : paths)
            if (std::optional<std::string> print = mediaFingerprint(media, path))
                byFingerprint[*print].push_back(std::move(path));
        for (auto& [print, identical] : byFingerprint) {
            if (identical.size() < 2) continue;
            std::stable_sort(identical.begin(), identical.end(), keepsBefore);
            groups.push_back({identical.front(), {identical.begin() + 1, identical.end()}, size});
        }
    }
    // The maps deliver groups by size and then fingerprint, so they are put into the order of the
    // kept paths here.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group& a, const Group& b) { return plainTextLess(a.keep, b.keep); });
    return groups;
}

// Works on its own copy of the document and covers four places: each track's media and video
// source paths, and the manifest's video placeholder and its source. Paths that are unset or not
// in the map stay as they are.
ShowDocument MediaDuplicates::remap(ShowDocument document, const std::map<std::string, std::string>& replacing) {
    const auto replace = [&replacing](std::optional<std::string>& path) {
        if (!path) return;
        if (const auto found = replacing.find(*path); found != replacing.end()) path = found->second;
    };
    for (Song& song : document.songs) {
        for (TrackDefinition& track : song.tracks) {
            replace(track.mediaRelativePath);
            replace(track.videoSourceRelativePath);
        }
    }
    replace(document.manifest.videoPlaceholderRelativePath);
    replace(document.manifest.videoPlaceholderSourceRelativePath);
    return document;
}

} // namespace cadenzio
