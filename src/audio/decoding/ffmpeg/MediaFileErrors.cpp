#include "audio/decoding/ffmpeg/MediaFileErrors.hpp"

#include "core/localization/Localization.hpp"

namespace cadenzio::media {

FileError readError(const std::filesystem::path& path) { return FileError(path, L("The file could not be read.")); }

FileError writeError(const std::filesystem::path& path) {
    return FileError(path, L("The file could not be written. Try another folder."));
}

} // namespace cadenzio::media
