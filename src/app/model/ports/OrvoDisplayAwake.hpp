// Keeps the display from sleeping while an activity is held (the window asks the
// session's screen saver to inhibit itself; nothing where no session bus exists).
#pragma once

#include <memory>
#include <string>

namespace cadenzio {

class OrvoDisplayAwake {
public:
    /// The display stays awake until the activity is destroyed.
    class Activity {
    public:
        virtual ~Activity() = default;
    };

    virtual ~OrvoDisplayAwake() = default;
    virtual std::unique_ptr<Activity> begin(const std::string& reason) = 0;
};

} // namespace cadenzio
