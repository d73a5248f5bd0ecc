// The updater together with its update window: what the application holds once
// updates are started. The controller never starts the updater itself; its owner
// does, when it is ready to.
#pragma once

#include "app/updates/Updater.hpp"

namespace cadenzio {

class UpdaterController {
public:
    /// The delegates must outlive the controller.
    UpdaterController(UpdaterConfiguration configuration, UpdaterDelegate& delegate,
                      UserDriverDelegate& userDriverDelegate)
        : updater_(std::move(configuration), delegate, userDriverDelegate) {}

    Updater& updater() { return updater_; }

    /// The operator's "Check for Updates…": a check shown in the update window.
    void checkForUpdates() { updater_.checkForUpdates(); }

private:
    Updater updater_;
};

} // namespace cadenzio
