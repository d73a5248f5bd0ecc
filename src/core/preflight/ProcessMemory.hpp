// How much memory this process holds and how much the computer has, as Linux
// tells in /proc; none where it cannot be read.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace cadenzio::ProcessMemory {

/// The resident memory of this process ("VmRSS" of /proc/self/status).
std::optional<std::int64_t> residentBytes();
/// The computer's physical memory ("MemTotal" of /proc/meminfo).
std::optional<std::int64_t> physicalBytes();
/// The process's share of the physical memory; none when either figure is missing.
std::optional<double> fraction();

/// The bytes of a "Key:   123 kB" line of such a /proc text; none when the line is
/// missing or malformed.
std::optional<std::int64_t> kilobyteField(std::string_view text, std::string_view key);

} // namespace cadenzio::ProcessMemory
