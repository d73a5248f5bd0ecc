#include "core/import/MediaImport.hpp"

#include "core/foundation/Uuid.hpp"
#include "core/import/FileNameParts.hpp"
#include "core/import/MediaImportError.hpp"
#include "core/io/AtomicFile.hpp"
#include "core/io/DiskReservation.hpp"
#include "core/io/FileHandle.hpp"
#include "core/io/SafeRelativePath.hpp"
#include "core/showfiles/ShowBundlePaths.hpp"
#include "core/text/Format.hpp"
#include "core/text/UnicodeText.hpp"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <vector>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDefaultExtension = "wav";

/// The name the copy is stored under, before any "-n" suffix, in canonical
/// composition. It must stay one entry of the media folder, and be text.
std::string baseName(const FileNameParts& source, const std::optional<std::string>& preferredName) {
    const std::string_view base = preferredName && !preferredName->empty() ? *preferredName : source.base;
    return nfc(SafeRelativePath::entryName(replacingInvalidUtf8(base)));
}

/// The n-th name tried: "base.ext", then "base-1.ext", "base-2.ext", ….
std::string candidateName(const std::string& base, std::string_view extension, std::uint64_t n) {
    if (n == 0) return format("%@.%@", {base, extension});
    return format("%@-%lu.%@", {base, n, extension});
}

/// Copies the source's bytes into a new hidden file of `folder`, made durable,
/// and returns its path. Its room on the disk is taken first, and what it has
/// written is told as it goes: the disk counts those bytes, so that a file judged
/// meanwhile counts on the room still to be written alone. Nothing is left behind
/// when this throws.
fs::path copyToTemporaryFile(const fs::path& source, const fs::path& folder) {
    FileHandle input = FileHandle::openForReading(source);
    DiskReservation room(folder, input.size());
    const fs::path temporary = folder / (".import-" + Uuid::random().string() + ".part");
    FileHandle output = FileHandle::createNew(temporary);
    try {
        output.copyRestOf(input, [&room](std::uint64_t copied) { room.wrote(copied); });
        output.sync();
        output.close();
    } catch (...) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
    return temporary;
}

/// Gives the temporary file the first free candidate name. The rename itself
/// refuses an existing entry, so a name taken meanwhile is skipped, never replaced.
std::string placeUnderFreeName(const fs::path& temporary, const fs::path& folder, const std::string& base,
                               std::string_view extension) {
    for (std::uint64_t n = 0;; ++n) {
        std::string name = candidateName(base, extension, n);
        const fs::path target = folder / name;
        if (renameWithoutReplacing(temporary, target)) {
            syncFolder(folder);
            return name;
        }
        if (errno != EEXIST) throw FileError::fromErrno(target, "create", errno);
    }
}

/// The source moved to a new hidden file of `folder`, made durable, or copied
/// there where it lies on another file system; returns its path.
fs::path moveToTemporaryFile(const fs::path& source, const fs::path& folder) {
    const fs::path temporary = folder / (".import-" + Uuid::random().string() + ".part");
    if (::rename(source.c_str(), temporary.c_str()) != 0) {
        if (errno != EXDEV) throw FileError::fromErrno(source, "move", errno);
        const fs::path copied = copyToTemporaryFile(source, folder);
        std::error_code ignored;
        fs::remove(source, ignored);
        return copied;
    }
    try {
        FileHandle::openForReading(temporary).sync();
    } catch (...) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
    return temporary;
}

/// The media folder of the show folder, made where it is missing.
fs::path madeMediaFolder(const fs::path& showFolder) {
    const fs::path mediaFolder = showFolder / ShowBundlePaths::mediaDirectory;
    std::error_code created;
    fs::create_directories(mediaFolder, created);
    if (created) throw FileError::fromErrno(mediaFolder, "create the folder", created.value());
    return mediaFolder;
}

/// Brings the source into the media folder with `bring` (a copy or a move to a
/// hidden file) and gives it its free name.
std::string store(const fs::path& source, const fs::path& showFolder, const std::optional<std::string>& preferredName,
                  fs::path (*bring)(const fs::path&, const fs::path&)) {
    const fs::path mediaFolder = madeMediaFolder(showFolder);

    // A file name is bytes; the copy's name is text, which documents refer to it by.
    const std::string sourceName = replacingInvalidUtf8(source.filename().string());
    const FileNameParts parts = FileNameParts::split(sourceName);
    const std::string base = baseName(parts, preferredName);
    const std::string_view extension = parts.extension.empty() ? kDefaultExtension : parts.extension;

    fs::path temporary;
    try {
        temporary = bring(source, mediaFolder);
        return placeUnderFreeName(temporary, mediaFolder, base, extension);
    } catch (const FileError&) {
        std::error_code ignored;
        if (!temporary.empty()) fs::remove(temporary, ignored);
        // The file system's own error goes along as the cause.
        std::throw_with_nested(MediaImportError(MediaImportError::Code::copyFailed));
    }
}

} // namespace

std::string MediaImport::importAudioFile(const fs::path& source, const fs::path& showFolder,
                                         const std::optional<std::string>& preferredName) {
    return importMediaFile(source, showFolder, preferredName);
}

std::string MediaImport::importMediaFile(const fs::path& source, const fs::path& showFolder,
                                         const std::optional<std::string>& preferredName) {
    return store(source, showFolder, preferredName, copyToTemporaryFile);
}

std::string MediaImport::moveMediaFile(const fs::path& source, const fs::path& showFolder,
                                       const std::optional<std::string>& preferredName) {
    return store(source, showFolder, preferredName, moveToTemporaryFile);
}

} // namespace cadenzio
