// The facts that make a report useful: a one-line description of the operating
// system, the machine's model, the end of a (possibly very large) log file, the
// new crash records of a process and a one-line summary of such a record. Every
// function is synchronous, keeps no state, writes nothing and may be called from
// any thread.
#pragma once

#include "core/foundation/Date.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio::ProblemReportSupport {

/// The distribution's name from os-release and the kernel from uname, such as
/// "Debian GNU/Linux 12 (bookworm) · Linux 6.1.0-18-amd64 x86_64".
std::string systemDescription();
/// The same from the given os-release text (none when the file is missing) and
/// uname's kernel name, release and machine.
std::string systemDescription(std::optional<std::string_view> osRelease, std::string_view kernelName,
                              std::string_view kernelRelease, std::string_view machine);

/// The machine's model from the firmware tables ("LENOVO 20XWCTO1WW"), else from
/// the device tree ("Raspberry Pi 4 Model B Rev 1.4"); empty when neither is readable.
std::string deviceModel();
/// The same, reading below another root folder in place of "/".
std::string deviceModel(const std::filesystem::path& root);

/// The last `maxBytes` bytes of the file (fewer when the file is shorter, none for
/// 0). No value when the file cannot be opened or read, or is not a regular file.
/// Reads at most `maxBytes` bytes, whatever the file's size.
std::optional<std::string> tail(const std::filesystem::path& file, std::uint64_t maxBytes);

/// The crash records of the process in the folder ("<process>-….ips"), modified
/// strictly after `since`, oldest first (equal dates keep the listing's order).
/// Empty when the folder cannot be listed.
std::vector<std::filesystem::path> crashReports(const std::filesystem::path& folder, std::string_view processName,
                                                Date since);

/// The file's content modification date; none when it cannot be read.
std::optional<Date> modificationDate(const std::filesystem::path& file);

/// A one-line summary of a crash record's text: the exception type with its signal
/// in parentheses, then " · " and the first symbol of the crashed thread; the
/// termination indicator when there is neither; "Crash" when nothing can be read.
std::string crashSummary(std::string_view ips);

} // namespace cadenzio::ProblemReportSupport
