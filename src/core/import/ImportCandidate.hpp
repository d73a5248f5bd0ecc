// One media file offered for import, as the import planner sees it: its name,
// detected kind, channel count and duration.
#pragma once

#include "core/import/ImportedMediaKind.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace cadenzio {

struct ImportCandidate {
    /// The file's name with its extension.
    std::string fileName;
    /// None when the file is of no recognised kind.
    std::optional<ImportedMediaKind> kind;
    /// Channels of an audio file; none when reading the file failed.
    std::optional<std::int64_t> channelCount;
    /// Carried along for the caller; planning does not use it.
    double durationSeconds = 0;

    /// The file name without its extension (only the last "." and what follows go).
    std::string displayName() const;

    bool operator==(const ImportCandidate&) const = default;
};

} // namespace cadenzio
