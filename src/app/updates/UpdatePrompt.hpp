// What the update window shows at one stage of an update session, as plain values.
#pragma once

#include <string>

namespace cadenzio {

struct UpdatePrompt {
    enum class Stage {
        /// A check the operator asked for is running.
        checking,
        /// An update is available: release notes; install, remind me later or skip.
        updateFound,
        /// The update is being downloaded, verified and installed.
        installing,
        /// The new version is installed and starts next time; restart now or later.
        installed,
        /// No newer version.
        upToDate,
        /// A check or an install failed, or was refused; `message` says why.
        failed,
    };

    Stage stage = Stage::checking;
    /// The offered version (installed version for `upToDate`).
    std::string displayVersion;
    /// The running version.
    std::string installedVersion;
    std::string releaseNotes;
    std::string message;

    friend bool operator==(const UpdatePrompt&, const UpdatePrompt&) = default;
};

/// The operator's answer to the update window.
enum class UpdateReply { install, remindLater, skipVersion, restart, close };

} // namespace cadenzio
