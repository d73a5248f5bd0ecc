// What the update window's driver asks and tells its owner about showing
// updates, on the main thread.
#pragma once

#include "app/updates/UpdateItem.hpp"
#include "app/updates/UpdaterDelegate.hpp"

namespace cadenzio {

/// What the updater knows of an update it is about to show or hold back.
struct UpdateState {
    UpdateCheckKind check = UpdateCheckKind::background;

    friend bool operator==(const UpdateState&, const UpdateState&) = default;
};

class UserDriverDelegate {
public:
    virtual ~UserDriverDelegate() = default;
    /// True lets a scheduled update be held back (no window) when
    /// `shouldHandleShowingScheduledUpdate` says no.
    virtual bool supportsGentleScheduledUpdateReminders() = 0;
    /// Whether the updater should show an update that a scheduled check found;
    /// `immediateFocus` tells whether the application's window is the active one.
    virtual bool shouldHandleShowingScheduledUpdate(const UpdateItem& item, bool immediateFocus) = 0;
    /// The updater is about to show the update (`handleShowing`) or hold it back.
    virtual void willHandleShowingUpdate(bool handleShowing, const UpdateItem& item, const UpdateState& state) = 0;
    /// The operator brought a held-back update up.
    virtual void didReceiveUserAttention(const UpdateItem& item) = 0;
    /// The update window is about to close for good: the session is over.
    virtual void willFinishUpdateSession() = 0;
};

} // namespace cadenzio
