/*
 * Builds the crash record folder's path under the XDG state directory and takes the process name
 * from glibc.
 */
#include "core/reports/CrashRecords.hpp"

#include "core/io/XdgFolders.hpp"

#include <errno.h>

namespace cadenzio::CrashRecords {

std::filesystem::path folder() { return XdgFolders::stateHome() / "Cadenzio" / "DiagnosticReports"; }

std::string processName() { return program_invocation_short_name; }

} // namespace cadenzio::CrashRecords
