// Where crash records are kept and under which name: the crash writer writes
// "<process>-<UTC time>.ips" into the folder, and the crash check looks there for
// records of its own process.
#pragma once

#include <filesystem>
#include <string>

namespace cadenzio::CrashRecords {

/// $XDG_STATE_HOME/Cadenzio/DiagnosticReports.
std::filesystem::path folder();

/// The running program's name: the last component of the path it was started by.
std::string processName();

} // namespace cadenzio::CrashRecords
