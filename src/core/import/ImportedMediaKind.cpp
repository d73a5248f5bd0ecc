/*
 * Maps file name extensions to media kinds through one table, which serves both detection and the
 * listing of extensions, so the two cannot disagree. A separate switch decides which track kinds
 * accept each media kind.
 */
#include "core/import/ImportedMediaKind.hpp"

#include "core/import/FileNameParts.hpp"

#include <string>
#include <string_view>
#include <utility>

namespace cadenzio {
namespace {

// Entries must be lower case without the dot, because detection compares them with a lowered
// extension. Each extension belongs in one row only, since the first match wins.
constexpr std::pair<std::string_view, ImportedMediaKind::Value> kExtensions[] = {
    {"wav", ImportedMediaKind::audio},  {"aiff", ImportedMediaKind::audio}, {"aif", ImportedMediaKind::audio},
    {"caf", ImportedMediaKind::audio},  {"flac", ImportedMediaKind::audio}, {"mp3", ImportedMediaKind::audio},
    {"m4a", ImportedMediaKind::audio},  {"mov", ImportedMediaKind::video},  {"mp4", ImportedMediaKind::video},
    {"m4v", ImportedMediaKind::video},  {"mkv", ImportedMediaKind::video},  {"avi", ImportedMediaKind::video},
    {"webm", ImportedMediaKind::video}, {"mid", ImportedMediaKind::midi},   {"midi", ImportedMediaKind::midi},
    {"smf", ImportedMediaKind::midi},
};

} // namespace

std::optional<ImportedMediaKind> ImportedMediaKind::detect(const std::filesystem::path& file) {
    // The split views point into a temporary string, which lives until the end of this statement;
    // the lowered copy owns its text and may outlast it.
    const std::string extension = FileNameParts::split(file.filename().string()).lowercasedExtension();
    for (const auto& [known, kind] : kExtensions)
        if (extension == known) return ImportedMediaKind(kind);
    return std::nullopt;
}

std::vector<std::string_view> ImportedMediaKind::extensions(ImportedMediaKind kind) {
    std::vector<std::string_view> found;
    for (const auto& [extension, value] : kExtensions)
        if (value == kind) found.push_back(extension);
    return found;
}

bool ImportedMediaKind::isCompatible(TrackKind trackKind) const {
    switch (value_) {
    // Channel count plays no part here: audio fits mono and stereo tracks alike.
    case audio: return trackKind == TrackKind::audioMono || trackKind == TrackKind::audioStereo;
    case video: return trackKind == TrackKind::video;
    case midi: return trackKind == TrackKind::midi;
    }
    return false;
}

} // namespace cadenzio
