/*
 * Matches a file to a drop type in one of two ways: by its lowercased name extension for the exact
 * formats, or by the kind the import detects for the broad ones.
 */
#include "ui/timeline/MediaDropType.hpp"

#include "core/import/FileNameParts.hpp"
#include "core/import/ImportedMediaKind.hpp"

#include <string>

namespace cadenzio {

bool conforms(const std::filesystem::path& file, MediaDropType type) {
    const std::string extension = FileNameParts::split(file.filename().string()).lowercasedExtension();
    // An empty result equals none of the kinds, so a file of unknown kind fails the audio, video
    // and MIDI tests but still passes as fileURL.
    const std::optional<ImportedMediaKind> kind = ImportedMediaKind::detect(file);
    switch (type) {
    case MediaDropType::fileURL: return true;
    case MediaDropType::wav: return extension == "wav";
    case MediaDropType::aiff: return extension == "aif" || extension == "aiff";
    case MediaDropType::audio: return kind == ImportedMediaKind::audio;
    case MediaDropType::movie:
    case MediaDropType::video: return kind == ImportedMediaKind::video;
    case MediaDropType::mpeg4Movie: return extension == "mp4" || extension == "m4v";
    case MediaDropType::midi: return kind == ImportedMediaKind::midi;
    }
    return false;
}

} // namespace cadenzio
