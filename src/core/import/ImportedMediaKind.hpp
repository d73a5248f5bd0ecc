// The kind of a media file the operator adds, told by its file name extension
// alone, and which kinds of track such media may feed.
#pragma once

#include "core/model/TrackKind.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace cadenzio {

class ImportedMediaKind {
public:
    enum Value : std::uint8_t { audio, video, midi };

    constexpr ImportedMediaKind(Value value) : value_(value) {}

    /// The kind belonging to the file's extension, in any letter case; none for an
    /// unknown extension or a name without one. Never looks at the file itself.
    static std::optional<ImportedMediaKind> detect(const std::filesystem::path& file);

    /// The extensions (lower case, without the dot) that `detect` takes for this kind.
    static std::vector<std::string_view> extensions(ImportedMediaKind kind);

    /// Whether media of this kind may be placed on a track of `trackKind`.
    bool isCompatible(TrackKind trackKind) const;

    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

} // namespace cadenzio
