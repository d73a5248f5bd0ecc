// Decides, without touching any file, which offered media files become tracks of
// one song or songs of their own, which are left out and why, and tells the
// operator the outcome in one text.
#pragma once

#include "core/import/ImportCandidate.hpp"
#include "core/import/ImportPlan.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio {

class MediaImportPlanner {
public:
    /// Skipped files the summary lists by name.
    static constexpr std::size_t summaryListedSkips = 8;

    MediaImportPlanner() = delete;

    /// Tracks for a song that already has `existingTrackCount` tracks: mono and
    /// stereo audio and MIDI files become tracks while the song has room.
    static ImportPlan plan(const std::vector<ImportCandidate>& candidates, std::int64_t existingTrackCount);
    /// One new song per file; each planned track stands for a song of its own.
    static ImportPlan planSongs(const std::vector<ImportCandidate>& candidates);

    /// "Imported: n unit." and, when files were skipped, their count and up to
    /// eight of them with their reasons, in the current interface language.
    /// `unit` comes translated from the caller.
    static std::string summary(std::int64_t imported, std::string_view unit, const std::vector<SkippedImport>& skipped);

    /// The candidates in the order a file manager lists their file names
    /// (case ignored, numbers by value, the interface language's alphabet);
    /// names that compare equal keep their order.
    static std::vector<ImportCandidate> sortedByName(std::vector<ImportCandidate> candidates);
};

} // namespace cadenzio
