// The update window, as the updater sees it: the application implements it with
// its own window (which uses the application's language), tests with a recorder.
// Called on the main thread; the window answers through the reply it was given,
// on the main thread too.
#pragma once

#include "app/updates/UpdatePrompt.hpp"

#include <functional>

namespace cadenzio {

class UpdateUserDriver {
public:
    virtual ~UpdateUserDriver() = default;
    /// Shows the window at this stage (bringing it up if needed). `reply` is valid
    /// until the next `show` or `dismiss`; later calls are ignored.
    virtual void show(const UpdatePrompt& prompt, std::function<void(UpdateReply)> reply) = 0;
    /// Closes the window.
    virtual void dismiss() = 0;
    /// True while the application's window is the active one.
    virtual bool isApplicationInFocus() const = 0;
};

} // namespace cadenzio
