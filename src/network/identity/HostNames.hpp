// The names this computer goes by: the name its user gave it ("pretty" host name
// of /etc/machine-info, which may hold spaces and any letters) and its host name.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace cadenzio::HostNames {

/// PRETTY_HOSTNAME of the machine-info file (shell-style quoting undone); none
/// when the file or the entry is missing.
std::optional<std::string> prettyHostName(const std::filesystem::path& machineInfo = "/etc/machine-info");

/// The kernel's host name ("studio-pc" or "studio-pc.local").
std::string hostName();

} // namespace cadenzio::HostNames
