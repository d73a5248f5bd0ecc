// One whole run of the pre-show check on the caller's thread: lists the show's
// media, reads each file (telling the host how far it is), asks the host for the
// facts of the running system, judges the show and builds the report. A stop
// request ends the run without a report, so a check that did not read every file
// is never reported as finished.
#pragma once

#include "core/model/ShowDocument.hpp"
#include "core/preflight/PreflightEnvironment.hpp"
#include "core/preflight/PreflightReport.hpp"
#include "core/preflight/PreflightState.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>

namespace cadenzio {

struct PreflightRun {
    struct Host {
        /// The facts of the running system, asked for once the files are read.
        std::function<PreflightEnvironment()> environment;
        /// A running state before each file; may be empty.
        std::function<void(const PreflightState&)> progress;
    };

    /// Runs the check of `document`, whose media lie in the media folder of
    /// `showFolder`; without a folder (a show never saved) no file is read.
    /// None when a stop was requested before the report was made.
    static std::optional<PreflightReport> run(const ShowDocument& document,
                                              const std::optional<std::filesystem::path>& showFolder, const Host& host,
                                              std::stop_token stop = {});
};

} // namespace cadenzio
