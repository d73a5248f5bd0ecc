// How the main window's help panel starts: shown from the start when the process
// environment has "CADENZIO_ORVO_OPEN_HELP", whatever its value (also an empty
// one), and opened at the topic the value names when it is not empty.
#pragma once

#include <optional>
#include <string>

namespace cadenzio {

struct OrvoHelpStart {
    static constexpr const char* variable = "CADENZIO_ORVO_OPEN_HELP";

    bool showsHelp = false;
    std::optional<std::string> initialTopicID;

    /// From the variable's value; null when the variable is not set.
    static OrvoHelpStart from(const char* value);
    static OrvoHelpStart fromProcess();

    friend bool operator==(const OrvoHelpStart&, const OrvoHelpStart&) = default;
};

} // namespace cadenzio
