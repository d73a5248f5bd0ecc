// What the updater asks its owner: whether a check may run now. Asked on the
// main thread before every check, and again right before an install.
#pragma once

#include "app/updates/UpdateError.hpp"

#include <optional>

namespace cadenzio {

/// How a check came about.
enum class UpdateCheckKind {
    /// The operator asked; the update window shows its progress and result.
    userInitiated,
    /// The schedule (at start and once a day); only a found update is shown, if at all.
    background,
};

class UpdaterDelegate {
public:
    virtual ~UpdaterDelegate() = default;
    /// None allows the step; an error refuses it (a user-initiated check shows the error).
    virtual std::optional<UpdateError> mayPerformUpdateCheck(UpdateCheckKind kind) = 0;
};

} // namespace cadenzio
