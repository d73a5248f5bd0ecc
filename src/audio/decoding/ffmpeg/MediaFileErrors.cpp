/*
 * Builds the two file errors with their localized texts; callers throw them, and only the read
 * error carries a system code.
 */
#include "audio/decoding/ffmpeg/MediaFileErrors.hpp"

namespace cadenzio::media {

FileError readError(const std::filesystem::path& path, std::error_code code) {
    return FileError(path, LocalizedText("The file could not be read."), code);
}

FileError writeError(const std::filesystem::path& path) {
    return FileError(path, LocalizedText("The file could not be written. Try another folder."));
}

} // namespace cadenzio::media
