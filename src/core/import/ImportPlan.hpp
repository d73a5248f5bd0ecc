// The outcome of planning an import: the files that become tracks (or songs) and
// the files left out with their reasons, both in the order the files were given.
#pragma once

#include "core/import/ImportSkipReason.hpp"
#include "core/model/TrackKind.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace cadenzio {

struct PlannedTrack {
    /// Position of the file in the list given to the planner.
    std::size_t candidateIndex = 0;
    /// The file's display name.
    std::string name;
    /// Mono or stereo audio, or MIDI.
    TrackKind kind = TrackKind::audioMono;

    bool operator==(const PlannedTrack&) const = default;
};

struct SkippedImport {
    /// The file's display name.
    std::string name;
    ImportSkipReason reason;

    bool operator==(const SkippedImport&) const = default;
};

struct ImportPlan {
    std::vector<PlannedTrack> tracks;
    std::vector<SkippedImport> skipped;

    bool operator==(const ImportPlan&) const = default;
};

} // namespace cadenzio
