// The window's key-down monitor: every key press of the application goes to the
// installed handler before it reaches the focused view, and a press the handler
// reports handled goes no further. Main thread only.
#pragma once

#include "app/model/ports/OrvoKeyEvent.hpp"

#include <functional>

namespace cadenzio {

class OrvoKeyMonitor {
public:
    virtual ~OrvoKeyMonitor() = default;
    /// Installs the handler for the monitor's whole life; true means handled.
    virtual void install(std::function<bool(const OrvoKeyEvent&)> handler) = 0;
};

} // namespace cadenzio
