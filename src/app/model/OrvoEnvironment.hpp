// What the model takes from the process environment: the library-folder override
// for tests and demonstrations ("CADENZIO_ORVO_LIBRARY"), the folder of the
// demonstration import ("CADENZIO_ORVO_IMPORT"), showing the newest release notes
// at every start ("CADENZIO_ORVO_WHATS_NEW"), and the test-host option, which
// tests set to run the model without audio, phone remote, key monitor,
// display-awake activity or timers.
#pragma once

#include <filesystem>
#include <optional>

namespace cadenzio {

struct OrvoEnvironment {
    /// The library folder to use instead of the one in the user's data folder.
    /// Nothing of the user's own state (last playlist, PIN, resume position) is
    /// written while it is set.
    std::optional<std::filesystem::path> libraryFolder;
    /// Files to add to an empty playlist at start, together with `libraryFolder`.
    std::optional<std::filesystem::path> importFolder;
    /// The newest release notes are shown at every start and never marked seen.
    bool showsLatestWhatsNew = false;
    /// The model runs inside a test: nothing outside it is started.
    bool isTestHost = false;

    /// The variables of this process; a variable set to the empty text counts as
    /// absent, a relative path is taken from the working folder. Never a test host.
    static OrvoEnvironment fromProcess();
};

} // namespace cadenzio
