// Reads the media files of a pre-show check to their ends and records whether
// each can be played. Audio files and the sound of videos are decoded
// completely: a read error, a damaged or encrypted packet, no sound at all, or
// less sound than the file's header promises makes a file unreadable. MIDI files
// must parse; a video without sound must read packet by packet to its end. A
// path that would lead out of the media folder counts as missing.
//
// Runs on the caller's thread and keeps no more than one decoded piece in
// memory. A stop request ends the reading between files and inside a file; a
// file whose reading was stopped gets no status, so it is never taken as read.
#pragma once

#include "core/preflight/PreflightChecker.hpp"
#include "core/preflight/PreflightFile.hpp"
#include "core/preflight/PreflightFileStatus.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

namespace cadenzio {

struct PreflightFileReader {
    struct Outcome {
        /// One status per file read to a verdict, by track id.
        PreflightChecker::FileStatusTable fileStatus;
        /// The reading ended at a stop request, before every file had a verdict.
        bool stopped = false;
    };
    /// Called before each file with the number of files done and the total.
    using Progress = std::function<void(std::int64_t done, std::int64_t total, const PreflightFile& file)>;

    /// Reads the files in order; a path shared by several tracks is read once.
    static Outcome readAll(const std::vector<PreflightFile>& files, const std::filesystem::path& mediaFolder,
                           std::stop_token stop = {}, const Progress& progress = {});

    /// One file's status; none when the stop was requested before its end.
    static std::optional<PreflightFileStatus> read(const PreflightFile& file, const std::filesystem::path& mediaFolder,
                                                   std::stop_token stop = {});
};

} // namespace cadenzio
