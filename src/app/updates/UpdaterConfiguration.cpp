/*
 * Writes log lines to syslog through a fixed "%s" format, so percent signs in a message are
 * printed as they stand.
 */
#include "app/updates/UpdaterConfiguration.hpp"

#include <syslog.h>

namespace cadenzio {

void UpdaterConfiguration::systemLog(const std::string& line) { ::syslog(LOG_NOTICE, "%s", line.c_str()); }

} // namespace cadenzio
